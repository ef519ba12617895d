/*
 * Draws into a QImage with colours given as OLE or GDI colour values: one-pixel lines clipped to
 * the image, a vertical colour ramp and a border. Each line leaves out its end point, so x1 to x2
 * covers x1 up to x2 - 1 going right, and x2 + 1 up to x1 going left. Rows are written as QRgb
 * words, so the image must hold 32-bit pixels. PaintGradient and PaintBorder return false, and
 * draw nothing, when a colour cannot be translated; PaintGradient also does so when the divisor is
 * zero.
 */
#include "xpcontrols/XPContainer/ContainerPainting.h"

#include "host/gdi/SystemColors.h"

#include <algorithm>
#include <cmath>

namespace xpcontrols::container_painting {

// The translated colour is repacked channel by channel, since a GDI value orders red, green and
// blue the other way from QRgb.
QRgb ToRgb(std::int32_t color)
{
    const std::int32_t rgb = host::gdi::TranslateColor(color);
    return qRgb(host::gdi::GetRValue(rgb), host::gdi::GetGValue(rgb), host::gdi::GetBValue(rgb));
}

void HorizontalLine(QImage &surface, int x1, int x2, int y, QRgb color)
{
    // A row outside the image draws nothing, and the x range is clamped to the image width.
    if (y < 0 || y >= surface.height())
        return;
    const int from = std::max(std::min(x1, x2), 0);
    const int to = std::min(std::max(x1, x2), surface.width());
    // The end point is left: for x1 > x2 the line runs leftwards and x2 + 1
    // is its last pixel.
    const int first = x1 <= x2 ? from : std::max(x2 + 1, 0);
    const int last = x1 <= x2 ? to : std::min(x1 + 1, surface.width());
    auto *row = reinterpret_cast<QRgb *>(surface.scanLine(y));
    for (int x = first; x < last; ++x)
        row[x] = color;
}

void VerticalLine(QImage &surface, int x, int y1, int y2, QRgb color)
{
    if (x < 0 || x >= surface.width())
        return;
    // Same convention as the horizontal line: y1 = 0 and y2 = 4 paint rows 0 to 3. Rows outside
    // the image are clamped away.
    const int first = y1 <= y2 ? y1 : y2 + 1;
    const int last = y1 <= y2 ? y2 : y1 + 1;
    for (int y = std::max(first, 0); y < std::min(last, surface.height()); ++y)
        reinterpret_cast<QRgb *>(surface.scanLine(y))[x] = color;
}

bool PaintGradient(QImage &surface, std::int32_t top, std::int32_t bottom, int divisor, int yFirst,
                   int yLast, int x1, int x2)
{
    // Returns false before any drawing when the divisor is zero.
    if (divisor == 0)
        return false;
    const auto topRgb = host::gdi::OleTranslateColor(top);
    const auto bottomRgb = host::gdi::OleTranslateColor(bottom);
    if (!topRgb || !bottomRgb)
        return false;
    using host::gdi::GetBValue, host::gdi::GetGValue, host::gdi::GetRValue;
    const int r1 = GetRValue(*topRgb), g1 = GetGValue(*topRgb), b1 = GetBValue(*topRgb);
    const int r2 = GetRValue(*bottomRgb), g2 = GetGValue(*bottomRgb), b2 = GetBValue(*bottomRgb);
    // Each row subtracts (top - bottom) / divisor, so the ramp reaches the bottom colour after
    // divisor rows. For example, red 200 to 100 over a divisor of 50 steps by 2: 200, 198, and 100
    // at yFirst + 50. Rows past that point keep stepping beyond the bottom colour.
    const float dr = static_cast<float>(static_cast<double>(r1 - r2) / divisor);
    const float dg = static_cast<float>(static_cast<double>(g1 - g2) / divisor);
    const float db = static_cast<float>(static_cast<double>(b1 - b2) / divisor);
    float r = static_cast<float>(r1), g = static_cast<float>(g1), b = static_cast<float>(b1);
    // yLast is included; rows outside the image are skipped inside HorizontalLine.
    for (int y = yFirst; y <= yLast; ++y) {
        // The colour r + 256 g + 65536 b of the rounded channels; a channel
        // stepped past 0 or 255 carries into its neighbours as the sum does.
        const auto value =
            static_cast<std::uint32_t>(static_cast<std::int64_t>(std::nearbyint(r)) +
                                       256 * static_cast<std::int64_t>(std::nearbyint(g)) +
                                       65536 * static_cast<std::int64_t>(std::nearbyint(b)));
        HorizontalLine(surface, x1, x2, y,
                       qRgb(value & 0xFF, (value >> 8) & 0xFF, (value >> 16) & 0xFF));
        r = r - dr;
        g = g - dg;
        b = b - db;
    }
    return true;
}

bool PaintBorder(QImage &surface, std::int32_t color)
{
    const auto rgb = host::gdi::OleTranslateColor(color);
    // A colour that cannot be translated leaves the image untouched and returns false.
    if (!rgb)
        return false;
    const int w = surface.width(), h = surface.height();
    const QRgb pen =
        qRgb(host::gdi::GetRValue(*rgb), host::gdi::GetGValue(*rgb), host::gdi::GetBValue(*rgb));
    // The outline of the box (0, 0) - (W - 1, H - 1), each side leaving its
    // end point, then the bottom row and the right column once more.
    HorizontalLine(surface, 0, w - 1, 0, pen);
    VerticalLine(surface, w - 1, 0, h - 1, pen);
    HorizontalLine(surface, w - 1, 0, h - 1, pen);
    VerticalLine(surface, 0, h - 1, 0, pen);
    // These last two calls repaint the full bottom row, from 0 to w - 1, and the right column,
    // from 0 to h - 2.
    HorizontalLine(surface, 0, w, h - 1, pen);
    VerticalLine(surface, w - 1, 0, h - 1, pen);
    return true;
}

} // namespace xpcontrols::container_painting
