#include "DeviceContext.h"

#include "TextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>
#include <set>

namespace host::gdi {

namespace {

constexpr QRgb kOpaque = 0xFF000000u;
constexpr QRgb kColorBits = 0x00FFFFFFu;

QRgb toPixel(COLORREF color)
{
    return qRgb(GetRValue(color), GetGValue(color), GetBValue(color));
}

COLORREF fromPixel(QRgb pixel)
{
    return RGB(qRed(pixel), qGreen(pixel), qBlue(pixel));
}

// The ternary raster operation applied bit by bit: bit i of the operation
// index is the result for pattern bit (i >> 2) & 1, source bit (i >> 1) & 1
// and destination bit i & 1.
QRgb applyRop(std::uint32_t rop, QRgb pattern, QRgb source, QRgb dest)
{
    const std::uint32_t index = (rop >> 16) & 0xFFu;
    std::uint32_t result = 0;
    for (std::uint32_t i = 0; i < 8; ++i) {
        if (((index >> i) & 1u) == 0)
            continue;
        const std::uint32_t p = (i & 4u) ? pattern : ~pattern;
        const std::uint32_t s = (i & 2u) ? source : ~source;
        const std::uint32_t d = (i & 1u) ? dest : ~dest;
        result |= p & s & d;
    }
    return (result & kColorBits) | kOpaque;
}

bool ropUsesSource(std::uint32_t rop)
{
    const std::uint32_t index = (rop >> 16) & 0xFFu;
    return ((index >> 2) & 0x33u) != (index & 0x33u);
}

QRgb toMono(QRgb pixel, COLORREF key)
{
    return (pixel & kColorBits) == (toPixel(key) & kColorBits) ? qRgb(255, 255, 255)
                                                               : qRgb(0, 0, 0);
}

} // namespace

DeviceContext::DeviceContext()
    : m_bitmap(Bitmap::Monochrome(1, 1)), m_pen(CreatePen(PS_SOLID, 1, 0)),
      m_brush(CreateSolidBrush(RGB(255, 255, 255)))
{
}

Bitmap DeviceContext::SelectBitmap(Bitmap bitmap)
{
    std::swap(m_bitmap, bitmap);
    return bitmap;
}

Pen DeviceContext::SelectPen(const Pen &pen)
{
    return std::exchange(m_pen, pen);
}

Brush DeviceContext::SelectBrush(const Brush &brush)
{
    return std::exchange(m_brush, brush);
}

Font DeviceContext::SelectFont(Font font)
{
    std::swap(m_font, font);
    return font;
}

void DeviceContext::SelectClipRgn(const Region *region)
{
    if (region)
        m_clip = *region;
    else
        m_clip.reset();
}

COLORREF DeviceContext::SetTextColor(COLORREF color)
{
    return std::exchange(m_textColor, color);
}

COLORREF DeviceContext::SetBkColor(COLORREF color)
{
    return std::exchange(m_bkColor, color);
}

int DeviceContext::SetBkMode(int mode)
{
    return std::exchange(m_bkMode, mode);
}

bool DeviceContext::Visible(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_bitmap.Width() || y >= m_bitmap.Height())
        return false;
    return !m_clip || m_clip->Contains(x, y);
}

void DeviceContext::Plot(int x, int y, COLORREF color)
{
    if (!Visible(x, y))
        return;
    QRgb pixel = toPixel(color);
    if (m_bitmap.IsMonochrome())
        pixel = (pixel & kColorBits) == kColorBits ? pixel : qRgb(0, 0, 0);
    reinterpret_cast<QRgb *>(m_bitmap.Image().scanLine(y))[x] = pixel;
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (!Visible(x, y))
        return CLR_INVALID;
    Plot(x, y, color);
    return GetPixel(x, y);
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    if (!Visible(x, y))
        return CLR_INVALID;
    return fromPixel(m_bitmap.Image().pixel(x, y));
}

void DeviceContext::PenPixel(int x, int y)
{
    if (m_pen.style == PS_NULL)
        return;
    if (m_pen.style == PS_DOT && (m_dotPhase++ % 2) != 0)
        return;
    if (m_pen.width <= 1) {
        Plot(x, y, m_pen.color);
        return;
    }
    const int from = -(m_pen.width - 1) / 2;
    for (int dy = from; dy < from + m_pen.width; ++dy)
        for (int dx = from; dx < from + m_pen.width; ++dx)
            Plot(x + dx, y + dy, m_pen.color);
}

// Bresenham from (x0, y0) towards (x1, y1), without the end point.
void DeviceContext::Line(int x0, int y0, int x1, int y1)
{
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        PenPixel(x0, y0);
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

void DeviceContext::MoveTo(int x, int y)
{
    m_position = {x, y};
}

void DeviceContext::LineTo(int x, int y)
{
    m_dotPhase = 0;
    Line(m_position.x, m_position.y, x, y);
    m_position = {x, y};
}

void DeviceContext::Polyline(std::span<const POINT> points)
{
    m_dotPhase = 0;
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void DeviceContext::FillRect(int left, int top, int right, int bottom, COLORREF color)
{
    left = std::max(left, 0);
    top = std::max(top, 0);
    right = std::min(right, m_bitmap.Width());
    bottom = std::min(bottom, m_bitmap.Height());
    if (left >= right || top >= bottom)
        return;
    const QRgb pixel = toPixel(color);
    QImage &image = m_bitmap.Image();
    if (!m_clip) {
        for (int y = top; y < bottom; ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + left, right - left, pixel);
        return;
    }
    const QRegion area =
        m_clip->ToQRegion().intersected(QRect(left, top, right - left, bottom - top));
    for (const QRect &r : area)
        for (int y = r.top(); y <= r.bottom(); ++y)
            std::fill_n(reinterpret_cast<QRgb *>(image.scanLine(y)) + r.left(), r.width(), pixel);
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    if (m_pen.style == PS_NULL) {
        // Without a pen the fill stops one pixel short of the right and bottom
        // edges, where the outline would have been.
        FillRect(left, top, right - 1, bottom - 1, m_brush.color);
        return;
    }
    const int inset = m_pen.width;
    FillRect(left + inset, top + inset, right - inset, bottom - inset, m_brush.color);
    if (m_pen.style == PS_SOLID) {
        for (int i = 0; i < m_pen.width; ++i) {
            FillRect(left + i, top + i, right - i, top + i + 1, m_pen.color);
            FillRect(left + i, bottom - i - 1, right - i, bottom - i, m_pen.color);
            FillRect(left + i, top + i, left + i + 1, bottom - i, m_pen.color);
            FillRect(right - i - 1, top + i, right - i, bottom - i, m_pen.color);
        }
        return;
    }
    const POINT outline[] = {
        {left, top}, {right - 1, top}, {right - 1, bottom - 1}, {left, bottom - 1}, {left, top}};
    const Pen thin = SelectPen(CreatePen(m_pen.style, 1, m_pen.color));
    Polyline(outline);
    SelectPen(thin);
}

void DeviceContext::Arc(int left, int top, int right, int bottom)
{
    if (m_pen.style == PS_NULL)
        return;
    QRegion ring;
    for (int i = 0; i < m_pen.width; ++i) {
        const QRegion disc = EllipsePixels(left + i, top + i, right - i, bottom - i);
        const QRegion inner = disc.translated(1, 0)
                                  .intersected(disc.translated(-1, 0))
                                  .intersected(disc.translated(0, 1))
                                  .intersected(disc.translated(0, -1));
        ring += disc.subtracted(inner);
    }
    m_dotPhase = 0;
    const Pen saved = m_pen;
    m_pen.width = 1;
    for (const QRect &r : ring)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                PenPixel(x, y);
    m_pen = saved;
}

void DeviceContext::DrawFocusRect(const RECT &rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    std::set<std::pair<int, int>> border;
    for (int x = rect.left; x < rect.right; ++x) {
        border.insert({x, rect.top});
        border.insert({x, rect.bottom - 1});
    }
    for (int y = rect.top; y < rect.bottom; ++y) {
        border.insert({rect.left, y});
        border.insert({rect.right - 1, y});
    }
    QImage &image = m_bitmap.Image();
    for (const auto &[x, y] : border) {
        if (((x + y) & 1) != 0 || !Visible(x, y))
            continue;
        QRgb &pixel = reinterpret_cast<QRgb *>(image.scanLine(y))[x];
        pixel = (pixel ^ kColorBits) | kOpaque;
    }
}

int DeviceContext::DrawText(const QString &text, RECT &rect, unsigned format)
{
    const bool wordBreak = (format & DT_WORDBREAK) != 0;
    const TextBlock block = LayoutText(m_font, text, rect.Width(), wordBreak);
    if (format & DT_CALCRECT) {
        rect.right = rect.left + block.width;
        rect.bottom = rect.top + block.Height();
        return block.Height();
    }
    QImage &image = m_bitmap.Image();
    QPainter painter(&image);
    QRegion area(0, 0, image.width(), image.height());
    if (m_clip)
        area &= m_clip->ToQRegion();
    if (!(format & DT_NOCLIP))
        area &= QRegion(rect.ToQRect());
    painter.setClipRegion(area);
    painter.setFont(m_font.ToQFont());
    painter.setPen(ToQColor(m_textColor));
    int y = rect.top;
    for (const TextLine &line : block.lines) {
        int x = rect.left;
        if (format & DT_CENTER)
            x = rect.left + (rect.Width() - line.width) / 2;
        else if (format & DT_RIGHT)
            x = rect.right - line.width;
        if (m_bkMode == OPAQUE)
            painter.fillRect(QRect(x, y, line.width, block.lineHeight), ToQColor(m_bkColor));
        painter.drawText(QPoint(x, y + block.ascent), line.text);
        if (line.underline >= 0) {
            const int from = x + m_font.Advance(line.text.left(line.underline));
            const int to = x + m_font.Advance(line.text.left(line.underline + 1));
            painter.fillRect(QRect(from, y + block.ascent + 1, to - from, 1),
                             ToQColor(m_textColor));
        }
        y += block.lineHeight;
    }
    return block.Height();
}

void DeviceContext::DrawImage(int x, int y, const QImage &image)
{
    QPainter painter(&m_bitmap.Image());
    if (m_clip)
        painter.setClipRegion(m_clip->ToQRegion());
    painter.drawImage(x, y, image);
}

void DeviceContext::PatBlt(int x, int y, int width, int height, std::uint32_t rop)
{
    Transfer(x, y, width, height, *this, 0, 0, 0, 0, rop);
}

void DeviceContext::BitBlt(int x, int y, int width, int height, const DeviceContext &source, int sx,
                           int sy, std::uint32_t rop)
{
    Transfer(x, y, width, height, source, sx, sy, width, height, rop);
}

void DeviceContext::StretchBlt(int x, int y, int width, int height, const DeviceContext &source,
                               int sx, int sy, int sw, int sh, std::uint32_t rop)
{
    Transfer(x, y, width, height, source, sx, sy, sw, sh, rop);
}

void DeviceContext::Transfer(int x, int y, int width, int height, const DeviceContext &source,
                             int sx, int sy, int sw, int sh, std::uint32_t rop)
{
    if (width <= 0 || height <= 0)
        return;
    const bool withSource = ropUsesSource(rop);
    // A transfer within one context reads from a copy taken first.
    const QImage sourceImage = !withSource       ? QImage()
                               : &source == this ? source.m_bitmap.Image().copy()
                                                 : source.m_bitmap.Image();
    const bool sourceMono = source.m_bitmap.IsMonochrome();
    const bool destMono = m_bitmap.IsMonochrome();
    QRgb pattern = toPixel(m_brush.color);
    if (destMono)
        pattern = toMono(pattern, RGB(255, 255, 255));
    QImage &image = m_bitmap.Image();
    for (int row = 0; row < height; ++row) {
        for (int col = 0; col < width; ++col) {
            const int dx = x + col;
            const int dy = y + row;
            if (!Visible(dx, dy))
                continue;
            QRgb src = 0;
            if (withSource) {
                const int px = sx + col * sw / width;
                const int py = sy + row * sh / height;
                if (px < 0 || py < 0 || px >= sourceImage.width() || py >= sourceImage.height())
                    continue;
                src = reinterpret_cast<const QRgb *>(sourceImage.constScanLine(py))[px];
                if (sourceMono && !destMono)
                    src = (src & kColorBits) == kColorBits ? toPixel(m_bkColor)
                                                           : toPixel(m_textColor);
                else if (!sourceMono && destMono)
                    src = toMono(src, source.m_bkColor);
            }
            QRgb &dst = reinterpret_cast<QRgb *>(image.scanLine(dy))[dx];
            dst = applyRop(rop, pattern, src, dst);
        }
    }
}

} // namespace host::gdi
