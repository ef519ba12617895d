#include "DeviceContext.h"

#include "TextLayout.h"

#include <QPainter>

#include <algorithm>
#include <cstdlib>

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

// Where one drawing call writes: the bitmap's pixels and the part of them the
// clip leaves visible. A call takes it once and then writes through it:
// QImage's writable pixel access checks for sharing (and detaches) on every
// use, and a clip region answers for one pixel at a time, both far dearer
// than the write itself.
class DeviceContext::Surface
{
public:
    Surface(QImage &image, const std::optional<Region> &clip, const std::optional<QRect> &clipBox)
        : m_bits(reinterpret_cast<QRgb *>(image.bits())),
          m_stride(image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb)))
    {
        QRect visible = image.rect();
        if (clip) {
            // A clip of one rectangle is the bounds themselves; any other
            // shape narrows the bounds and is asked about what lies inside.
            visible &= clipBox ? *clipBox : clip->Bounds();
            if (!clipBox)
                m_region = &*clip;
        }
        m_left = visible.left();
        m_top = visible.top();
        m_right = visible.left() + visible.width();
        m_bottom = visible.top() + visible.height();
    }

    bool Visible(int x, int y) const
    {
        return x >= m_left && x < m_right && y >= m_top && y < m_bottom &&
               (!m_region || m_region->Contains(x, y));
    }

    QRgb *Row(int y) { return m_bits + y * m_stride; }

    void Plot(int x, int y, QRgb pixel)
    {
        if (Visible(x, y))
            Row(y)[x] = pixel;
    }

    // One row from left to right (exclusive) where visible; a region clip is
    // asked pixel by pixel, cheaper for a short span than cutting the region.
    void Span(int y, int left, int right, QRgb pixel)
    {
        if (!m_region) {
            Fill(left, y, right, y + 1, pixel);
            return;
        }
        for (int x = left; x < right; ++x)
            Plot(x, y, pixel);
    }

    // Fills x in [left, right), y in [top, bottom) where visible.
    void Fill(int left, int top, int right, int bottom, QRgb pixel)
    {
        left = std::max(left, m_left);
        top = std::max(top, m_top);
        right = std::min(right, m_right);
        bottom = std::min(bottom, m_bottom);
        if (left >= right || top >= bottom)
            return;
        if (!m_region) {
            for (int y = top; y < bottom; ++y)
                std::fill_n(Row(y) + left, right - left, pixel);
            return;
        }
        const QRegion area =
            m_region->ToQRegion().intersected(QRect(left, top, right - left, bottom - top));
        for (const QRect &r : area)
            for (int y = r.top(); y <= r.bottom(); ++y)
                std::fill_n(Row(y) + r.left(), r.width(), pixel);
    }

private:
    QRgb *m_bits;
    qsizetype m_stride;
    int m_left = 0;
    int m_top = 0;
    int m_right = 0;
    int m_bottom = 0;
    const Region *m_region = nullptr;
};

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
    m_clipBox.reset();
    if (!region) {
        m_clip.reset();
        return;
    }
    m_clip = *region;
    if (m_clip->ToQRegion().rectCount() <= 1)
        m_clipBox = m_clip->Bounds();
}

DeviceContext::Surface DeviceContext::Pixels()
{
    return Surface(m_bitmap.Image(), m_clip, m_clipBox);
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
    if (m_clipBox)
        return m_clipBox->contains(x, y);
    return !m_clip || m_clip->Contains(x, y);
}

QRgb DeviceContext::PlotPixel(COLORREF color) const
{
    const QRgb pixel = toPixel(color);
    if (m_bitmap.IsMonochrome())
        return (pixel & kColorBits) == kColorBits ? pixel : qRgb(0, 0, 0);
    return pixel;
}

COLORREF DeviceContext::SetPixel(int x, int y, COLORREF color)
{
    if (!Visible(x, y))
        return CLR_INVALID;
    Pixels().Plot(x, y, PlotPixel(color));
    return GetPixel(x, y);
}

COLORREF DeviceContext::GetPixel(int x, int y) const
{
    if (!Visible(x, y))
        return CLR_INVALID;
    return fromPixel(m_bitmap.Image().pixel(x, y));
}

void DeviceContext::PenPixel(Surface &surface, int x, int y, QRgb pixel)
{
    if (m_pen.style == PS_NULL)
        return;
    if (m_pen.style == PS_DOT && (m_dotPhase++ % 2) != 0)
        return;
    if (m_pen.width <= 1) {
        surface.Plot(x, y, pixel);
        return;
    }
    const int from = -(m_pen.width - 1) / 2;
    surface.Fill(x + from, y + from, x + from + m_pen.width, y + from + m_pen.width, pixel);
}

// Bresenham from (x0, y0) towards (x1, y1), without the end point.
void DeviceContext::Line(Surface &surface, int x0, int y0, int x1, int y1)
{
    if (m_pen.style == PS_NULL || (x0 == x1 && y0 == y1))
        return;
    const QRgb pixel = PlotPixel(m_pen.color);
    if (m_pen.style != PS_DOT && (x0 == x1 || y0 == y1)) {
        // A level or upright solid line covers one rectangle, the pen's
        // square swept from the first point to the one before the end: fill
        // it at once.
        const int from = -(m_pen.width - 1) / 2;
        const int firstX = x0 < x1 ? x0 : x0 > x1 ? x1 + 1 : x0;
        const int lastX = x0 < x1 ? x1 - 1 : x0;
        const int firstY = y0 < y1 ? y0 : y0 > y1 ? y1 + 1 : y0;
        const int lastY = y0 < y1 ? y1 - 1 : y0;
        surface.Fill(firstX + from, firstY + from, lastX + from + m_pen.width,
                     lastY + from + m_pen.width, pixel);
        return;
    }
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    while (x0 != x1 || y0 != y1) {
        PenPixel(surface, x0, y0, pixel);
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
    Surface surface = Pixels();
    Line(surface, m_position.x, m_position.y, x, y);
    m_position = {x, y};
}

void DeviceContext::Polyline(std::span<const POINT> points)
{
    m_dotPhase = 0;
    Surface surface = Pixels();
    for (std::size_t i = 1; i < points.size(); ++i)
        Line(surface, points[i - 1].x, points[i - 1].y, points[i].x, points[i].y);
}

void DeviceContext::FillRect(Surface &surface, int left, int top, int right, int bottom,
                             COLORREF color)
{
    surface.Fill(left, top, right, bottom, toPixel(color));
}

void DeviceContext::Rectangle(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    Surface surface = Pixels();
    if (m_pen.style == PS_NULL) {
        // Without a pen the fill stops one pixel short of the right and bottom
        // edges, where the outline would have been.
        FillRect(surface, left, top, right - 1, bottom - 1, m_brush.color);
        return;
    }
    const int inset = m_pen.width;
    FillRect(surface, left + inset, top + inset, right - inset, bottom - inset, m_brush.color);
    if (m_pen.style == PS_SOLID) {
        // Ring i of the outline: its top and bottom rows, then its sides
        // between them. A pixel two of these would share gets the one pen
        // colour either way, so it is written once (a box one pixel high,
        // as the looks fill row by row, is one row).
        for (int i = 0; i < m_pen.width; ++i) {
            const int l = left + i;
            const int t = top + i;
            const int r = right - i;
            const int b = bottom - i;
            FillRect(surface, l, t, r, t + 1, m_pen.color);
            if (b - 1 != t)
                FillRect(surface, l, b - 1, r, b, m_pen.color);
            // Rows of any width hold the sides' first and last pixels.
            const int sideTop = l < r ? t + 1 : t;
            const int sideBottom = l < r ? b - 1 : b;
            FillRect(surface, l, sideTop, l + 1, sideBottom, m_pen.color);
            if (r - 1 != l)
                FillRect(surface, r - 1, sideTop, r, sideBottom, m_pen.color);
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
    const QRgb pixel = PlotPixel(m_pen.color);
    Surface surface = Pixels();
    for (const QRect &r : ring) {
        if (m_pen.style != PS_DOT) {
            surface.Fill(r.left(), r.top(), r.right() + 1, r.bottom() + 1, pixel);
            continue;
        }
        // A dotted outline counts its pixels row by row.
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if ((m_dotPhase++ % 2) == 0)
                    surface.Plot(x, y, pixel);
    }
}

void DeviceContext::DrawFocusRect(const RECT &rect)
{
    if (rect.right <= rect.left || rect.bottom <= rect.top)
        return;
    Surface surface = Pixels();
    // Each outline pixel once, even where the box is one pixel wide or high:
    // inverting one twice would leave it as it was.
    auto invert = [&surface](int x, int y) {
        if (((x + y) & 1) != 0 || !surface.Visible(x, y))
            return;
        QRgb &pixel = surface.Row(y)[x];
        pixel = (pixel ^ kColorBits) | kOpaque;
    };
    const int lastX = rect.right - 1;
    const int lastY = rect.bottom - 1;
    for (int x = rect.left; x <= lastX; ++x) {
        invert(x, rect.top);
        if (lastY != rect.top)
            invert(x, lastY);
    }
    for (int y = rect.top + 1; y < lastY; ++y) {
        invert(rect.left, y);
        if (lastX != rect.left)
            invert(lastX, y);
    }
}

const TextBlock &DeviceContext::Layout(const QString &text, int wrapWidth, bool wordBreak)
{
    if (!m_lastLayout || !m_lastLayout->font.SameAs(m_font) || m_lastLayout->text != text ||
        m_lastLayout->wrapWidth != wrapWidth || m_lastLayout->wordBreak != wordBreak)
        m_lastLayout = LaidOutText{m_font, text, wrapWidth, wordBreak,
                                   LayoutText(m_font, text, wrapWidth, wordBreak)};
    return m_lastLayout->block;
}

namespace {

int lineLeft(const TextLine &line, const RECT &rect, unsigned format)
{
    if (format & DT_CENTER)
        return rect.left + (rect.Width() - line.width) / 2;
    if (format & DT_RIGHT)
        return rect.right - line.width;
    return rect.left;
}

// Stamps are found on a probe of the bitmap's size; larger bitmaps draw their
// text with the painter every time.
constexpr qsizetype kMaxStampedBitmap = 1024 * 1024;
constexpr std::size_t kMaxStamps = 8;

} // namespace

std::size_t DeviceContext::Stamp(const QString &text, QPoint origin)
{
    const QSize size = m_bitmap.Image().size();
    for (std::size_t i = 0; i < m_stamps.size(); ++i) {
        const TextStamp &stamp = m_stamps[i];
        if (stamp.origin == origin && stamp.bitmapSize == size && stamp.text == text)
            return i;
    }

    TextStamp stamp{text, origin, size, true, {}};
    // Drawn in the same place on an image like the bitmap, so the glyphs
    // fall on exactly the pixels they would cover there.
    QImage probe(size, QImage::Format_RGB32);
    probe.fill(Qt::black);
    {
        QPainter painter(&probe);
        painter.setFont(m_font.ToQFont());
        painter.setPen(Qt::white);
        painter.drawText(origin, text);
    }
    constexpr QRgb kBlack = 0xFF000000u;
    constexpr QRgb kWhite = 0xFFFFFFFFu;
    for (int y = 0; y < probe.height() && stamp.exact; ++y) {
        const auto *row = reinterpret_cast<const QRgb *>(probe.constScanLine(y));
        for (int x = 0; x < probe.width(); ++x) {
            if (row[x] == kBlack)
                continue;
            if (row[x] != kWhite) {
                stamp.exact = false;
                stamp.runs.clear();
                break;
            }
            TextStamp::Run run{y, x, x + 1};
            while (run.right < probe.width() && row[run.right] == kWhite)
                ++run.right;
            x = run.right - 1;
            stamp.runs.push_back(run);
        }
    }
    m_stamps.push_back(std::move(stamp));
    return m_stamps.size() - 1;
}

// Draws the lines of a plain block (no background, no access key) from their
// stamps; false, having drawn nothing, where a line cannot be stamped.
bool DeviceContext::StampText(const TextBlock &block, const RECT &rect, unsigned format)
{
    const QSize size = m_bitmap.Image().size();
    if (static_cast<qsizetype>(size.width()) * size.height() > kMaxStampedBitmap ||
        block.lines.size() > kMaxStamps)
        return false;
    if (!m_stampFont || !m_stampFont->SameAs(m_font)) {
        m_stampFont = m_font;
        m_stamps.clear();
    }
    std::vector<std::size_t> lines;
    lines.reserve(block.lines.size());
    bool exact = true;
    int y = rect.top;
    for (const TextLine &line : block.lines) {
        const QPoint origin(lineLeft(line, rect, format), y + block.ascent);
        lines.push_back(Stamp(line.text, origin));
        exact = exact && m_stamps[lines.back()].exact;
        y += block.lineHeight;
    }
    if (exact) {
        const bool clipToRect = !(format & DT_NOCLIP);
        const QRgb pixel = toPixel(m_textColor);
        Surface surface = Pixels();
        for (const std::size_t index : lines) {
            for (TextStamp::Run run : m_stamps[index].runs) {
                if (clipToRect) {
                    if (run.y < rect.top || run.y >= rect.bottom)
                        continue;
                    run.left = std::max(run.left, rect.left);
                    run.right = std::min(run.right, rect.right);
                }
                surface.Span(run.y, run.left, run.right, pixel);
            }
        }
    }
    // The oldest stamps go first.
    if (m_stamps.size() > kMaxStamps)
        m_stamps.erase(m_stamps.begin(), m_stamps.begin() + static_cast<std::ptrdiff_t>(
                                                                m_stamps.size() - kMaxStamps));
    return exact;
}

int DeviceContext::DrawText(const QString &text, RECT &rect, unsigned format)
{
    const bool wordBreak = (format & DT_WORDBREAK) != 0;
    const TextBlock &block = Layout(text, rect.Width(), wordBreak);
    if (format & DT_CALCRECT) {
        rect.right = rect.left + block.width;
        rect.bottom = rect.top + block.Height();
        return block.Height();
    }
    const bool plain = m_bkMode != OPAQUE &&
                       std::none_of(block.lines.begin(), block.lines.end(),
                                    [](const TextLine &line) { return line.underline >= 0; });
    if (plain && StampText(block, rect, format))
        return block.Height();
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
        const int x = lineLeft(line, rect, format);
        if (m_bkMode == OPAQUE)
            painter.fillRect(QRect(x, y, line.width, block.lineHeight), ToQColor(m_bkColor));
        painter.drawText(QPoint(x, y + block.ascent), line.text);
        if (line.underline >= 0) {
            // A row below the baseline, or the line's last row for a font
            // that leaves less room under it: the mark stays in the line's
            // own box, which the caption's box is made of.
            const int from = x + m_font.Advance(line.text.left(line.underline));
            const int to = x + m_font.Advance(line.text.left(line.underline + 1));
            const int row = std::min(block.ascent + 1, block.lineHeight - 1);
            painter.fillRect(QRect(from, y + row, to - from, 1), ToQColor(m_textColor));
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
    Surface surface = Pixels();
    for (int row = 0; row < height; ++row) {
        const int dy = y + row;
        for (int col = 0; col < width; ++col) {
            const int dx = x + col;
            if (!surface.Visible(dx, dy))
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
            QRgb &dst = surface.Row(dy)[dx];
            dst = applyRop(rop, pattern, src, dst);
        }
    }
}

} // namespace host::gdi
