/*
 * Builds pixel regions by scanning rows. EllipsePixels and Polygon find, for each pixel row, the
 * spans inside the shape and hand them to RowBuilder, which joins touching spans of that row into
 * rectangles and makes one QRegion from them. Rectangles and differences go straight to QRegion,
 * and SetWindowRgn applies a region to a widget as its mask.
 */
#include "Region.h"

#include <QWidget>

#include <algorithm>
#include <cmath>
#include <vector>

namespace host::gdi {

namespace {

// Adds the span [x0, x1) of row y to a list of rectangles, merging it with
// the span of the row above when they match.
class RowBuilder
{
public:
    void Add(int y, int x0, int x1)
    {
        if (x1 <= x0)
            return;
        // A span that starts no later than one past the last rectangle of the same row extends it:
        // [2, 5) then [5, 8) on one row become one rectangle over x 2..7.
        if (!m_rects.empty() && m_rects.back().y() == y && m_rects.back().right() + 1 >= x0) {
            m_rects.back().setRight(std::max(m_rects.back().right(), x1 - 1));
            return;
        }
        m_rects.push_back(QRect(x0, y, x1 - x0, 1));
    }
    QRegion Take()
    {
        QRegion region;
        // Rows arrive top to bottom and spans left to right, so the list is already in band order
        // for setRects.
        region.setRects(m_rects.data(), static_cast<int>(m_rects.size()));
        return region;
    }

private:
    std::vector<QRect> m_rects;
};

} // namespace

Region Region::Rect(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    return Region(QRegion(left, top, right - left, bottom - top));
}

QRegion EllipsePixels(int left, int top, int right, int bottom)
{
    if (right < left)
        std::swap(left, right);
    if (bottom < top)
        std::swap(top, bottom);
    const double a = (right - left) / 2.0;
    const double b = (bottom - top) / 2.0;
    // A box with no width or no height has no ellipse and so no pixels.
    if (a <= 0 || b <= 0)
        return QRegion();
    const double cx = left + a;
    const double cy = top + b;
    RowBuilder rows;
    for (int y = top; y < bottom; ++y) {
        // dy is the row centre's offset from the ellipse centre in units of b; rows whose centre
        // falls outside the ellipse are skipped.
        const double dy = (y + 0.5 - cy) / b;
        const double rest = 1.0 - dy * dy;
        if (rest < 0)
            continue;
        const double half = a * std::sqrt(rest);
        // Pixel centres x + 0.5 within [cx - half, cx + half].
        const int x0 = static_cast<int>(std::ceil(cx - half - 0.5));
        const int x1 = static_cast<int>(std::floor(cx + half - 0.5)) + 1;
        rows.Add(y, std::max(x0, left), std::min(x1, right));
    }
    return rows.Take();
}

Region Region::Ellipse(int left, int top, int right, int bottom)
{
    // A box without width or height (or turned inside out, as the inner
    // ellipse of a tiny oval gives) holds no pixel.
    if (right <= left || bottom <= top)
        return Region();
    // EllipsePixels treats its right and bottom as exclusive, so this passes right - 1 and bottom
    // - 1.
    return Region(EllipsePixels(left, top, right - 1, bottom - 1));
}

Region Region::Polygon(std::span<const POINT> points, int fillMode)
{
    if (points.size() < 3)
        return Region();
    int minY = points[0].y;
    int maxY = points[0].y;
    for (const POINT &p : points) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    struct Crossing
    {
        double x;
        int dir;
    };
    std::vector<Crossing> crossings;
    RowBuilder rows;
    // Each row is sampled at the point y itself, and an edge counts for rows from its top y up to
    // but not including its bottom y. This way a vertex shared by two edges is crossed once, and
    // horizontal edges never count.
    for (int y = minY; y < maxY; ++y) {
        crossings.clear();
        for (std::size_t i = 0; i < points.size(); ++i) {
            const POINT &p = points[i];
            const POINT &q = points[(i + 1) % points.size()];
            if (p.y == q.y)
                continue;
            const bool down = q.y > p.y;
            const POINT &top = down ? p : q;
            const POINT &bottom = down ? q : p;
            if (y < top.y || y >= bottom.y)
                continue;
            const double x =
                top.x + static_cast<double>(bottom.x - top.x) * (y - top.y) / (bottom.y - top.y);
            crossings.push_back({x, down ? 1 : -1});
        }
        std::sort(crossings.begin(), crossings.end(),
                  [](const Crossing &l, const Crossing &r) { return l.x < r.x; });
        int winding = 0;
        for (std::size_t i = 0; i + 1 < crossings.size(); ++i) {
            // In ALTERNATE mode every crossing adds 1 and an odd count is inside; in WINDING mode
            // edges going down add 1, edges going up subtract 1, and any nonzero sum is inside.
            winding += fillMode == WINDING ? crossings[i].dir : 1;
            const bool inside = fillMode == WINDING ? winding != 0 : (winding % 2) != 0;
            if (inside) {
                // Taking the ceiling of both crossings makes each span [x0, x1) hold exactly the
                // points x with left crossing <= x < right crossing.
                const int x0 = static_cast<int>(std::ceil(crossings[i].x));
                const int x1 = static_cast<int>(std::ceil(crossings[i + 1].x));
                rows.Add(y, x0, x1);
            }
        }
    }
    return Region(rows.Take());
}

Region Region::Difference(const Region &a, const Region &b)
{
    return Region(a.m_region.subtracted(b.m_region));
}

void SetWindowRgn(QWidget &widget, const Region &region)
{
    // update() repaints the widget under its new mask.
    widget.setMask(region.ToQRegion());
    widget.update();
}

} // namespace host::gdi
