// The drawing objects a device context selects: pens, brushes, fonts and
// bitmaps. They are values: selecting one into a context hands back the one it
// replaced, and an object is released when its last holder lets it go, so
// nothing outlives its owner.
#pragma once

#include "GdiTypes.h"

#include <QFont>
#include <QFontMetrics>
#include <QHash>
#include <QImage>

#include <memory>

namespace host::gdi {

struct Pen
{
    int style = PS_SOLID; // PS_SOLID, PS_DOT or PS_NULL
    int width = 1;
    COLORREF color = 0;
};

inline Pen CreatePen(int style, int width, COLORREF color)
{
    return Pen{style, width < 1 ? 1 : width, color};
}

struct Brush
{
    COLORREF color = 0;
};

inline Brush CreateSolidBrush(COLORREF color)
{
    return Brush{color};
}

// A font made from a logical font record; `qfont` is what the text is drawn
// and measured with (no anti-aliasing, as the controls' bitmap fonts draw).
class Font
{
public:
    Font();
    explicit Font(const LOGFONTA &logFont);

    const LOGFONTA &LogFont() const { return m_logFont; }
    const QFont &ToQFont() const { return m_qfont; }
    const QFontMetrics &Metrics() const { return m_metrics->metrics; }
    // The advance width of `text`, remembered per font: a control measures
    // and draws the same caption again and again.
    int Advance(const QString &text) const;
    // Whether both are copies of one created font (and so measure alike).
    bool SameAs(const Font &other) const { return m_metrics == other.m_metrics; }

private:
    struct MetricsCache
    {
        QFontMetrics metrics;
        QHash<QString, int> advances;
    };
    LOGFONTA m_logFont{};
    QFont m_qfont;
    std::shared_ptr<MetricsCache> m_metrics;
};

inline Font CreateFontIndirectA(const LOGFONTA &logFont)
{
    return Font(logFont);
}

// A bitmap: colour (32-bit RGB) or monochrome (each pixel black or white).
class Bitmap
{
public:
    Bitmap() = default;

    static Bitmap Color(int width, int height);
    static Bitmap Monochrome(int width, int height);
    static Bitmap FromImage(const QImage &image);

    bool IsNull() const { return m_image.isNull(); }
    bool IsMonochrome() const { return m_mono; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }
    QImage &Image() { return m_image; }

private:
    QImage m_image;
    bool m_mono = false;
};

inline Bitmap CreateCompatibleBitmap(int width, int height)
{
    return Bitmap::Color(width, height);
}
// CreateBitmap(w, h, 1, 1, null): a one-bit mask.
inline Bitmap CreateBitmap(int width, int height)
{
    return Bitmap::Monochrome(width, height);
}

} // namespace host::gdi
