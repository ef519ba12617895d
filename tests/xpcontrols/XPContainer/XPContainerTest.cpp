// The panel is rendered from the widget (children included) and its pixels
// are checked. The system palette is fixed to odd colours, so that the back
// colour of the clearing step cannot be mistaken for a gradient colour.
#include "xpcontrols/XPContainer/XPContainer.h"

#include "host/gdi/SystemColors.h"
#include "xpcontrols/PropertyBag.h"

#include "host/gdi/AnsiText.h"
#include "host/gdi/GdiObjects.h"

#include <QFontMetrics>
#include <QSet>

#include <gtest/gtest.h>

using host::gdi::RGB;
using xpcontrols::PropertyBag;
using xpcontrols::XPContainer;

namespace {

constexpr QRgb kButtonFace = 0x3C5A78; // the fixed palette's Button
constexpr QRgb kWindow = 0x8E2F61;     // the fixed palette's Window

QRgb At(const QImage &image, int x, int y)
{
    return image.pixel(x, y) & 0xFFFFFF;
}

// 宋体 9 point bold at 96 dots per inch.
host::gdi::LOGFONTA SongBold()
{
    host::gdi::LOGFONTA logFont{};
    logFont.lfHeight = -12;
    logFont.lfWeight = 700;
    logFont.lfCharSet = 134;
    host::gdi::CopyFaceName(QStringLiteral("宋体"), logFont.lfFaceName, host::gdi::LF_FACESIZE);
    return logFont;
}

// The colour value of #RRGGBB.
std::int32_t Hex(std::uint32_t rrggbb)
{
    return RGB(static_cast<int>(rrggbb >> 16), static_cast<int>(rrggbb >> 8),
               static_cast<int>(rrggbb));
}

class XPContainerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QPalette palette;
        palette.setColor(QPalette::Button, QColor::fromRgb(kButtonFace));
        palette.setColor(QPalette::Window, QColor::fromRgb(kWindow));
        host::gdi::SetSystemPalette(palette);
    }
    void TearDown() override { host::gdi::SetSystemPalette(std::nullopt); }

    static QImage Render(XPContainer &panel) { return panel.grab().toImage(); }

    // Every pixel of row y from x0 to x1 (inclusive) has the colour.
    static void ExpectRow(const QImage &image, int y, int x0, int x1, QRgb color)
    {
        for (int x = x0; x <= x1; ++x)
            ASSERT_EQ(At(image, x, y), color & 0xFFFFFF) << "x " << x << " y " << y;
    }
    static void ExpectColumn(const QImage &image, int x, int y0, int y1, QRgb color)
    {
        for (int y = y0; y <= y1; ++y)
            ASSERT_EQ(At(image, x, y), color & 0xFFFFFF) << "x " << x << " y " << y;
    }
    static void ExpectFrame(const QImage &image, QRgb color)
    {
        const int w = image.width(), h = image.height();
        ExpectRow(image, 0, 0, w - 1, color);
        ExpectRow(image, h - 1, 0, w - 1, color);
        ExpectColumn(image, 0, 0, h - 1, color);
        ExpectColumn(image, w - 1, 0, h - 1, color);
    }
};

TEST_F(XPContainerTest, DefaultInstanceHasHeaderBodyAndFrame)
{
    XPContainer panel;
    const QImage image = Render(panel);
    ASSERT_EQ(image.size(), QSize(165, 128));
    const int w = 165, h = 128;
    ExpectRow(image, 1, 1, w - 2, 0xD3E0F7);            // the header's top row
    ExpectRow(image, 23, 1, w - 2, 0xA7C5ED);           // the header's row 22
    ExpectRow(image, 24, 1, w - 3, 0xEFF4FC);           // the body's first row
    ExpectRow(image, h - 2, 1, w - 3, 0xDCE8FA);        // the body's last row
    ExpectColumn(image, w - 2, 24, h - 2, kButtonFace); // the lines stop short
    ExpectFrame(image, 0xADC1DC);

    EXPECT_EQ(panel.Label1().text, QStringLiteral("XPContainer"));
}

// The caption is drawn as the other owner-drawn text: in its one colour with
// no smoothing, 宋体 9 bold, 10 pixels into the header and centred in it.
TEST_F(XPContainerTest, CaptionHasOneInkColourAtItsPlace)
{
    XPContainer panel;
    const QImage image = Render(panel);
    const QRect box = panel.Label1().rect.translated(1, 1); // Picture1 lies at (1, 1)
    EXPECT_EQ(box.left(), 11);
    EXPECT_EQ(box.height(), QFontMetrics(host::gdi::Font(SongBold()).ToQFont()).height());
    EXPECT_LE(std::abs(box.top() - 1 + box.bottom() - 1 - 22), 1)
        << box.top() << " " << box.bottom();
    EXPECT_GT(box.width(), 40);

    // Every header pixel that is not the gradient of its row is caption ink.
    QSet<QRgb> inks;
    int inkPixels = 0;
    for (int y = 1; y <= 23; ++y) {
        const QRgb ground = At(image, 1, y);
        for (int x = 1; x <= 163; ++x) {
            const QRgb pixel = At(image, x, y);
            if (pixel == ground)
                continue;
            inks.insert(pixel);
            ++inkPixels;
            ASSERT_TRUE(box.contains(x, y)) << x << "," << y;
        }
    }
    EXPECT_EQ(inks, QSet<QRgb>{0x022D7B});
    EXPECT_GT(inkPixels, 60);
}

TEST_F(XPContainerTest, BodyOnlyFillsTheWholePanelUnderTheFrame)
{
    XPContainer panel;
    panel.resize(40, 101); // D = 100: one step of 1 per row
    panel.SetBackLightColor(RGB(100, 200, 0));
    panel.SetBackDarkColor(RGB(0, 100, 100));
    panel.SetStyle(XPContainer::BodyOnly);
    const QImage image = Render(panel);
    EXPECT_FALSE(panel.Picture1()->isVisibleTo(&panel));
    for (int y = 1; y <= 99; ++y) // rows 0 (100, 200, 0) and 100 (0, 100, 100) lie under the frame
        ExpectRow(image, y, 1, 38, qRgb(100 - y, 200 - y, y));
    ExpectFrame(image, 0xADC1DC);
}

// The steps are single precision and each channel is rounded half to even.
TEST_F(XPContainerTest, GradientArithmetic)
{
    struct Case
    {
        int height;
        int topRed;
        int row;
        int red;
    };
    const Case cases[] = {
        {21, 10, 1, 10}, // 9.5 goes to 10
        {21, 10, 3, 8},  // 8.5 goes to 8
        {21, 10, 5, 8},  // 7.5 goes to 8
        {7, 17, 3, 9},   // 17 - 3 * (17/6 as a single) is 8.50000095
        {7, 13, 3, 6},   // and 13 - 3 * (13/6) is 6.49999905
    };
    for (const Case &c : cases) {
        XPContainer panel;
        panel.SetStyle(XPContainer::BodyOnly);
        panel.resize(12, c.height);
        panel.SetBackLightColor(RGB(c.topRed, 0, 0));
        panel.SetBackDarkColor(RGB(0, 0, 0));
        EXPECT_EQ(At(Render(panel), 5, c.row), qRgb(c.red, 0, 0) & 0xFFFFFF)
            << "top " << c.topRed << " row " << c.row;
    }
}

TEST_F(XPContainerTest, ThemeSetsSixColoursAndAnUnknownThemeNone)
{
    XPContainer panel;
    panel.SetTheme(XPContainer::ThemePeach);
    EXPECT_EQ(panel.HeaderLightColor(), Hex(0xFDE2D2));
    EXPECT_EQ(panel.HeaderDarkColor(), Hex(0xFAC6A7));
    EXPECT_EQ(panel.BackLightColor(), Hex(0xFEF5EF));
    EXPECT_EQ(panel.BackDarkColor(), Hex(0xFDE9DD));
    EXPECT_EQ(panel.BorderColor(), Hex(0xFAC09F));
    EXPECT_EQ(panel.TextColor(), Hex(0x6D3616));
    EXPECT_EQ(panel.ChangedProperties().size(), 7);
    const QImage image = Render(panel);
    EXPECT_EQ(At(image, 50, 1), 0xFDE2D2u);
    EXPECT_EQ(At(image, 50, 24), 0xFEF5EFu);
    ExpectFrame(image, 0xFAC09F);

    panel.SetTheme(12);
    EXPECT_EQ(panel.Theme(), 12);
    EXPECT_EQ(panel.HeaderLightColor(), Hex(0xFDE2D2));
    EXPECT_EQ(Render(panel), image);

    // What a window saves: the changed colours and the theme, in order.
    PropertyBag bag;
    panel.WriteProperties(bag);
    QStringList keys;
    for (const auto &entry : bag.Entries())
        keys << entry.key;
    EXPECT_EQ(keys, (QStringList{QStringLiteral("BackDarkColor"), QStringLiteral("BackLightColor"),
                                 QStringLiteral("BorderColor"), QStringLiteral("HeaderDarkColor"),
                                 QStringLiteral("HeaderLightColor"), QStringLiteral("TextColor"),
                                 QStringLiteral("Theme")}));
}

TEST_F(XPContainerTest, StoredColoursWinOverTheStoredTheme)
{
    PropertyBag bag;
    bag.WriteLong(QStringLiteral("theme"), 3, 0);
    bag.WriteColor(QStringLiteral("HEADERLIGHTCOLOR"), Hex(0x123456), std::nullopt);
    bag.WriteText(QStringLiteral("Caption"), QStringLiteral("提示窗口"), std::nullopt);
    XPContainer panel;
    panel.ReadProperties(bag);
    EXPECT_EQ(panel.Theme(), 3);
    EXPECT_EQ(panel.HeaderLightColor(), Hex(0x123456));
    EXPECT_EQ(panel.BackLightColor(), Hex(0xEFF4FC)); // not theme 3's #F7F8F4
    const QImage image = Render(panel);
    EXPECT_EQ(At(image, 50, 1), 0x123456u);
    EXPECT_EQ(At(image, 50, 24), 0xEFF4FCu);
    EXPECT_EQ(panel.Label1().text, QStringLiteral("提示窗口"));
}

TEST_F(XPContainerTest, SystemColoursAreTranslated)
{
    XPContainer panel;
    panel.SetBackLightColor(static_cast<std::int32_t>(0x80000005)); // window
    panel.SetBorderColor(static_cast<std::int32_t>(0x8000000F));    // button face
    const QImage image = Render(panel);
    EXPECT_EQ(At(image, 50, 24), kWindow);
    ExpectFrame(image, kButtonFace);
}

TEST_F(XPContainerTest, FailingGradientsDrawNoLine)
{
    // A body one pixel high: divisor 0.
    XPContainer low;
    low.resize(60, 26);
    const QImage lowImage = Render(low);
    ExpectRow(lowImage, 24, 1, 58, kButtonFace);
    ExpectRow(lowImage, 23, 1, 58, 0xA7C5ED); // the header is drawn all the same

    XPContainer flat;
    flat.SetStyle(XPContainer::BodyOnly);
    flat.resize(30, 1);
    EXPECT_EQ(At(Render(flat), 10, 0), 0xADC1DCu);

    // A colour that cannot be translated: no header line, and the caption
    // keeps the white it was made with.
    XPContainer odd;
    odd.SetHeaderLightColor(0x01000000);
    const QImage oddImage = Render(odd);
    ExpectRow(oddImage, 1, 1, 163, kButtonFace);
    ExpectRow(oddImage, 24, 1, 162, 0xEFF4FC);
    EXPECT_EQ(odd.Label1().color, RGB(255, 255, 255));
}

// An unknown system colour ends its painting step: no frame, and a caption
// that keeps the white it was made with.
TEST_F(XPContainerTest, UnknownSystemColourEndsItsStep)
{
    constexpr auto kUnknown = static_cast<std::int32_t>(0x80000040);
    XPContainer body;
    body.SetStyle(XPContainer::BodyOnly);
    body.resize(40, 101);
    body.SetBackLightColor(RGB(100, 200, 0));
    body.SetBackDarkColor(RGB(0, 100, 100));
    body.SetBorderColor(kUnknown);
    const QImage bodyImage = Render(body);
    ExpectRow(bodyImage, 0, 0, 39, qRgb(100, 200, 0)); // the gradient, uncovered
    ExpectRow(bodyImage, 100, 0, 39, qRgb(0, 100, 100));
    for (int y = 1; y < 100; ++y) {
        ASSERT_EQ(At(bodyImage, 0, y), qRgb(100 - y, 200 - y, y) & 0xFFFFFF) << y;
        ASSERT_EQ(At(bodyImage, 39, y), At(bodyImage, 0, y)) << y;
    }

    XPContainer header;
    header.SetTextColor(kUnknown);
    const QImage headerImage = Render(header);
    EXPECT_EQ(header.Label1().color, RGB(255, 255, 255));
    bool white = false;
    const QRect box = header.Label1().rect.translated(1, 1);
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            white = white || At(headerImage, x, y) == 0xFFFFFF;
    EXPECT_TRUE(white);
    ExpectFrame(headerImage, 0xADC1DC);
}

TEST_F(XPContainerTest, CaptionChangeAndChildControls)
{
    XPContainer panel;
    panel.resize(281, 266);
    const int top = panel.Label1().rect.y();
    panel.SetCaption(QStringLiteral("监控程序"));
    EXPECT_EQ(panel.Label1().text, QStringLiteral("监控程序"));
    EXPECT_EQ(panel.Label1().rect.y(), top);

    auto *child = new QWidget(&panel);
    child->setGeometry(40, 60, 12, 8);
    child->setAutoFillBackground(true);
    QPalette palette = child->palette();
    palette.setColor(QPalette::Window, QColor(0x11, 0x22, 0x33));
    child->setPalette(palette);
    child->show();
    const QImage image = Render(panel);
    EXPECT_EQ(At(image, 45, 64), 0x112233u);
    EXPECT_EQ(At(image, 45, 80), At(image, 100, 80)); // the body around it
}

} // namespace
