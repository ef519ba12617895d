/*
 * Implements a panel that paints onto persistent images, which paint events only copy to the
 * screen. Repaint clears the panel's image to the button-face colour and resizes the caption. With
 * the WithHeader style it draws the header gradient and the caption into the header box's own
 * image. It then draws the body gradient and finally the border. Every setter records the property
 * name and repaints at once, and SetTheme goes through the six colour setters, so it repaints six
 * times. ResizeSteps sets the header width, the caption's top and the body size that Repaint
 * reads.
 */
#include "xpcontrols/XPContainer/XPContainer.h"

#include "host/gdi/AnsiText.h"
#include "host/gdi/DeviceContext.h"
#include "host/gdi/SystemColors.h"
#include "xpcontrols/PropertyBag.h"
#include "xpcontrols/XPContainer/ContainerPainting.h"

#include <QPainter>

#include <array>
#include <cmath>

namespace xpcontrols {

namespace {

using host::gdi::RGB;

constexpr std::int32_t kDefaultBackDark = RGB(0xDC, 0xE8, 0xFA);
constexpr std::int32_t kDefaultBackLight = RGB(0xEF, 0xF4, 0xFC);
constexpr std::int32_t kDefaultBorder = RGB(0xAD, 0xC1, 0xDC);
constexpr std::int32_t kDefaultHeaderDark = RGB(0xA7, 0xC5, 0xED);
constexpr std::int32_t kDefaultHeaderLight = RGB(0xD3, 0xE0, 0xF7);
constexpr std::int32_t kDefaultText = RGB(0x02, 0x2D, 0x7B);
const QString kDefaultCaption = QStringLiteral("XPContainer");

// A system colour value (top bit set), so it is passed through ToRgb before it fills a surface.
constexpr std::int32_t kButtonFace = static_cast<std::int32_t>(0x8000000F);
constexpr int kLabelLeft = 10; // 150 twips

// The caption's font: 宋体 9 point bold, GB2312, at the screen's dots per
// inch (the height rounded half to even).
host::gdi::Font CaptionFont(int dpiY)
{
    host::gdi::LOGFONTA logFont{};
    // A negative height asks for the character height: at 96 dpi, -9 * 96 / 72 = -12, and at 120
    // dpi -15. A dpi of 0 or less falls back to 96.
    logFont.lfHeight =
        static_cast<std::int32_t>(std::nearbyint(-9.0 * (dpiY > 0 ? dpiY : 96) / 72.0));
    logFont.lfWeight = 700;
    logFont.lfCharSet = 134;
    host::gdi::CopyFaceName(QStringLiteral("宋体"), logFont.lfFaceName, host::gdi::LF_FACESIZE);
    return host::gdi::CreateFontIndirectA(logFont);
}

// A theme row as #RRGGBB numbers, in the order the theme sets them.
struct ThemeRow
{
    std::uint32_t headerLight, headerDark, backLight, backDark, border, text;
};

// Rows are picked by the Theme value, so their order must follow the enum. The fields of each row
// follow ThemeRow's order, and the first row matches the kDefault constants.
constexpr std::array<ThemeRow, XPContainer::ThemeCount> kThemes = {{
    {0xD3E0F7, 0xA7C5ED, 0xEFF4FC, 0xDCE8FA, 0xADC1DC, 0x022D7B}, // ThemeBlue
    {0xD3DCEC, 0xA8BADA, 0xEFF2F8, 0xDDE5F1, 0xA0B4D6, 0x172A4B}, // ThemeSteel
    {0xC8E5D8, 0x92CBB1, 0xEBF5F1, 0xD5EBE1, 0x88C6AA, 0x003B21}, // ThemeSeaGreen
    {0xE8EAE0, 0xD1D6C2, 0xF7F8F4, 0xEDEFE7, 0xCDD3BC, 0x414732}, // ThemeOlive
    {0xC8E3F1, 0x92C9E4, 0xEBF5FA, 0xD5EAF5, 0x88C4E2, 0x003955}, // ThemeSky
    {0xE3F2DA, 0xC8E5B5, 0xF5FAF1, 0xEAF5E3, 0xC3E3AE, 0x385724}, // ThemeLightGreen
    {0xFDE2D2, 0xFAC6A7, 0xFEF5EF, 0xFDE9DD, 0xFAC09F, 0x6D3616}, // ThemePeach
    {0xD6E3E3, 0xAEC9C9, 0xF0F5F5, 0xE0EAEA, 0xA6C4C4, 0x1D3939}, // ThemeTeal
    {0xDFD7EA, 0xBFB0D5, 0xF3F1F7, 0xE6E1EF, 0xB9A9D1, 0x2F2046}, // ThemeLavender
    {0xFBD2D6, 0xF8A6AE, 0xFEEFF0, 0xFCDDE0, 0xF79EA7, 0x6A151D}, // ThemeRose
    {0xE9EAEC, 0xD3D6D9, 0xF7F7F8, 0xEEEFF1, 0xCFD2D6, 0x44474A}, // ThemeGrey
    {0xFCFAE4, 0xF4EEB9, 0xFDFCEE, 0xFAF7DC, 0xEAE195, 0xE1D566}, // ThemeYellow
}};

// #RRGGBB to a colour value (red in the low byte).
constexpr std::int32_t FromHex(std::uint32_t hex)
{
    // Relies on RGB keeping only the low byte of each argument. For example, 0xD3E0F7 gives red
    // 0xD3, green 0xE0 and blue 0xF7.
    return RGB(static_cast<int>(hex >> 16), static_cast<int>(hex >> 8), static_cast<int>(hex));
}

} // namespace

// Picture1: the header box, showing its own persistent surface.
class XPContainer::HeaderBox : public QWidget
{
public:
    explicit HeaderBox(QWidget *parent) : QWidget(parent) { setAttribute(Qt::WA_OpaquePaintEvent); }

    QImage surface;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        // Shows the image Repaint last drew into this box; no drawing happens here.
        painter.drawImage(0, 0, surface);
    }
};

XPContainer::XPContainer(QWidget *parent)
    : QWidget(parent), m_picture1(new HeaderBox(this)), m_label1Font(CaptionFont(logicalDpiY()))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.25);
    setFont(tahoma);

    // Placed at (1, 1) so the panel's one-pixel border stays uncovered. Its width is 0 until
    // ResizeSteps sets it to the panel width minus 2.
    m_picture1->setGeometry(1, 1, 0, kHeaderHeight);
    // White until Repaint draws a header gradient and TextColor translates; only then does the
    // caption take TextColor.
    m_label1.color = RGB(255, 255, 255);
    m_label1.rect.moveTo(kLabelLeft, 0);

    // Only sets fields, so nothing is marked changed and the changed list starts empty.
    InitProperties();
    m_label1.text = m_caption;
    SizeLabel1();
    resize(165, 128);
}

XPContainer::~XPContainer() = default;

QWidget *XPContainer::Picture1() const
{
    return m_picture1;
}

const QImage &XPContainer::HeaderSurface() const
{
    return m_picture1->surface;
}

void XPContainer::MarkChanged(const QString &name)
{
    // Each name is kept once, in the order it was first set.
    if (!m_changed.contains(name))
        m_changed.append(name);
}

// Stores the value with no check. A colour that cannot be translated shows up only while painting,
// where the gradient or border that uses it is not drawn.
void XPContainer::SetColor(std::int32_t &field, std::int32_t color, const char *name)
{
    field = color;
    MarkChanged(QString::fromLatin1(name));
    Repaint();
}

void XPContainer::SetBackDarkColor(std::int32_t color)
{
    SetColor(m_backDarkColor, color, "BackDarkColor");
}

void XPContainer::SetBackLightColor(std::int32_t color)
{
    SetColor(m_backLightColor, color, "BackLightColor");
}

void XPContainer::SetBorderColor(std::int32_t color)
{
    SetColor(m_borderColor, color, "BorderColor");
}

void XPContainer::SetHeaderDarkColor(std::int32_t color)
{
    SetColor(m_headerDarkColor, color, "HeaderDarkColor");
}

void XPContainer::SetHeaderLightColor(std::int32_t color)
{
    SetColor(m_headerLightColor, color, "HeaderLightColor");
}

void XPContainer::SetTextColor(std::int32_t color)
{
    SetColor(m_textColor, color, "TextColor");
}

void XPContainer::SetCaption(const QString &caption)
{
    m_caption = caption;
    MarkChanged(QStringLiteral("Caption"));
    Repaint();
}

void XPContainer::SetStyle(std::int32_t style)
{
    m_style = style;
    MarkChanged(QStringLiteral("Style"));
    Repaint();
}

// The theme number is stored and marked even when it is out of range. SetTheme itself never
// repaints; only the colour setters below do, once for each colour.
void XPContainer::SetTheme(std::int32_t theme)
{
    m_theme = theme;
    MarkChanged(QStringLiteral("Theme"));
    if (theme < 0 || theme >= ThemeCount)
        return;
    const ThemeRow &row = kThemes[static_cast<std::size_t>(theme)];
    SetHeaderLightColor(FromHex(row.headerLight));
    SetHeaderDarkColor(FromHex(row.headerDark));
    SetBackLightColor(FromHex(row.backLight));
    SetBackDarkColor(FromHex(row.backDark));
    SetBorderColor(FromHex(row.border));
    SetTextColor(FromHex(row.text));
}

void XPContainer::InitProperties()
{
    m_backDarkColor = kDefaultBackDark;
    m_backLightColor = kDefaultBackLight;
    m_borderColor = kDefaultBorder;
    m_caption = kDefaultCaption;
    m_headerDarkColor = kDefaultHeaderDark;
    m_headerLightColor = kDefaultHeaderLight;
    m_style = WithHeader;
    m_textColor = kDefaultText;
    m_theme = ThemeBlue;
}

// Fills each field from the bag, with the same defaults as InitProperties. The changed list, the
// caption label and the surfaces are untouched.
void XPContainer::ReadProperties(const PropertyBag &bag)
{
    m_backDarkColor = bag.ReadColor(QStringLiteral("BackDarkColor"), kDefaultBackDark);
    m_backLightColor = bag.ReadColor(QStringLiteral("BackLightColor"), kDefaultBackLight);
    m_borderColor = bag.ReadColor(QStringLiteral("BorderColor"), kDefaultBorder);
    m_caption = bag.ReadText(QStringLiteral("Caption"), kDefaultCaption);
    m_headerDarkColor = bag.ReadColor(QStringLiteral("HeaderDarkColor"), kDefaultHeaderDark);
    m_headerLightColor = bag.ReadColor(QStringLiteral("HeaderLightColor"), kDefaultHeaderLight);
    m_style = bag.ReadLong(QStringLiteral("Style"), WithHeader);
    m_textColor = bag.ReadColor(QStringLiteral("TextColor"), kDefaultText);
    m_theme = bag.ReadLong(QStringLiteral("Theme"), ThemeBlue);
}

void XPContainer::WriteProperties(PropertyBag &bag) const
{
    // Emptied first so that the bag holds only the nine keys written below.
    bag.Clear();
    bag.WriteColor(QStringLiteral("BackDarkColor"), m_backDarkColor, kDefaultBackDark);
    bag.WriteColor(QStringLiteral("BackLightColor"), m_backLightColor, kDefaultBackLight);
    bag.WriteColor(QStringLiteral("BorderColor"), m_borderColor, kDefaultBorder);
    bag.WriteText(QStringLiteral("Caption"), m_caption, kDefaultCaption);
    bag.WriteColor(QStringLiteral("HeaderDarkColor"), m_headerDarkColor, kDefaultHeaderDark);
    bag.WriteColor(QStringLiteral("HeaderLightColor"), m_headerLightColor, kDefaultHeaderLight);
    bag.WriteLong(QStringLiteral("Style"), m_style, WithHeader);
    bag.WriteColor(QStringLiteral("TextColor"), m_textColor, kDefaultText);
    bag.WriteLong(QStringLiteral("Theme"), m_theme, ThemeBlue);
}

void XPContainer::ResizeSteps()
{
    const int w = width(), h = height();
    // A width of 0 skips the layout and keeps the previous header and body sizes, but the panel is
    // still repainted.
    if (w != 0) {
        SizeLabel1();
        // Centres the caption in the 23-row header: a caption 12 pixels high gives (23 - 12) / 2 =
        // 5.5, which lround makes 6.
        const double top = (kHeaderHeight - m_label1.rect.height()) / 2.0;
        m_label1.rect.moveTo(kLabelLeft, static_cast<int>(std::lround(top)));
        // A panel narrower than its frame has a header of no width.
        m_picture1->resize(std::max(w - 2, 0), kHeaderHeight);
        m_picture2Width = m_picture1->width();
        // Leaves out the header and two border rows: a height of 128 gives 128 - 25 = 103. At
        // height 26 the body is 1 row, its gradient divisor is 0, and no body gradient is drawn.
        m_picture2Height = h - (kHeaderHeight + 2);
    }
    Repaint();
}

void XPContainer::EnsureLaidOut()
{
    // A hidden widget gets its resize notice only when it is shown; the panel
    // is laid out as soon as it is drawn.
    if (m_surface.size() != size())
        ResizeSteps();
}

void XPContainer::Repaint()
{
    namespace paint = container_painting;
    // Both sides are at least 1, so the image is never null even for an empty widget.
    const int w = std::max(width(), 1), h = std::max(height(), 1);
    if (m_surface.size() != QSize(w, h))
        m_surface = QImage(w, h, QImage::Format_RGB32);
    // The button-face fill is what remains wherever a gradient is not drawn.
    m_surface.fill(paint::ToRgb(kButtonFace));

    m_label1.text = m_caption;
    // The caption keeps the top the last Resize gave it; only its size
    // follows the text.
    SizeLabel1();

    // Any other style value, BodyOnly or an unlisted number, hides the header and lets the body
    // gradient cover the whole height.
    if (m_style == WithHeader) {
        m_picture1->setVisible(true);
        QImage &header = m_picture1->surface;
        const int hw = std::max(m_picture1->width(), 1);
        // The header image is reallocated only when its size changes; it is 23 rows high and at
        // least 1 pixel wide.
        if (header.size() != QSize(hw, kHeaderHeight))
            header = QImage(hw, kHeaderHeight, QImage::Format_RGB32);
        header.fill(paint::ToRgb(kButtonFace));
        // A gradient that cannot be drawn ends the header step before the
        // caption's colour is set, and so does a colour the caption cannot
        // take; the caption is drawn all the same, in the colour it has.
        if (paint::PaintGradient(header, m_headerLightColor, m_headerDarkColor, kHeaderHeight - 1,
                                 0, kHeaderHeight - 1, 0, m_picture1->width()) &&
            host::gdi::OleTranslateColor(m_textColor))
            m_label1.color = m_textColor;
        // The caption goes over the header's gradient, and the header box is then asked to show
        // the new image.
        DrawLabel1(header);
        m_picture1->update();
        // The body runs from row 24, below the header and the row under it, to the last row, with
        // the body height minus 1 as its divisor.
        paint::PaintGradient(m_surface, m_backLightColor, m_backDarkColor, m_picture2Height - 1,
                             kHeaderHeight + 1, height() - 1, 0, m_picture2Width);
    } else {
        m_picture1->setVisible(false);
        // Without a header, the gradient spans rows 0 to height - 1 and the full width.
        paint::PaintGradient(m_surface, m_backLightColor, m_backDarkColor, height() - 1, 0,
                             height() - 1, 0, width());
    }
    // Drawn last, so the border covers the outer rows and columns that the gradients filled.
    paint::PaintBorder(m_surface, m_borderColor);
    update();
}

void XPContainer::SizeLabel1()
{
    host::gdi::DeviceContext dc;
    dc.SelectFont(m_label1Font);
    host::gdi::RECT measured;
    // DT_CALCRECT fills `measured` with the text's extent without drawing anything.
    dc.DrawText(m_label1.text, measured, host::gdi::DT_LEFT | host::gdi::DT_CALCRECT);
    m_label1.rect.setSize(QSize(measured.Width(), measured.Height()));
}

void XPContainer::DrawLabel1(QImage &header) const
{
    // An empty caption leaves the header as the gradient drew it.
    if (m_label1.text.isEmpty())
        return;
    host::gdi::DeviceContext dc;
    // The header image is selected into the context, and dc.Image() is assigned back at the end so
    // that the drawn text reaches the header box.
    dc.SelectBitmap(host::gdi::Bitmap::FromImage(header));
    dc.SelectFont(m_label1Font);
    // A transparent background keeps the gradient visible between the glyphs.
    dc.SetBkMode(host::gdi::TRANSPARENT);
    dc.SetTextColor(host::gdi::TranslateColor(m_label1.color));
    const QRect &box = m_label1.rect;
    // The label box as left, top, right, bottom.
    host::gdi::RECT rect{box.left(), box.top(), box.left() + box.width(), box.top() + box.height()};
    dc.DrawText(m_label1.text, rect, host::gdi::DT_LEFT);
    header = dc.Image();
}

void XPContainer::paintEvent(QPaintEvent *)
{
    // Lays the panel out first if its size changed while it was hidden.
    EnsureLaidOut();
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void XPContainer::resizeEvent(QResizeEvent *)
{
    ResizeSteps();
}

void XPContainer::showEvent(QShowEvent *)
{
    // Lays out and repaints again, since a hidden panel may have been resized without a layout.
    ResizeSteps();
}

} // namespace xpcontrols
