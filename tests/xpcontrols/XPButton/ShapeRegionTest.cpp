// The window region of each shape, checked pixel by pixel on the widget's
// mask, with the body edges and the oval paint clips.
#include "XPButtonFixture.h"

#include <functional>
#include <set>

using namespace xpbutton_test;
using namespace xpcontrols;

namespace {

using Inside = std::function<bool(int x, int y)>;

// Every pixel of the control against the expected shape.
void expectMask(const QWidget &widget, const Inside &inside)
{
    // The widget's mask is its window region, so each pixel of the control is checked against the
    // expected shape, not just its bounds.
    const QRegion mask = widget.mask();
    int wrong = 0;
    for (int y = 0; y < widget.height(); ++y) {
        for (int x = 0; x < widget.width(); ++x) {
            // Only the first five wrong pixels are reported, so a wholly wrong shape gives a few
            // readable failures. The increment runs only on a mismatch because && short-circuits.
            if (mask.contains(QPoint(x, y)) != inside(x, y) && ++wrong <= 5)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") "
                              << (inside(x, y) ? "missing" : "unexpected");
        }
    }
    // The count also catches the mismatches after the fifth, which were not reported one by one.
    EXPECT_EQ(wrong, 0);
}

// Every pixel counts as inside except the listed (x, y) pairs; an empty set expects the whole
// control.
Inside allBut(std::set<std::pair<int, int>> cut)
{
    return [cut = std::move(cut)](int x, int y) { return !cut.count({x, y}); };
}

} // namespace

// Gives the style and enabled state to set, and the exact pixels the rectangle's region must leave
// out.
struct RectCase
{
    const char *name;
    std::int32_t style;
    bool enabled;
    std::set<std::pair<int, int>> cut;
};

// The 89 x 25 rectangle's four corners, each cut by a three-pixel triangle.
const std::set<std::pair<int, int>> ThreePixelCorners{{0, 0},  {1, 0},   {0, 1},   {0, 23},
                                                      {0, 24}, {1, 24},  {87, 0},  {88, 0},
                                                      {88, 1}, {88, 23}, {87, 24}, {88, 24}};

class RectangleTrims : public ButtonTest, public ::testing::WithParamInterface<RectCase>
{
};

TEST_P(RectangleTrims, CornersCutByStyle)
{
    const RectCase &c = GetParam();
    button->SetButtonStyle(c.style);
    button->SetEnabled(c.enabled);
    // Whatever the style, the rectangle keeps its full body from 0 to 89 and gets no paint clip.
    expectMask(*button, allBut(c.cut));
    EXPECT_EQ(button->BodyLeft(), 0);
    EXPECT_EQ(button->BodyRight(), 89);
    EXPECT_FALSE(button->PaintClip().has_value());
}

// Trims depend on the style and, for EtchedFlat, on the enabled state: enabled cuts only two
// opposite corner pixels, and disabled cuts none.
INSTANTIATE_TEST_SUITE_P(
    XPButton, RectangleTrims,
    ::testing::Values(
        RectCase{"Classic", Classic3D, true, {}},
        RectCase{"FramedBevelPixels", FramedBevel, true, {{0, 0}, {0, 24}, {88, 24}, {88, 0}}},
        RectCase{"EtchedEnabled", EtchedFlat, true, {{0, 24}, {88, 0}}},
        RectCase{"EtchedDisabled", EtchedFlat, false, {}},
        RectCase{"BlueFrameTriangles", BlueFrame, true, ThreePixelCorners},
        RectCase{"RoundedBevelTriangles", RoundedBevel, false, ThreePixelCorners}),
    [](const ::testing::TestParamInfo<RectCase> &info) { return std::string(info.param.name); });

TEST_F(ButtonTest, NarrowCutBottomLeftIsWidenedAndSlanted)
{
    button->resize(22, 20);
    button->SetButtonShape(ShapeCutBottomLeft);
    EXPECT_EQ(button->width(), 27); // C = 21: 22 - 21 < 5, 27 - 21 >= 5
    EXPECT_EQ(button->BodyLeft(), 21);
    EXPECT_EQ(button->BodyRight(), 27);
    // The widening happens inside the shape change, yet painting is no longer suspended once it
    // returns.
    EXPECT_FALSE(button->PaintSuspended());
    // Polygon (0, 0), (21, 21), (28, 21), (28, 0): the left edge runs at 45 degrees.
    expectMask(*button, [](int x, int y) { return x >= y; });
}

TEST_F(ButtonTest, CutTopRightKeepsTrimsOnItsStraightSide)
{
    button->SetButtonShape(ShapeCutTopRight);
    EXPECT_EQ(button->BodyLeft(), 0);
    EXPECT_EQ(button->BodyRight(), 63); // C = 26, D = 63
    // Polygon (0, 0), (0, 26), (90, 26), (64, 0).
    expectMask(*button, [](int x, int y) { return x < 64 + y; });

    // Trims land only on the straight left side, at (0, 0) and (0, 24); the slanted right edge
    // gets none.
    button->SetButtonStyle(FramedBevel); // left trims only
    expectMask(*button,
               [](int x, int y) { return x < 64 + y && !(x == 0 && (y == 0 || y == 24)); });
    const ContentSpan span = button->LayoutContent(false);
    EXPECT_EQ(span, (ContentSpan{0, 71, 71}));
}

TEST_F(ButtonTest, ParallelogramNeverGetsTrims)
{
    button->SetButtonStyle(BlueFrame);
    button->SetButtonShape(ShapeParallelogram);
    EXPECT_EQ(button->BodyLeft(), 26);
    EXPECT_EQ(button->BodyRight(), 63);
    // Both edges are slanted: the left one as in the bottom-left cut (x >= y), and the right one
    // as in the top-right cut (x < 64 + y). BlueFrame's corner triangles never appear.
    expectMask(*button, [](int x, int y) { return x >= y && x < 64 + y; });
    EXPECT_EQ(button->LayoutContent(false), (ContentSpan{18, 71, 53}));
}

struct OvalCase
{
    std::int32_t shape;
    int clipInset;
};

class Ovals : public ButtonTest, public ::testing::WithParamInterface<OvalCase>
{
};

TEST_P(Ovals, EllipseRegionAndInnerPaintClip)
{
    const OvalCase c = GetParam();
    button->SetButtonStyle(BlueFrame); // ovals get no trims whatever the style
    button->SetButtonShape(c.shape);
    // Region::Ellipse takes an exclusive right and bottom, so (90, 26) covers the 89 x 25 control,
    // as the bounding rect check shows.
    const Region window = Region::Ellipse(0, 0, 90, 26);
    expectMask(*button, [&](int x, int y) { return window.Contains(x, y); });
    // The ellipse fills the control edge to edge and is symmetric.
    EXPECT_EQ(button->mask().boundingRect(), QRect(0, 0, 89, 25));
    // The region must match itself turned half a turn about the centre: (x, y) against (88 - x, 24
    // - y).
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 89; ++x)
            ASSERT_EQ(window.Contains(x, y), window.Contains(88 - x, 24 - y)) << x << "," << y;

    ASSERT_TRUE(button->PaintClip().has_value());
    const int i = c.clipInset;
    // The clip is the window ellipse inset by i on every side. For the outline, i = 2, giving
    // bounds of 85 x 21 at (2, 2).
    EXPECT_EQ(*button->PaintClip(), Region::Ellipse(i, i, 90 - i, 26 - i));
    EXPECT_EQ(button->PaintClip()->Bounds(), QRect(i, i, 89 - 2 * i, 25 - 2 * i));
    // The clip lies inside the window region.
    EXPECT_TRUE(button->PaintClip()->ToQRegion().subtracted(button->mask()).isEmpty());
}

INSTANTIATE_TEST_SUITE_P(XPButton, Ovals,
                         ::testing::Values(OvalCase{ShapeOvalRim, 1},
                                           OvalCase{ShapeOvalRimUnpressed, 1},
                                           OvalCase{ShapeOvalOutline, 2}));

TEST_F(ButtonTest, LeavingAnOvalDropsThePaintClip)
{
    button->SetButtonShape(ShapeOvalRim);
    button->SetButtonShape(ShapeRectangle);
    // Leaving the oval also restores a mask that covers every pixel of the control.
    EXPECT_FALSE(button->PaintClip().has_value());
    expectMask(*button, allBut({}));
}

// On a shown window the host's own resize notices drive the sequence; the
// notice caused by widening arrives while painting is suspended.
TEST_F(ButtonTest, ShownButtonFollowsResizesAndPaintsItsBackBuffer)
{
    button->SetButtonStyle(BlueFrame);
    button->SetBackColor(RGB(0, 0, 0));
    container->resize(200, 100);
    // Once the container is shown, the host's resize notices drive the shape sequence, with no
    // ResizeSequence call made by hand.
    container->show();
    button->resize(100, 30);
    EXPECT_EQ(button->BackBufferImage().size(), QSize(100, 30));
    // BlueFrame's corner triangle is at (99, 0), the new top-right corner, so the region followed
    // the resize.
    EXPECT_FALSE(button->mask().contains(QPoint(99, 0)));

    button->resize(22, 20);
    button->SetButtonShape(ShapeCutBottomLeft);
    EXPECT_EQ(button->width(), 27);
    EXPECT_FALSE(button->PaintSuspended());
    // The back buffer follows the widened width of 27, not the 22 that was asked for.
    EXPECT_EQ(button->BackBufferImage().size(), QSize(27, 20));

    // grab renders the widget as shown, so this checks what painting copied out of the back
    // buffer.
    const QImage shown = button->grab().toImage();
    // The face RGB(48, 48, 0), shaded by -6 on row 5 of 20.
    EXPECT_EQ(host::gdi::FromQColor(shown.pixelColor(20, 5)), RGB(42, 42, 0));
}
