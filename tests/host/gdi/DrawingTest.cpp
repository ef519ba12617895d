// The drawing layer's pixel rules, checked on small bitmaps.
#include "host/gdi/AnsiText.h"
#include "host/gdi/DeviceContext.h"
#include "host/gdi/Pictures.h"
#include "host/gdi/TextLayout.h"

#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

using namespace host::gdi;

namespace {

constexpr COLORREF kPaper = RGB(10, 20, 30);
constexpr COLORREF kInk = RGB(200, 100, 50);

// Leaves the whole w x h bitmap in `fill`: with a pen, Rectangle(0, 0, w, h) covers columns 0 to w
// - 1 and rows 0 to h - 1, as the rectangle test below shows. The fill's brush and pen stay
// selected, so each test selects its own before drawing.
DeviceContext makeDc(int w, int h, COLORREF fill = kPaper)
{
    DeviceContext dc;
    // The bitmap is selected first so that the Rectangle call has pixels to paint.
    dc.SelectBitmap(CreateCompatibleBitmap(w, h));
    dc.SelectBrush(CreateSolidBrush(fill));
    dc.SelectPen(CreatePen(PS_SOLID, 1, fill));
    dc.Rectangle(0, 0, w, h);
    return dc;
}

// The pixels of the image that have colour `c`, as (x, y) pairs.
std::vector<POINT> pixelsOf(const DeviceContext &dc, COLORREF c)
{
    std::vector<POINT> out;
    for (int y = 0; y < dc.Image().height(); ++y)
        for (int x = 0; x < dc.Image().width(); ++x)
            if (dc.GetPixel(x, y) == c)
                out.push_back({x, y});
    return out;
}

// QRect's right() and bottom() are inclusive, hence the <= bounds: QRect(0, 0, 5, 5) scans x and y
// from 0 to 4.
std::vector<POINT> pixelsOf(const Region &region, QRect area)
{
    std::vector<POINT> out;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (region.Contains(x, y))
                out.push_back({x, y});
    return out;
}

} // namespace

// LineTo from (1, 1) to (5, 1) paints x = 1..4 only; the current position ends on the unpainted
// point.
TEST(DrawingLines, LineAndPolylineLeaveTheirLastPointUnpainted)
{
    DeviceContext dc = makeDc(8, 8);
    dc.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    dc.MoveTo(1, 1);
    dc.LineTo(5, 1);
    EXPECT_EQ(pixelsOf(dc, kInk), (std::vector<POINT>{{1, 1}, {2, 1}, {3, 1}, {4, 1}}));

    DeviceContext poly = makeDc(8, 8);
    poly.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    const std::array<POINT, 3> points{{{1, 1}, {3, 1}, {3, 4}}};
    poly.Polyline(points);
    // The shared corner is painted (by the second segment), only (3, 4) is not.
    EXPECT_EQ(pixelsOf(poly, kInk), (std::vector<POINT>{{1, 1}, {2, 1}, {3, 1}, {3, 2}, {3, 3}}));
}

// The line runs from x = -1 to x = 6 over a 4-pixel row; only columns 0 to 3 are expected, with no
// wrap or fault at either end.
TEST(DrawingLines, LinesLeavingTheBitmapAreClipped)
{
    DeviceContext dc = makeDc(4, 4);
    dc.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    dc.MoveTo(-1, 2);
    dc.LineTo(6, 2);
    EXPECT_EQ(pixelsOf(dc, kInk), (std::vector<POINT>{{0, 2}, {1, 2}, {2, 2}, {3, 2}}));
}

// Each case names a level or upright line, or a single point, so one of the step signs below is 0
// and the walk stays on one row or column.
TEST(DrawingLines, LevelAndUprightLinesCoverThePenSquareAtEachPoint)
{
    struct Case
    {
        POINT from;
        POINT to;
        int width;
    };
    const Case cases[] = {
        {{2, 5}, {8, 5}, 1},   {{8, 5}, {2, 5}, 1}, {{4, 1}, {4, 9}, 1}, {{4, 9}, {4, 1}, 1},
        {{2, 5}, {8, 5}, 3},   {{8, 5}, {2, 5}, 3}, {{4, 1}, {4, 9}, 2}, {{4, 9}, {4, 1}, 4},
        {{-3, 0}, {20, 0}, 3}, {{5, 5}, {5, 5}, 3},
    };
    for (const Case &c : cases) {
        DeviceContext dc = makeDc(12, 12);
        dc.SelectPen(CreatePen(PS_SOLID, c.width, kInk));
        dc.MoveTo(c.from.x, c.from.y);
        dc.LineTo(c.to.x, c.to.y);
        // Every point from the first up to (not including) the last gets the
        // pen's square, its centre pixel (width - 1) / 2 in from the top left.
        QRegion want;
        // Unit step towards `to` on each axis: -1, 0 or 1.
        const int sx = c.to.x > c.from.x ? 1 : c.to.x < c.from.x ? -1 : 0;
        const int sy = c.to.y > c.from.y ? 1 : c.to.y < c.from.y ? -1 : 0;
        // Offset of the pen square's top left from the point. Unary minus binds before the
        // division, which truncates: width 1 gives 0, width 2 gives 0, width 3 gives -1 (square
        // p-1..p+1), width 4 gives -1 (square p-1..p+2).
        const int from = -(c.width - 1) / 2;
        // Stops before reaching `to`, so the last point gets no square; for the case (5, 5)-(5, 5)
        // the loop runs zero times and no pixel may be inked.
        for (POINT p = c.from; p.x != c.to.x || p.y != c.to.y; p = {p.x + sx, p.y + sy})
            want += QRect(p.x + from, p.y + from, c.width, c.width);
        // Squares that stick out are cut to the 12 x 12 bitmap: the width-3 line along y = 0 keeps
        // only rows 0 and 1.
        want &= QRect(0, 0, 12, 12);
        // Checks every pixel both ways, ink where expected and none elsewhere; ASSERT stops at the
        // first mismatch, and the message names the case.
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 12; ++x)
                ASSERT_EQ(dc.GetPixel(x, y) == kInk, want.contains(QPoint(x, y)))
                    << "(" << c.from.x << "," << c.from.y << ")-(" << c.to.x << "," << c.to.y
                    << ") width " << c.width << " at " << x << "," << y;
    }
}

// Rectangle(1, 1, 6, 5) with a pen covers x 1..5 and y 1..4: the one-pixel ring is in the pen's
// colour, the rest in the brush's.
TEST(DrawingFills, RectangleFillsInsideAndOutlinesWithThePen)
{
    DeviceContext dc = makeDc(8, 6);
    dc.SelectBrush(CreateSolidBrush(kInk));
    dc.SelectPen(CreatePen(PS_SOLID, 1, RGB(1, 2, 3)));
    dc.Rectangle(1, 1, 6, 5);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 8; ++x) {
            const bool inBox = x >= 1 && x <= 5 && y >= 1 && y <= 4;
            const bool edge = inBox && (x == 1 || x == 5 || y == 1 || y == 4);
            const COLORREF want = !inBox ? kPaper : edge ? RGB(1, 2, 3) : kInk;
            EXPECT_EQ(dc.GetPixel(x, y), want) << x << "," << y;
        }
    }

    // Without a pen the box loses its right column and bottom row.
    DeviceContext bare = makeDc(8, 6);
    bare.SelectBrush(CreateSolidBrush(kInk));
    // A PS_NULL pen: the brush alone fills x 1..4 and y 1..3.
    bare.SelectPen(CreatePen(PS_NULL, 1, 0));
    bare.Rectangle(1, 1, 6, 5);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(bare.GetPixel(x, y), x >= 1 && x <= 4 && y >= 1 && y <= 3 ? kInk : kPaper)
                << x << "," << y;
}

// A pen of width w paints the outermost w rings of the box, inside its bounds; the rest takes the
// brush.
TEST(DrawingFills, WidePenOutlinesRingInsideRing)
{
    struct Case
    {
        RECT box;
        int width;
    };
    // A box one pixel high (as rows of shading are drawn), one pixel wide,
    // and boxes with outlines of two and three pixels.
    const Case cases[] = {
        {{1, 2, 7, 3}, 1}, {{3, 1, 4, 6}, 1}, {{1, 1, 7, 6}, 2}, {{0, 0, 8, 7}, 3}};
    for (const Case &c : cases) {
        DeviceContext dc = makeDc(8, 7);
        dc.SelectBrush(CreateSolidBrush(kInk));
        dc.SelectPen(CreatePen(PS_SOLID, c.width, RGB(1, 2, 3)));
        dc.Rectangle(c.box.left, c.box.top, c.box.right, c.box.bottom);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 8; ++x) {
                const bool inBox =
                    x >= c.box.left && x < c.box.right && y >= c.box.top && y < c.box.bottom;
                // Distance to the nearest edge of the box. For width 3 on box (0, 0, 8, 7), pixel
                // (2, 3) has depth min(2, 5, 3, 3) = 2 < 3 and takes the pen, while (3, 3) has
                // depth 3 and takes the brush. In a one-pixel-high box every depth is 0, so all of
                // it is pen.
                const int depth = std::min(
                    {x - c.box.left, c.box.right - 1 - x, y - c.box.top, c.box.bottom - 1 - y});
                const COLORREF want = !inBox ? kPaper : depth < c.width ? RGB(1, 2, 3) : kInk;
                EXPECT_EQ(dc.GetPixel(x, y), want) << c.width << ": " << x << "," << y;
            }
        }
    }
}

// The clip covers x 2..3 and y 2..3, so a rectangle over the whole bitmap inks just those 4
// pixels.
TEST(DrawingFills, ClipRegionLimitsEveryOperation)
{
    DeviceContext dc = makeDc(6, 6);
    const Region clip = Region::Rect(2, 2, 4, 4);
    dc.SelectClipRgn(&clip);
    dc.SelectBrush(CreateSolidBrush(kInk));
    dc.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    dc.Rectangle(0, 0, 6, 6);
    EXPECT_EQ(pixelsOf(dc, kInk).size(), 4u);
    // The clip limits reads too: a pixel outside it reads as CLR_INVALID, not as paper.
    EXPECT_EQ(dc.GetPixel(0, 0), CLR_INVALID); // outside the clip
    dc.SelectClipRgn(nullptr);
    EXPECT_EQ(dc.GetPixel(0, 0), kPaper);
}

// The arc should ink exactly the boundary of Region::Ellipse(0, 0, W + 1, H + 1), the ellipse that
// touches all four edges of W x H.
TEST(DrawingFills, ArcDrawsTheOutlineOfTheEllipseRegion)
{
    DeviceContext dc = makeDc(12, 8);
    dc.SelectPen(CreatePen(PS_SOLID, 1, kInk));
    dc.Arc(0, 0, 12, 8);
    const Region disc = Region::Ellipse(0, 0, 13, 9);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 12; ++x) {
            const bool inside = disc.Contains(x, y);
            // A boundary pixel lies inside the disc and has at least one of its four neighbours
            // outside it.
            const bool boundary = inside && (!disc.Contains(x - 1, y) || !disc.Contains(x + 1, y) ||
                                             !disc.Contains(x, y - 1) || !disc.Contains(x, y + 1));
            EXPECT_EQ(dc.GetPixel(x, y) == kInk, boundary) << x << "," << y;
        }
    }
}

TEST(DrawingFills, FocusRectInvertsDotsAndTwiceRestores)
{
    DeviceContext dc = makeDc(9, 7);
    // A copy is taken so that the later comparison is against pixels that the drawing cannot
    // change.
    const QImage before = dc.Image().copy();
    dc.DrawFocusRect({1, 1, 8, 6});
    // Inversion flips each channel of kPaper (10, 20, 30); dots alternate along the edge, so (1,
    // 1) and (3, 1) are flipped and (2, 1) is not.
    const COLORREF inverted = RGB(255 - 10, 255 - 20, 255 - 30);
    EXPECT_EQ(dc.GetPixel(1, 1), inverted);
    EXPECT_EQ(dc.GetPixel(2, 1), kPaper);
    EXPECT_EQ(dc.GetPixel(3, 1), inverted);
    EXPECT_EQ(dc.GetPixel(4, 4), kPaper); // inside untouched
    // Inverting the same dots a second time restores every pixel exactly.
    dc.DrawFocusRect({1, 1, 8, 6});
    EXPECT_EQ(dc.Image(), before);
}

TEST(DrawingRegions, RectangleEllipseAndTheirPixels)
{
    // A rectangle region excludes its right column and bottom row: (1, 1, 3, 2) holds only (1, 1)
    // and (2, 1).
    EXPECT_EQ(pixelsOf(Region::Rect(1, 1, 3, 2), QRect(0, 0, 5, 5)),
              (std::vector<POINT>{{1, 1}, {2, 1}}));
    // The ellipse of (0, 0, W + 1, H + 1) touches all four edges of W x H.
    const Region oval = Region::Ellipse(0, 0, 90, 26);
    // QRect(0, 0, 89, 25) is 89 wide and 25 high, the pixels x 0..88 and y 0..24, one less than
    // the box's right and bottom.
    EXPECT_EQ(oval.Bounds(), QRect(0, 0, 89, 25));
    // Top centre and left middle touch the edges; the corner (0, 0) lies outside the curve.
    EXPECT_TRUE(oval.Contains(44, 0));
    EXPECT_TRUE(oval.Contains(0, 12));
    EXPECT_FALSE(oval.Contains(0, 0));
}

TEST(DrawingRegions, EllipseWithoutWidthOrHeightIsEmpty)
{
    // The inner ellipse (2, 2, W - 1, H - 1) of a 2-pixel oval turns inside
    // out; it must not become the ellipse of the swapped box.
    const std::array<std::array<int, 4>, 4> boxes{
        {{2, 2, 1, 1}, {2, 2, 1, 8}, {0, 0, 5, 0}, {3, 0, 3, 9}}};
    // Covers a box turned inside out on both axes, one turned on x alone, one with zero height and
    // one with zero width.
    for (const auto &[l, t, r, b] : boxes)
        EXPECT_TRUE(Region::Ellipse(l, t, r, b).IsEmpty())
            << l << ", " << t << ", " << r << ", " << b;
}

TEST(DrawingRegions, WindingPolygonFillsOverlapsThatAlternateLeavesOut)
{
    // A figure that runs twice round the same square: winding covers it,
    // alternate leaves it empty.
    const std::array<POINT, 8> twice{
        {{0, 0}, {4, 0}, {4, 4}, {0, 4}, {0, 0}, {4, 0}, {4, 4}, {0, 4}}};
    // Each point of the square is circled twice: winding number 2 fills it, an even crossing count
    // leaves it out. The 16 pixels are x and y 0..3, since the right and bottom edges are
    // excluded.
    EXPECT_EQ(pixelsOf(Region::Polygon(twice, WINDING), QRect(0, 0, 6, 6)).size(), 16u);
    EXPECT_TRUE(Region::Polygon(twice, ALTERNATE).IsEmpty());

    // Left and top edges belong to the polygon, right and bottom ones do not.
    const std::array<POINT, 3> triangle{{{0, 0}, {2, 0}, {0, 2}}};
    // Only (0, 0), (1, 0) and (0, 1) fall inside; (1, 1) lies on the hypotenuse, which is a right
    // or bottom edge.
    EXPECT_EQ(pixelsOf(Region::Polygon(triangle, WINDING), QRect(0, 0, 4, 4)),
              (std::vector<POINT>{{0, 0}, {1, 0}, {0, 1}}));
}

TEST(DrawingRegions, DifferenceRemovesThePiece)
{
    // A 3 x 2 block minus its top middle pixel leaves 5 pixels, listed row by row.
    const Region d = Region::Difference(Region::Rect(0, 0, 3, 2), Region::Rect(1, 0, 2, 1));
    EXPECT_EQ(pixelsOf(d, QRect(0, 0, 4, 3)),
              (std::vector<POINT>{{0, 0}, {2, 0}, {0, 1}, {1, 1}, {2, 1}}));
}

TEST(DrawingRegions, WindowRegionBecomesTheWidgetMask)
{
    QWidget widget;
    widget.resize(10, 6);
    // The region is one pixel wider and taller than the 10 x 6 widget, with its top left pixel cut
    // out; the mask still reaches (9, 5), the widget's last pixel.
    SetWindowRgn(widget, Region::Difference(Region::Rect(0, 0, 11, 7), Region::Rect(0, 0, 1, 1)));
    EXPECT_FALSE(widget.mask().contains(QPoint(0, 0)));
    EXPECT_TRUE(widget.mask().contains(QPoint(1, 0)));
    EXPECT_TRUE(widget.mask().contains(QPoint(9, 5)));
}

// One raster-operation case: the destination, source and brush colours, and the expected result;
// `name` becomes the test's name.
struct RopCase
{
    const char *name;
    std::uint32_t rop;
    COLORREF dest;
    COLORREF source;
    COLORREF brush;
    COLORREF want;
};

// Empty fixture, there only so that the cases below can be run as parameters.
class RasterOps : public ::testing::TestWithParam<RopCase>
{
};

TEST_P(RasterOps, ApplyBitByBit)
{
    const RopCase &c = GetParam();
    // Both 2 x 2 contexts are filled with plain colours; the brush goes on the destination, the
    // context that BitBlt draws on.
    DeviceContext source = makeDc(2, 2, c.source);
    DeviceContext dest = makeDc(2, 2, c.dest);
    dest.SelectBrush(CreateSolidBrush(c.brush));
    dest.BitBlt(0, 0, 2, 2, source, 0, 0, c.rop);
    // Every pixel is filled alike, so one pixel stands for all.
    EXPECT_EQ(dest.GetPixel(1, 1), c.want);
}

// Worked bitwise: SrcAnd gives F0F00F & FF0F0F = F0000F; DSna gives FFF0F0 & ~F000FF = 0FF000; in
// the brush case the source byte FF takes dest AA, 00 takes brush 55, and F0 takes dest's high
// nibble and brush's low one, giving A5.
INSTANTIATE_TEST_SUITE_P(
    Drawing, RasterOps,
    ::testing::Values(RopCase{"SrcCopy", SRCCOPY, 0x00F0F0F0, 0x00123456, 0, 0x00123456},
                      RopCase{"SrcAnd", SRCAND, 0x00F0F00F, 0x00FF0F0F, 0, 0x00F0000F},
                      RopCase{"SrcPaint", SRCPAINT, 0x00F0000F, 0x000F0F00, 0, 0x00FF0F0F},
                      RopCase{"DestAndNotSource", DSna, 0x00FFF0F0, 0x00F000FF, 0, 0x000FF000},
                      // Brush bits where the source bit is 0, destination bits where it is 1.
                      RopCase{"BrushWhereSourceIsZero", PSDPxax, 0x00AAAAAA, 0x00FF00F0, 0x00555555,
                              0x00AA55A5},
                      RopCase{"Whiteness", WHITENESS, 0x00123456, 0, 0, 0x00FFFFFF}),
    [](const ::testing::TestParamInfo<RopCase> &info) { return std::string(info.param.name); });

// A colour-to-mono blit turns pixels equal to the source's background colour into white and the
// rest into black; a mono-to-colour blit maps them back through the text and background colours.
TEST(DrawingBlits, MaskAgainstKeyColourAndBackToColour)
{
    const COLORREF key = RGB(255, 0, 255);
    DeviceContext work = makeDc(3, 1, kInk);
    work.SetPixel(1, 0, key);
    // The key colour is set as the source's background; this selects which pixels become white in
    // the mask.
    work.SetBkColor(key);
    DeviceContext mask;
    // A fresh bitmap from CreateBitmap serves as the mask here.
    mask.SelectBitmap(CreateBitmap(3, 1));
    mask.BitBlt(0, 0, 3, 1, work, 0, 0, SRCCOPY);
    EXPECT_EQ(mask.GetPixel(0, 0), RGB(0, 0, 0));
    EXPECT_EQ(mask.GetPixel(1, 0), RGB(255, 255, 255)); // key pixel
    // Mono onto colour: 0 takes the text colour, 1 the background colour.
    DeviceContext target = makeDc(3, 1);
    target.SetTextColor(RGB(1, 1, 1));
    target.SetBkColor(RGB(254, 254, 254));
    target.BitBlt(0, 0, 3, 1, mask, 0, 0, SRCCOPY);
    EXPECT_EQ(target.GetPixel(0, 0), RGB(1, 1, 1));
    EXPECT_EQ(target.GetPixel(1, 0), RGB(254, 254, 254));
}

// Stretching 2 x 1 to 4 x 2 gives each source pixel a 2 x 2 block: (1, 1) comes from source x 0
// and (2, 0) from source x 1.
TEST(DrawingBlits, StretchScalesNearestAndPatBltWhitens)
{
    DeviceContext source = makeDc(2, 1, kInk);
    source.SetPixel(1, 0, RGB(1, 2, 3));
    DeviceContext dest = makeDc(4, 2);
    dest.StretchBlt(0, 0, 4, 2, source, 0, 0, 2, 1, SRCCOPY);
    EXPECT_EQ(dest.GetPixel(1, 1), kInk);
    EXPECT_EQ(dest.GetPixel(2, 0), RGB(1, 2, 3));
    // PatBlt whitens only its one-pixel area; (3, 0) keeps the stretched colour.
    dest.PatBlt(3, 1, 1, 1, WHITENESS);
    EXPECT_EQ(dest.GetPixel(3, 1), RGB(255, 255, 255));
    EXPECT_EQ(dest.GetPixel(3, 0), RGB(1, 2, 3));
}

// DT_CALCRECT only measures and writes the extent into `measured`; the later draw must keep all
// its ink inside it, allowing one pixel of overhang on the left.
TEST(DrawingText, MeasureMatchesTheDrawnExtent)
{
    LOGFONTA lf{};
    lf.lfHeight = -12;
    CopyFaceName(QStringLiteral("DejaVu Sans"), lf.lfFaceName, LF_FACESIZE);
    const QString texts[] = {QStringLiteral("Start"), QStringLiteral("one two three four"),
                             QStringLiteral("a\r\nbb"), QStringLiteral("&Open")};
    for (const QString &text : texts) {
        DeviceContext dc = makeDc(80, 60);
        dc.SelectFont(CreateFontIndirectA(lf));
        dc.SetBkMode(TRANSPARENT);
        dc.SetTextColor(kInk);
        RECT measured{5, 5, 45, 60};
        dc.DrawText(text, measured, DT_CALCRECT | DT_WORDBREAK);
        // The draw gets its own rectangle, so the measured one stays as DT_CALCRECT left it.
        RECT box{5, 5, 45, 60};
        dc.DrawText(text, box, DT_LEFT | DT_WORDBREAK | DT_NOCLIP);
        const std::vector<POINT> ink = pixelsOf(dc, kInk);
        ASSERT_FALSE(ink.empty()) << text.toStdString();
        for (const POINT &p : ink) {
            EXPECT_GE(p.x, measured.left - 1) << text.toStdString();
            EXPECT_LE(p.x, measured.right) << text.toStdString();
            EXPECT_GE(p.y, measured.top) << text.toStdString();
            EXPECT_LT(p.y, measured.bottom) << text.toStdString();
        }
    }
}

// The text a context draws again and again (a control's caption on every
// paint) is the painter's own text each time: in another colour, elsewhere,
// clipped otherwise, in another font or on another bitmap.
TEST(DrawingText, TextDrawnAgainIsWhatThePainterDraws)
{
    LOGFONTA small{};
    small.lfHeight = -12;
    CopyFaceName(QStringLiteral("DejaVu Sans"), small.lfFaceName, LF_FACESIZE);
    LOGFONTA large = small;
    large.lfHeight = -17;
    large.lfWeight = FW_BOLD;
    const Font smallFont = CreateFontIndirectA(small);
    const Font largeFont = CreateFontIndirectA(large);

    // One drawing step: font, bitmap size, text, layout box, text colour, optional clip and
    // DrawText format flags.
    struct Step
    {
        const Font *font;
        QSize bitmap;
        QString text;
        RECT box;
        COLORREF colour;
        std::optional<Region> clip;
        unsigned format;
    };
    // Mixes Latin and Chinese, so both scripts pass through the same drawing path.
    const QString caption = QStringLiteral("Start 开启");
    const Step steps[] = {
        {&smallFont, {60, 24}, caption, {0, 0, 60, 24}, kInk, {}, DT_CENTER},
        {&smallFont, {60, 24}, caption, {0, 0, 60, 24}, RGB(0, 255, 0), {}, DT_CENTER},
        {&smallFont, {60, 24}, caption, {1, 2, 61, 26}, kInk, {}, DT_CENTER},
        // The box cuts the text unless told not to; so does the clip.
        {&smallFont, {60, 24}, caption, {10, 4, 40, 12}, kInk, {}, DT_LEFT},
        {&smallFont, {60, 24}, caption, {10, 4, 40, 12}, kInk, {}, DT_LEFT | DT_NOCLIP},
        {&smallFont,
         {60, 24},
         caption,
         {0, 0, 60, 24},
         kInk,
         Region::Ellipse(0, 0, 61, 25),
         DT_CENTER},
        {&smallFont,
         {60, 24},
         caption,
         {0, 0, 60, 24},
         kInk,
         Region::Rect(20, 0, 40, 24),
         DT_CENTER},
        {&largeFont, {60, 24}, caption, {0, 0, 60, 24}, kInk, {}, DT_CENTER},
        {&largeFont, {60, 24}, QStringLiteral("Stop"), {0, 0, 60, 24}, kInk, {}, DT_CENTER},
        {&largeFont, {70, 30}, QStringLiteral("Stop"), {0, 0, 60, 24}, kInk, {}, DT_CENTER},
        {&smallFont,
         {70, 30},
         QStringLiteral("one two three"),
         {0, 0, 50, 30},
         kInk,
         {},
         DT_RIGHT | DT_WORDBREAK},
    };
    // A single context serves every step and round, so whatever a draw leaves in it is carried
    // into the next draw.
    DeviceContext dc;
    dc.SetBkMode(TRANSPARENT);
    for (std::size_t i = 0; i < std::size(steps); ++i) {
        const Step &step = steps[i];
        // Drawn twice on one context: the second draw finds the first's work.
        for (int round = 0; round < 2; ++round) {
            // A fresh bitmap for every round; only the context itself carries over.
            dc.SelectBitmap(CreateCompatibleBitmap(step.bitmap.width(), step.bitmap.height()));
            // The clip is cleared before the fill so that the whole bitmap gets paper even when
            // the previous step left a clip.
            dc.SelectClipRgn(nullptr);
            dc.SelectBrush(CreateSolidBrush(kPaper));
            dc.SelectPen(CreatePen(PS_NULL, 1, 0));
            // With a PS_NULL pen the rectangle loses its right column and bottom row, so it is
            // made one pixel larger to cover the bitmap.
            dc.Rectangle(0, 0, step.bitmap.width() + 1, step.bitmap.height() + 1);
            dc.SelectFont(*step.font);
            dc.SelectClipRgn(step.clip ? &*step.clip : nullptr);
            dc.SetTextColor(step.colour);
            RECT box = step.box;
            dc.DrawText(step.text, box, step.format);

            // The expected image is painted with QPainter directly, from the same layout and with
            // the same clip.
            QImage want(step.bitmap, QImage::Format_RGB32);
            want.fill(ToQColor(kPaper));
            QPainter painter(&want);
            // The drawable area is the bitmap, cut by the clip region and, unless DT_NOCLIP is
            // set, by the box.
            QRegion area(want.rect());
            if (step.clip)
                area &= step.clip->ToQRegion();
            if (!(step.format & DT_NOCLIP))
                area &= step.box.ToQRect();
            painter.setClipRegion(area);
            painter.setFont(step.font->ToQFont());
            painter.setPen(ToQColor(step.colour));
            const TextBlock block = LayoutText(*step.font, step.text, step.box.Width(),
                                               (step.format & DT_WORDBREAK) != 0);
            int y = step.box.top;
            for (const TextLine &line : block.lines) {
                const int x = (step.format & DT_CENTER)
                                  ? step.box.left + (step.box.Width() - line.width) / 2
                              : (step.format & DT_RIGHT) ? step.box.right - line.width
                                                         : step.box.left;
                // Lines are placed from the top of the box, each at its top plus the ascent, then
                // step down by lineHeight.
                painter.drawText(QPoint(x, y + block.ascent), line.text);
                y += block.lineHeight;
            }
            painter.end();
            // A pixel-for-pixel comparison; the message names the failing step and round.
            ASSERT_EQ(dc.Image(), want) << "step " << i << ", round " << round;
        }
    }
}

TEST(DrawingText, LinesBreakAtCrLfAndSpacesAndAmpersandsAreMarks)
{
    LOGFONTA lf{};
    lf.lfHeight = -12;
    CopyFaceName(QStringLiteral("DejaVu Sans"), lf.lfFaceName, LF_FACESIZE);
    const Font font = CreateFontIndirectA(lf);
    EXPECT_EQ(LayoutText(font, QStringLiteral("a\r\nb"), 100, true).lines.size(), 2u);
    // A width of 1 fits no word, so each space breaks a line, and the space goes into neither
    // line.
    const TextBlock wrapped = LayoutText(font, QStringLiteral("alpha beta"), 1, true);
    ASSERT_EQ(wrapped.lines.size(), 2u);
    EXPECT_EQ(wrapped.lines[1].text, QStringLiteral("beta"));
    // "&&" becomes a literal &, and a lone & is dropped and marks the next character: in "R&D Go"
    // that is G, at index 4.
    const TextBlock marked = LayoutText(font, QStringLiteral("R&&D &Go"), 100, true);
    ASSERT_EQ(marked.lines.size(), 1u);
    EXPECT_EQ(marked.lines[0].text, QStringLiteral("R&D Go"));
    EXPECT_EQ(marked.lines[0].underline, 4);

    // Chinese text breaks between its characters; Latin words stay whole.
    const QString chinese = QStringLiteral("开启监控");
    // The width of the first two characters holds exactly two per line, so four characters make
    // two lines.
    const TextBlock twoByTwo = LayoutText(font, chinese, font.Advance(chinese.left(2)), true);
    ASSERT_EQ(twoByTwo.lines.size(), 2u);
    EXPECT_EQ(twoByTwo.lines[0].text, chinese.left(2));
    EXPECT_EQ(twoByTwo.lines[1].text, chinese.mid(2));
    const QString mixed = QStringLiteral("USB开启");
    // The width of "US" is too narrow for "USB", yet the word stays whole on the first line; the
    // two Chinese characters take the other two lines.
    const TextBlock split = LayoutText(font, mixed, font.Advance(QStringLiteral("US")), true);
    ASSERT_EQ(split.lines.size(), 3u);
    EXPECT_EQ(split.lines[0].text, QStringLiteral("USB"));
}

TEST(DrawingText, FaceNameIsCutToItsFieldInTheCodePage)
{
    char field[LF_FACESIZE];
    // 16 two-byte characters need 32 bytes: 15 fit before the NUL.
    CopyFaceName(QString(16, QChar(0x5B8B)), field, LF_FACESIZE);
    // Each character takes 2 bytes, so 15 of them fill 30 bytes and the NUL takes the last of the
    // 32.
    EXPECT_EQ(std::strlen(field), 30u);
    EXPECT_EQ(FromAnsi(QByteArray(field)), QString(15, QChar(0x5B8B)));
    EXPECT_EQ(ToAnsi(QStringLiteral("宋体")).size(), 4);
}

TEST(DrawingPictures, IconDrawsOnlyItsOpaquePixelsAndReportsItsMask)
{
    // A 2 x 2 image, transparent but for (1, 0), which is in kInk's colour.
    QImage image(2, 2, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    image.setPixel(1, 0, qRgb(200, 100, 50));
    const Icon icon(image);

    DeviceContext dc = makeDc(4, 4);
    // Drawn at (1, 1), the opaque pixel lands on (2, 1); the transparent ones leave the paper as
    // it was.
    DrawIconEx(dc, 1, 1, icon);
    EXPECT_EQ(dc.GetPixel(2, 1), kInk);
    EXPECT_EQ(dc.GetPixel(1, 1), kPaper);

    const ICONINFO info = GetIconInfo(icon);
    EXPECT_TRUE(info.mask.IsMonochrome());
    // The mask is white where the icon is transparent and black where it is opaque; the colour
    // image is black under transparent pixels.
    EXPECT_EQ(QColor(info.mask.Image().pixel(0, 0)), QColor(Qt::white));
    EXPECT_EQ(QColor(info.mask.Image().pixel(1, 0)), QColor(Qt::black));
    EXPECT_EQ(info.color.Image().pixel(0, 0), qRgb(0, 0, 0));

    EXPECT_EQ(CopyImage(icon, 8, 6).Width(), 8);
    const Bitmap scaled = CopyImage(Bitmap::FromImage(image), 4, 4);
    EXPECT_EQ(GetObject(scaled).bmWidth, 4);
    EXPECT_EQ(GetObject(scaled).bmBitsPixel, 32);
    // A default Bitmap reports no bits.
    EXPECT_FALSE(GetObject(Bitmap()).hasBits);
    // A negative size cannot be made; 0 keeps the extent.
    EXPECT_TRUE(CopyImage(icon, -1, 6).IsNull());
    EXPECT_TRUE(CopyImage(Bitmap::FromImage(image), 4, -2).IsNull());
    // Width 0 keeps the image's own width of 2.
    EXPECT_EQ(CopyImage(Bitmap::FromImage(image), 0, 3).Width(), 2);
}
