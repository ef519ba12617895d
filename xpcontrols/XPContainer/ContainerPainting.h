// The drawing steps of XPContainer on a plain image: the vertical gradient
// with its single-precision arithmetic, and the border. Lines leave their
// end point unpainted, as the surface's line primitive does.
#pragma once

#include <QImage>

#include <cstdint>

namespace xpcontrols::container_painting {

// A horizontal line from (x1, y) to (x2, y): pixels x1 .. x2 - 1.
void HorizontalLine(QImage &surface, int x1, int x2, int y, QRgb color);
// A vertical line from (x, y1) to (x, y2): pixels y1 .. y2 - 1.
void VerticalLine(QImage &surface, int x, int y1, int y2, QRgb color);

// One line for each y from yFirst to yLast, each from x1 to x2, stepping from
// `top` towards `bottom` by (top - bottom) / divisor per line in single
// precision, each channel rounded half to even. Returns false, having drawn
// nothing, when the divisor is 0 or a colour cannot be translated.
bool PaintGradient(QImage &surface, std::int32_t top, std::int32_t bottom, int divisor, int yFirst,
                   int yLast, int x1, int x2);

// The one-pixel frame on the outermost rows and columns. Returns false,
// having drawn nothing, when the colour cannot be translated.
bool PaintBorder(QImage &surface, std::int32_t color);

// A colour value as drawn: system colours are translated, RGB kept.
QRgb ToRgb(std::int32_t color);

} // namespace xpcontrols::container_painting
