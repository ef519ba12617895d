// XPContainer: a panel on which other controls are placed. It paints a
// vertical colour gradient as its body, an optional header strip (Picture1)
// with its own gradient and a caption (Label1), and a one-pixel border.
//
// The caption is a windowless label: it is drawn onto the header's surface
// after the header's gradient, with the drawing layer's text routine (one
// colour, no smoothing), as the other owner-drawn text is.
//
// The painting lives on persistent surfaces (the control's and the header's);
// it is redone on resize, show, every property set and the host's paint
// request, and paint events show it. Controls placed on the panel are its
// child widgets and are drawn above it.
#pragma once

#include "host/gdi/GdiObjects.h"

#include <QImage>
#include <QWidget>

#include <cstdint>

namespace xpcontrols {

class PropertyBag;

class XPContainer : public QWidget
{
    Q_OBJECT

public:
    enum Style : std::int32_t
    {
        WithHeader = 0,
        BodyOnly = 1
    };
    enum Theme : std::int32_t
    {
        ThemeBlue = 0,
        ThemeSteel,
        ThemeSeaGreen,
        ThemeOlive,
        ThemeSky,
        ThemeLightGreen,
        ThemePeach,
        ThemeTeal,
        ThemeLavender,
        ThemeRose,
        ThemeGrey,
        ThemeYellow,
        ThemeCount
    };

    // A new instance with the defaults (InitProperties), 165 x 128 pixels.
    explicit XPContainer(QWidget *parent = nullptr);
    ~XPContainer() override;

    // Colours are colour values: RGB with red in the low byte, or a system
    // colour with the top bit set.
    std::int32_t BackDarkColor() const { return m_backDarkColor; }
    void SetBackDarkColor(std::int32_t color);
    std::int32_t BackLightColor() const { return m_backLightColor; }
    void SetBackLightColor(std::int32_t color);
    std::int32_t BorderColor() const { return m_borderColor; }
    void SetBorderColor(std::int32_t color);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);
    std::int32_t HeaderDarkColor() const { return m_headerDarkColor; }
    void SetHeaderDarkColor(std::int32_t color);
    std::int32_t HeaderLightColor() const { return m_headerLightColor; }
    void SetHeaderLightColor(std::int32_t color);
    std::int32_t Style() const { return m_style; }
    void SetStyle(std::int32_t style);
    std::int32_t TextColor() const { return m_textColor; }
    void SetTextColor(std::int32_t color);
    std::int32_t Theme() const { return m_theme; }
    // 0 to 11 sets the six colours of that theme (each through its setter);
    // any other value changes no colour.
    void SetTheme(std::int32_t theme);

    // The window's stored form, keys as the property names. Reading neither
    // repaints nor applies the theme.
    void InitProperties();
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Property names set since creation or the last ClearChanged.
    const QStringList &ChangedProperties() const { return m_changed; }
    void ClearChanged() { m_changed.clear(); }

    // Lays out the inner boxes and repaints (the Resize steps).
    void ResizeSteps();
    // Redraws the surfaces: clear, caption, header, body, border.
    void Repaint();

    // Label1: its text (always Caption), its box in Picture1 (left 10, sized
    // to the text, top set by the last Resize) and its text colour, a colour
    // value (white until a header painting sets TextColor).
    struct CaptionLabel
    {
        QString text;
        QRect rect;
        std::int32_t color = 0;
    };

    // The inner parts and the control's own surface, for hosts and tests.
    QWidget *Picture1() const;
    const CaptionLabel &Label1() const { return m_label1; }
    QSize Picture2Size() const { return {m_picture2Width, m_picture2Height}; }
    const QImage &Surface() const { return m_surface; }
    const QImage &HeaderSurface() const;

    static constexpr int kHeaderHeight = 23;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    class HeaderBox;

    void SetColor(std::int32_t &field, std::int32_t color, const char *name);
    void MarkChanged(const QString &name);
    void EnsureLaidOut();
    // Sizes Label1 to its text, keeping its place.
    void SizeLabel1();
    void DrawLabel1(QImage &header) const;

    std::int32_t m_backDarkColor;
    std::int32_t m_backLightColor;
    std::int32_t m_borderColor;
    QString m_caption;
    std::int32_t m_headerDarkColor;
    std::int32_t m_headerLightColor;
    std::int32_t m_style;
    std::int32_t m_textColor;
    std::int32_t m_theme;
    QStringList m_changed;

    QImage m_surface;
    HeaderBox *m_picture1;
    CaptionLabel m_label1;
    host::gdi::Font m_label1Font;
    int m_picture2Width = 0;
    int m_picture2Height = 0;
};

} // namespace xpcontrols
