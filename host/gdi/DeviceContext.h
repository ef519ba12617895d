// A memory device context over a bitmap, with GDI's pixel rules:
//  - lines leave their end point unpainted; a Polyline thus leaves only its
//    last point unpainted;
//  - Rectangle outlines (l, t) to (r - 1, b - 1) with the pen and fills the
//    inside with the brush; with a null pen the fill is (l, t) to (r - 2, b - 2);
//  - Arc with all radial coordinates 0 draws the whole ellipse outline that
//    Region::Ellipse of the same box would fill;
//  - DrawFocusRect inverts every other pixel of the outline, so drawing it
//    twice restores the image;
//  - DrawText measures (DT_CALCRECT) and draws with one layout routine, so the
//    measured box is exactly the drawn one;
//  - block transfers apply a raster operation bit by bit, converting between
//    colour and monochrome as GDI does (colour to mono: the source's
//    background colour becomes 1, all else 0; mono to colour: 0 becomes the
//    destination's text colour, 1 its background colour).
// Every drawing call honours the selected clip region.
#pragma once

#include "GdiObjects.h"
#include "Region.h"
#include "TextLayout.h"

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace host::gdi {

class DeviceContext
{
public:
    // A memory context holding a 1 x 1 monochrome bitmap, a black 1-pixel
    // pen, a white brush and the default font, as a new context does.
    DeviceContext();

    Bitmap SelectBitmap(Bitmap bitmap);
    Pen SelectPen(const Pen &pen);
    Brush SelectBrush(const Brush &brush);
    Font SelectFont(Font font);
    // A null region removes the clip. The context keeps its own copy.
    void SelectClipRgn(const Region *region);

    const Bitmap &CurrentBitmap() const { return m_bitmap; }
    const Pen &CurrentPen() const { return m_pen; }
    const Brush &CurrentBrush() const { return m_brush; }
    const Font &CurrentFont() const { return m_font; }
    const std::optional<Region> &ClipRegion() const { return m_clip; }
    const QImage &Image() const { return m_bitmap.Image(); }

    COLORREF SetTextColor(COLORREF color);
    COLORREF GetTextColor() const { return m_textColor; }
    COLORREF SetBkColor(COLORREF color);
    COLORREF GetBkColor() const { return m_bkColor; }
    int SetBkMode(int mode);
    int GetBkMode() const { return m_bkMode; }

    COLORREF SetPixel(int x, int y, COLORREF color);
    COLORREF GetPixel(int x, int y) const;

    void MoveTo(int x, int y);
    void LineTo(int x, int y);
    void Polyline(std::span<const POINT> points);
    void Rectangle(int left, int top, int right, int bottom);
    // Arc(l, t, r, b, 0, 0, 0, 0): the whole ellipse outline in the pen.
    void Arc(int left, int top, int right, int bottom);
    void DrawFocusRect(const RECT &rect);

    // Returns the height of the text; with DT_CALCRECT nothing is drawn and
    // `rect` gets the right and bottom of the measured text.
    int DrawText(const QString &text, RECT &rect, unsigned format);

    // Composes an image with transparency over the bitmap (icons).
    void DrawImage(int x, int y, const QImage &image);

    void PatBlt(int x, int y, int width, int height, std::uint32_t rop);
    void BitBlt(int x, int y, int width, int height, const DeviceContext &source, int sx, int sy,
                std::uint32_t rop);
    void StretchBlt(int x, int y, int width, int height, const DeviceContext &source, int sx,
                    int sy, int sw, int sh, std::uint32_t rop);

private:
    class Surface;

    Surface Pixels();
    bool Visible(int x, int y) const;
    // The pixel a pen or SetPixel of this colour leaves on the bitmap.
    QRgb PlotPixel(COLORREF color) const;
    void PenPixel(Surface &surface, int x, int y, QRgb pixel);
    void Line(Surface &surface, int x0, int y0, int x1, int y1);
    void FillRect(Surface &surface, int left, int top, int right, int bottom, COLORREF color);
    void Transfer(int x, int y, int width, int height, const DeviceContext &source, int sx, int sy,
                  int sw, int sh, std::uint32_t rop);
    const TextBlock &Layout(const QString &text, int wrapWidth, bool wordBreak);
    struct TextStamp;
    // The index of the stamp of `text` drawn from `origin`, found if new.
    std::size_t Stamp(const QString &text, QPoint origin);
    bool StampText(const TextBlock &block, const RECT &rect, unsigned format);

    Bitmap m_bitmap;
    Pen m_pen;
    Brush m_brush;
    Font m_font;
    std::optional<Region> m_clip;
    // The clip when it is one rectangle (or none at all, an empty rectangle),
    // as it is for most controls: then a visible pixel is found by
    // comparisons, without asking the region.
    std::optional<QRect> m_clipBox;
    COLORREF m_textColor = 0;
    COLORREF m_bkColor = RGB(255, 255, 255);
    int m_bkMode = OPAQUE;
    POINT m_position;
    int m_dotPhase = 0;
    // The last text laid out: a control draws the same caption in the same
    // font on every paint.
    struct LaidOutText
    {
        Font font;
        QString text;
        int wrapWidth = 0;
        bool wordBreak = false;
        TextBlock block;
    };
    std::optional<LaidOutText> m_lastLayout;
    // Text drawn without smoothing either covers a pixel or leaves it alone.
    // So the pixels a line covers at one place on the bitmap are found once,
    // by drawing it white on black, and later draws of that line there write
    // the text colour into those pixels without shaping and rasterising the
    // text again. A drawing that leaves any other shade (a font smoothed
    // after all) is not stamped: such text is drawn by the painter each time.
    struct TextStamp
    {
        struct Run
        {
            int y;
            int left;
            int right; // exclusive
        };
        QString text;
        QPoint origin; // the start of the line's baseline
        QSize bitmapSize;
        bool exact = false;
        std::vector<Run> runs;
    };
    std::optional<Font> m_stampFont;
    std::vector<TextStamp> m_stamps;
};

} // namespace host::gdi
