// The main window as the user sees it, rendered offscreen, and its buttons
// wired to the monitor.
#include "monitor/Form1.h"
#include "host/Fonts.h"
#include "host/gdi/SystemColors.h"
#include "monitor/Pictures.h"
#include "tests/support/FakeHost.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr std::int32_t ButtonFace = static_cast<std::int32_t>(0x8000000Fu);

using monitor::Form1;
using monitor::MonitorState;

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A left click in the middle of a button, as the user makes it; a disabled
// button does not get it.
void Click(xpcontrols::XPButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Pixels of the widget's rendering that are plainly of the colour's kind:
// antialiased text mixes its colour with the background, so the test asks for
// the hue rather than the exact value.
int CountPixels(QWidget *widget, const std::function<bool(int r, int g, int b)> &kind)
{
    const QImage image = widget->grab().toImage().convertToFormat(QImage::Format_RGB32);
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            count += kind(c.red(), c.green(), c.blue());
        }
    }
    return count;
}

bool Red(int r, int g, int b)
{
    return r > g + 80 && r > b + 80;
}

bool Blue(int r, int g, int b)
{
    return b > r + 80 && b > g + 80;
}

class Form1Test : public ::testing::Test
{
protected:
    Form1Test() : form((host::InstallFontSubstitutions(), host))
    {
        form.Controller().hooks.quit = [this] { ++quits; };
    }

    testing_support::FakeHost host;
    Form1 form;
    int quits = 0;
};

TEST_F(Form1Test, ControlsAtStart)
{
    EXPECT_EQ(form.windowTitle(), S("Stickguard后台监控主程序"));
    EXPECT_TRUE(form.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(form.windowFlags() & Qt::WindowType_Mask, Qt::Tool); // no taskbar entry

    const std::vector<std::pair<QString, QString>> texts = {
        {form.Label1->text(), S("监控日志:")},
        {form.Label3->text(), S("目前状态监控没有开启……")},
        {form.Label5->text(), S("选项设置：")},
        {form.Label4->text(), QString()},
        {form.Label2->text(), S("PlugwatchV2.0")},
        {form.Check1->text(), S("设置开机自启动,并转入后台")},
        {form.Check2->text(), S("防止系统时间被病毒修改,请勾选")},
        {form.mnuFile->title(), S("文件(&F)")},
        {form.mnuExit->text(), S("退出(&E)")},
        {form.about->text(), S("关于(&A)")},
    };
    for (const auto &[actual, expected] : texts)
        EXPECT_EQ(actual, expected);
    EXPECT_EQ(form.List1->count(), 0);
    EXPECT_FALSE(form.Check1->isChecked());
    EXPECT_TRUE(form.Check2->isChecked());
    EXPECT_EQ(form.Image1->pixmap().size(), QSize(198, 86));

    // The column of buttons in the middle, top to bottom, with the settings
    // every one of them stores.
    struct Button
    {
        xpcontrols::XPButton *button;
        const char *caption;
        bool enabled;
        const char *toolTip;
        int top;
    };
    const std::vector<Button> buttons = {
        {form.XPButton1, "开启监控", true, "", 32},
        {form.XPButton2, "停止监控", false, "", 81},
        {form.XPButton5, "转入后台", false, "转入后台进行监控", 130},
        {form.XPButton4, "退出程序", true, "", 179},
        {form.XPButton3, "调用查杀", true, "调用Stickguard进行查杀", 228},
    };
    for (const Button &b : buttons) {
        EXPECT_EQ(b.button->Caption(), S(b.caption));
        EXPECT_EQ(b.button->isEnabled(), b.enabled) << b.caption;
        EXPECT_EQ(b.button->toolTip(), S(b.toolTip));
        EXPECT_EQ(b.button->geometry(), QRect(314, b.top, 96, 32)) << b.caption;
        EXPECT_EQ(b.button->CaptionAlign(), xpcontrols::AlignCenter);
        EXPECT_EQ(b.button->ButtonStyle(), xpcontrols::BlueFrame);
        EXPECT_EQ(b.button->GradientColor(), 0);
        EXPECT_EQ(b.button->Mode(), xpcontrols::CommandMode);
        EXPECT_FALSE(b.button->Value());
        // The button face, kept as the system colour.
        EXPECT_EQ(b.button->BackColor(), ButtonFace);
        EXPECT_EQ(b.button->Font().name, S("宋体"));
        EXPECT_EQ(b.button->Font().size, 9);
        EXPECT_EQ(b.button->Font().charset, 134);
    }

    // The log on the left and the options on the right, where the layout puts
    // them (twips, 15 to the pixel).
    EXPECT_EQ(form.centralWidget()->size(), QSize(642, 272));
    const std::vector<std::pair<const QWidget *, QRect>> places = {
        {form.Label1, {12, 10, 66, 18}},    {form.Label3, {80, 10, 220, 18}},
        {form.List1, {12, 32, 288, 228}},   {form.Label5, {424, 10, 210, 18}},
        {form.Check1, {424, 34, 210, 20}},  {form.Label4, {424, 60, 210, 18}},
        {form.Check2, {424, 84, 210, 20}},  {form.Image1, {424, 114, 198, 86}},
        {form.Label2, {424, 240, 210, 18}},
    };
    for (const auto &[widget, place] : places)
        EXPECT_EQ(widget->geometry(), place)
            << widget->metaObject()->className() << " at " << place.y();
    EXPECT_TRUE(form.Label2->alignment() & Qt::AlignRight);
}

// The banner and the icons come from the resources the build drew with the
// program's own drawing: the same pixels (the banner's left part, where the
// shield is, holds no text that a font change could move).
TEST_F(Form1Test, BannerAndIconsAreTheBuildsDrawing)
{
    const QImage banner =
        form.Image1->pixmap().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage drawn = monitor::DrawBanner();
    ASSERT_EQ(banner.size(), drawn.size());
    EXPECT_EQ(banner.copy(0, 0, 66, drawn.height()), drawn.copy(0, 0, 66, drawn.height()));
    for (const int size : {16, 32, 48}) {
        const QImage icon = form.windowIcon().pixmap(size).toImage().convertToFormat(
            QImage::Format_ARGB32_Premultiplied);
        EXPECT_EQ(icon, monitor::DrawShieldIcon(size)) << size;
    }
}

// The undecoded form the resources hold gives back the same pixels, and data
// that is not a whole picture gives none.
TEST(RawArtworkTest, RoundTripAndMalformedData)
{
    const QImage drawn = monitor::DrawShieldIcon(24);
    const QByteArray raw = monitor::RawArtwork(drawn);
    EXPECT_EQ(monitor::ImageFromRawArtwork(raw),
              drawn.convertToFormat(QImage::Format_ARGB32_Premultiplied));
    QByteArray noWidth = raw;
    noWidth[0] = noWidth[1] = noWidth[2] = noWidth[3] = 0;
    for (const QByteArray &bad :
         {QByteArray(), raw.left(7), raw.chopped(1), QByteArray(raw + 'x'), noWidth})
        EXPECT_TRUE(monitor::ImageFromRawArtwork(bad).isNull()) << bad.size();
}

TEST_F(Form1Test, TextColours)
{
    form.Label4->setText(S("当前时间： 2024-3-7 9:5:0"));
    EXPECT_GT(CountPixels(form.Label3, Red), 10);
    EXPECT_GT(CountPixels(form.Check2, Red), 10);
    EXPECT_GT(CountPixels(form.Label4, Blue), 10);
    EXPECT_EQ(CountPixels(form.Label1, Red), 0);
    EXPECT_EQ(CountPixels(form.Check1, Red), 0);
}

TEST_F(Form1Test, StartAndStopButtons)
{
    Click(form.XPButton1);
    EXPECT_EQ(form.Controller().State(), MonitorState::Armed);
    EXPECT_FALSE(form.XPButton1->isEnabled());
    EXPECT_TRUE(form.XPButton2->isEnabled());
    EXPECT_TRUE(form.XPButton5->isEnabled());
    EXPECT_EQ(form.Label3->text(), S("目前监控已开启,正在监控中……"));

    Click(form.XPButton2);
    EXPECT_TRUE(form.XPButton1->isEnabled());
    EXPECT_FALSE(form.XPButton2->isEnabled());
    EXPECT_FALSE(form.XPButton5->isEnabled());
    EXPECT_EQ(form.Label3->text(), S("目前监控已停止……"));
}

TEST_F(Form1Test, TabSkipsDisabledButtonsAndSpacePressesTheFocusedOne)
{
    form.show();
    QApplication::setActiveWindow(&form);
    form.XPButton1->setFocus();
    QTest::keyClick(form.XPButton1, Qt::Key_Tab); // 2 and 5 are disabled before monitoring
    EXPECT_TRUE(form.XPButton4->hasFocus());
    QTest::keyClick(form.XPButton4, Qt::Key_Tab);
    EXPECT_TRUE(form.XPButton3->hasFocus());
    QTest::keyClick(form.XPButton3, Qt::Key_Backtab);
    QTest::keyClick(form.XPButton4, Qt::Key_Backtab);
    ASSERT_TRUE(form.XPButton1->hasFocus());

    QTest::keyClick(form.XPButton1, Qt::Key_Space);
    EXPECT_EQ(form.Controller().State(), MonitorState::Armed);
    EXPECT_FALSE(form.XPButton1->isEnabled());
}

TEST_F(Form1Test, SweepWritesTheLogList)
{
    host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    form.List1->addItem(QStringLiteral("earlier"));

    form.Controller().SweepTick();

    ASSERT_EQ(form.List1->count(), 2);
    EXPECT_EQ(form.List1->item(0)->text(), S("E:\\setup.exe不存在"));
    EXPECT_EQ(form.List1->item(1)->text(), S("E:\\autorun.inf 删除成功"));
}

TEST(Form1EndTest, EveryWayOutEndsTheProgram)
{
    const std::vector<std::pair<const char *, std::function<void(Form1 &)>>> ways = {
        {"XPButton4", [](Form1 &form) { Click(form.XPButton4); }},
        {"mnuExit", [](Form1 &form) { form.mnuExit->trigger(); }},
        {"window closed", [](Form1 &form) { form.close(); }},
    };
    for (const auto &[name, end] : ways) {
        testing_support::FakeHost host;
        Form1 form(host);
        QStringList steps;
        form.Controller().hooks.removeTrayIcon = [&] {
            steps.append(QStringLiteral("removeIcon"));
        };
        form.Controller().hooks.quit = [&] { steps.append(QStringLiteral("quit")); };
        form.show();

        end(form);
        Click(form.XPButton4); // a second way out does nothing more

        EXPECT_EQ(steps, (QStringList{QStringLiteral("removeIcon"), QStringLiteral("quit")}))
            << name;
        EXPECT_FALSE(form.Controller().Timer2.isActive()) << name;
    }
}

// A purge raises a critical desktop notification that names the drive and
// lists the purge's lines.
TEST_F(Form1Test, PurgeRaisesACriticalDesktopNotification)
{
    std::vector<host::linuxfs::DesktopNotice> notices;
    form.notifyDesktop = [&](const host::linuxfs::DesktopNotice &notice) {
        notices.push_back(notice);
    };
    host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    host.WriteFile(QStringLiteral("E:\\setup.exe"), "MZ");

    form.Controller().SweepTick();
    form.Controller().SweepTick(); // nothing left: nothing more is raised

    ASSERT_EQ(notices.size(), 1u);
    EXPECT_EQ(notices[0].summary, S("E:\\中发现U盘病毒"));
    EXPECT_EQ(notices[0].body,
              S("E:\\autorun.inf发现\nE:\\autorun.inf 删除成功\nE:\\setup.exe删除成功"));
    EXPECT_TRUE(notices[0].critical);
    EXPECT_EQ(notices[0].desktopEntry, QStringLiteral("org.example.stickguard.plugwatch"));
    EXPECT_EQ(form.List1->count(), 3); // the log as before
}

// WCAG's contrast ratio of two colours, 1 to 21.
double Contrast(const QColor &a, const QColor &b)
{
    const auto luminance = [](const QColor &c) {
        const auto channel = [](double v) {
            return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) +
               0.0722 * channel(c.blueF());
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast between a label's text and what lies behind it, as the window
// draws them: its corner pixel against the pixel farthest from it.
double TextContrast(QWidget &window, QLabel *label)
{
    const QImage image =
        window.grab(QRect(label->mapTo(&window, QPoint()), label->size())).toImage();
    const QColor back = image.pixelColor(0, 0);
    double best = 1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            best = std::max(best, Contrast(back, image.pixelColor(x, y)));
    return best;
}

// Under a dark desktop theme the program keeps a light palette, so the text
// drawn in fixed colours (dark red, dark blue, black) and the popup's text on
// its white panel stay readable; a light theme's palette is kept as it is.
TEST(Form1ThemeTest, FixedColourTextStaysReadableUnderADarkTheme)
{
    const QPalette desktop = QApplication::palette();
    const QPalette lightTheme(QColor(250, 250, 210));
    QApplication::setPalette(lightTheme);
    host::gdi::KeepLightPalette();
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), QColor(250, 250, 210));

    QApplication::setPalette(QPalette(QColor(40, 40, 40))); // light text on dark grey
    ASSERT_TRUE(host::gdi::IsDarkPalette(QApplication::palette()));
    host::gdi::KeepLightPalette();
    EXPECT_FALSE(host::gdi::IsDarkPalette(QApplication::palette()));

    host::InstallFontSubstitutions();
    testing_support::FakeHost host;
    Form1 form(host);
    form.Label4->setText(S("当前时间： 2024-3-7 9:5:0"));
    monitor::NoticePopup notices;
    notices.SetNoticeText(S("存在移动设备,监控已开启"));
    monitor::Form2 &popup = notices.Popup();
    const std::vector<std::pair<const char *, std::pair<QWidget *, QLabel *>>> labels = {
        {"status line", {&form, form.Label3}},
        {"clock line", {&form, form.Label4}},
        {"options heading", {&form, form.Label5}},
        {"popup message", {&popup, popup.Label3}},
    };
    for (const auto &[name, where] : labels)
        EXPECT_GE(TextContrast(*where.first, where.second), 4.5) << name;
    QApplication::setPalette(desktop);
}

} // namespace
