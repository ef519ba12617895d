// Regions: sets of whole pixels. A pixel (x, y) is the unit square whose
// top-left corner is the point (x, y).
//  - Rectangle (l, t, r, b): x in [l, r), y in [t, b).
//  - Ellipse (l, t, r, b): the pixels whose centres lie inside the ellipse
//    inscribed in the box (l, t) to (r - 1, b - 1), so an ellipse region of
//    (0, 0, W + 1, H + 1) fills a W x H window edge to edge; a box of no
//    width or height (r <= l or b <= t) gives an empty region.
//  - Polygon: a pixel is inside when the point (x, y) is, by the fill mode;
//    points on a left or top edge count as inside, on a right or bottom edge
//    as outside, so neighbouring polygons never share a pixel.
#pragma once

#include "GdiTypes.h"

#include <QRegion>

#include <span>

class QWidget;

namespace host::gdi {

class Region
{
public:
    Region() = default;

    static Region Rect(int left, int top, int right, int bottom);
    static Region Ellipse(int left, int top, int right, int bottom);
    static Region Polygon(std::span<const POINT> points, int fillMode);
    // CombineRgn with RGN_DIFF: the pixels of `a` that are not in `b`.
    static Region Difference(const Region &a, const Region &b);

    bool IsEmpty() const { return m_region.isEmpty(); }
    bool Contains(int x, int y) const { return m_region.contains(QPoint(x, y)); }
    QRect Bounds() const { return m_region.boundingRect(); }
    const QRegion &ToQRegion() const { return m_region; }

    friend bool operator==(const Region &a, const Region &b) { return a.m_region == b.m_region; }

private:
    explicit Region(QRegion region) : m_region(std::move(region)) {}
    QRegion m_region;
};

// The pixel set of the ellipse inscribed in the box (l, t) to (r, b) (r and b
// exclusive), shared by Region::Ellipse and the Arc outline.
QRegion EllipsePixels(int left, int top, int right, int bottom);

// SetWindowRgn: gives the widget the region's shape (points outside it are
// neither painted nor hit). The widget keeps its own copy.
void SetWindowRgn(QWidget &widget, const Region &region);

} // namespace host::gdi
