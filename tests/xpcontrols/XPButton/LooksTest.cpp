// The eight looks, checked on the pixels of the back buffer against colours
// worked out from each look's tables: ring colours by state, corner pixels,
// shading rows, gradient bands, focus marks, and what an oval leaves out.
#include "XPButtonFixture.h"

#include "host/gdi/Gradient.h"
#include "xpcontrols/XPButton/ColorScheme.h"

#include <QCoreApplication>

#include <array>
#include <functional>
#include <vector>

using namespace xpbutton_test;
using namespace xpcontrols;
using host::gdi::GetBValue;
using host::gdi::GetGValue;
using host::gdi::GetRValue;

namespace {

// Marks a spot where the face shows. As an unsigned COLORREF, -1 sets every bit, which no RGB
// value does.
constexpr COLORREF kNone = -1;
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kGrey = RGB(128, 128, 128);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kBack = RGB(201, 187, 173); // the palette's button face

// A proportional shift, in which blue moves by amount × blue / 192. With kBack and 48: 201 + 48
// clamps to 249, 187 + 48 = 235, and blue 173 + 43 = 216.
COLORREF P(COLORREF c, int a)
{
    return ShiftColor(c, static_cast<std::int16_t>(a), true);
}
// A straight shift, in which all three channels move by the same amount, clamped.
COLORREF S(COLORREF c, int a)
{
    return ShiftColor(c, static_cast<std::int16_t>(a), false);
}

// Reads one back-buffer pixel as a COLORREF.
COLORREF pixel(const QImage &image, int x, int y)
{
    return host::gdi::FromQColor(image.pixelColor(x, y));
}

// Comparisons go through this text so that a failure prints the channels of both colours.
std::string hex(COLORREF c)
{
    char text[32];
    std::snprintf(text, sizeof text, "RGB(%d, %d, %d)", GetRValue(c), GetGValue(c), GetBValue(c));
    return text;
}

// Where each ring colour shows on a W x H rectangle: the middle of its
// segment. Index 0 is unused.
std::array<QPoint, 13> ringSpots(int w, int h)
{
    // On 89 × 25, mx is 44 and my is 12. Colour 8, the middle ring's bottom, is therefore read at
    // (44, 23), and colour 1, the inner ring's left, at (2, 12).
    const int mx = w / 2;
    const int my = h / 2;
    return {QPoint(), {2, my}, {mx, 2},     {w - 3, my}, {mx, h - 3}, // inner
            {1, my},  {mx, 1}, {w - 2, my}, {mx, h - 2},              // middle
            {0, my},  {mx, 0}, {w - 1, my}, {mx, h - 1}};             // outer
}

// Ring colours 1..12; kNone means the face shows there (the face is read at
// the middle of the button, which has no caption).
using Rings = std::array<COLORREF, 12>;

void expectRings(const QImage &image, const Rings &expected)
{
    const auto spots = ringSpots(image.width(), image.height());
    // The face is read at the centre, which is why LookTest clears the caption.
    const COLORREF face = pixel(image, image.width() / 2, image.height() / 2);
    for (int i = 1; i <= 12; ++i) {
        const QPoint at = spots[static_cast<std::size_t>(i)];
        const COLORREF want = expected[static_cast<std::size_t>(i - 1)];
        EXPECT_EQ(hex(pixel(image, at.x(), at.y())), hex(want == kNone ? face : want))
            << "ring colour " << i << " at (" << at.x() << ", " << at.y() << ")";
    }
}

// Rings with colours 1..4, 5..8 and 9..12 given as left/top/right/bottom.
Rings rings(std::array<COLORREF, 4> inner, std::array<COLORREF, 4> middle,
            std::array<COLORREF, 4> outer)
{
    // Index 0 holds ring colour 1, so the inner ring fills 0..3, the middle 4..7 and the outer
    // 8..11.
    Rings r{};
    for (std::size_t i = 0; i < 4; ++i) {
        r[i] = inner[i];
        r[i + 4] = middle[i];
        r[i + 8] = outer[i];
    }
    return r;
}

// Each ring as one colour over its left and top, another over its right and
// bottom.
Rings bevel(COLORREF innerLt, COLORREF innerRb, COLORREF midLt, COLORREF midRb, COLORREF outLt,
            COLORREF outRb)
{
    return rings({innerLt, innerLt, innerRb, innerRb}, {midLt, midLt, midRb, midRb},
                 {outLt, outLt, outRb, outRb});
}

enum class State
{
    Normal,
    Hot,
    Pressed,
    Focused,
    FocusedWithoutFocusRect,
    Disabled,
    CheckedToggle,
};

// Puts the button into one state before painting. Normal changes nothing. FocusedWithoutFocusRect
// turns the focus rect off before taking the default look. CheckedToggle sets check mode with the
// value true.
void enter(XPButton &button, State state)
{
    switch (state) {
    case State::Normal:
        break;
    case State::Hot:
        button.SetInteractionState(pointerOver, true, false);
        break;
    case State::Pressed:
        button.SetInteractionState(buttonDown | pointerOver, true, true);
        break;
    case State::Focused:
        button.SetInteractionState(defaultLook, false, false);
        break;
    case State::FocusedWithoutFocusRect:
        button.SetShowFocusRect(false);
        button.SetInteractionState(defaultLook, false, false);
        break;
    case State::Disabled:
        button.SetEnabled(false);
        break;
    case State::CheckedToggle:
        button.SetMode(CheckMode);
        button.SetValue(true);
        break;
    }
}

struct RingCase
{
    const char *name;
    std::int32_t style;
    State state;
    std::function<Rings()> expected;
};

class LookTest : public ButtonTest
{
protected:
    // The screen is fixed at 1024 × 768 because gradient band width follows the screen height (see
    // GradientBands). The caption is cleared so reads at the centre never hit text.
    void SetUp() override
    {
        ButtonTest::SetUp();
        host::gdi::SetScreenSize(QSize(1024, 768));
        button->SetCaption(QString());
    }
    void TearDown() override
    {
        // The screen size is released before the base fixture tears the button down.
        host::gdi::SetScreenSize(std::nullopt);
        ButtonTest::TearDown();
    }
    // Refresh redraws the back buffer, which is then copied out. Every check reads this copy
    // rather than the window.
    QImage paint()
    {
        button->Refresh();
        return button->BackBufferImage();
    }
};

class RingColours : public LookTest, public ::testing::WithParamInterface<RingCase>
{
};

// Faces of the schemes for the palette's face kBack.
const COLORREF kBlueBase = P(kBack, 48);
// RoundedBevel's face is a straight shift by 31: 232, 218, 204.
const COLORREF kRoundedFace = S(kBack, 31);
constexpr COLORREF kClassicLight = RGB(233, 233, 233);
constexpr COLORREF kSoftLight = RGB(231, 231, 231);
constexpr COLORREF kEtchDark = RGB(102, 102, 102);

// Ring colours 1..8 (inner and middle rings) come from the look's table, and colours 9..12 (the
// outer ring) are all the frame colour.
Rings blueFrame(const std::array<COLORREF, 8> &inner, COLORREF frame)
{
    Rings r{};
    for (std::size_t i = 0; i < 8; ++i)
        r[i] = inner[i];
    for (std::size_t i = 8; i < 12; ++i)
        r[i] = frame;
    return r;
}

// Shifts kBlueBase proportionally by each amount in turn, in ring-colour order 1..8.
std::array<COLORREF, 8> shiftsOfBase(std::array<int, 8> shifts)
{
    std::array<COLORREF, 8> colours{};
    for (std::size_t i = 0; i < 8; ++i)
        colours[i] = P(kBlueBase, shifts[i]);
    return colours;
}

constexpr COLORREF kFrameBlue = RGB(0, 60, 115);

} // namespace

// Style first, then state, then paint, so the state is drawn with the chosen look.
TEST_P(RingColours, MatchTheLooksTable)
{
    const RingCase &c = GetParam();
    button->SetButtonStyle(c.style);
    enter(*button, c.state);
    expectRings(paint(), c.expected());
}

// BlueFrame's Normal and Pressed columns are shifts of kBlueBase, while Focused and Hot use fixed
// colours. Focus without the focus rect must show the Normal column.
INSTANTIATE_TEST_SUITE_P(
    XPButton, RingColours,
    ::testing::Values(
        // BlueFrame: every column of its table, and the disabled frame.
        RingCase{
            "BlueFrameNormal", BlueFrame, State::Normal,
            [] {
                return blueFrame(shiftsOfBase({-10, 10, -24, -32, -5, 16, -36, -48}), kFrameBlue);
            }},
        RingCase{"BlueFrameFocused", BlueFrame, State::Focused,
                 [] {
                     return blueFrame({RGB(181, 209, 240), RGB(189, 215, 247), RGB(181, 209, 240),
                                       RGB(140, 174, 231), RGB(140, 174, 231), RGB(191, 223, 255),
                                       RGB(140, 174, 231), RGB(107, 130, 239)},
                                      kFrameBlue);
                 }},
        RingCase{
            "BlueFrameFocusedWithoutFocusRectLooksNormal", BlueFrame,
            State::FocusedWithoutFocusRect,
            [] {
                return blueFrame(shiftsOfBase({-10, 10, -24, -32, -5, 16, -36, -48}), kFrameBlue);
            }},
        RingCase{"BlueFramePressed", BlueFrame, State::Pressed,
                 [] {
                     return blueFrame(shiftsOfBase({-22, -24, 0, 10, -32, -32, 5, 16}), kFrameBlue);
                 }},
        RingCase{"BlueFrameHot", BlueFrame, State::Hot,
                 [] {
                     return blueFrame({RGB(255, 203, 107), RGB(255, 219, 140), RGB(255, 203, 107),
                                       RGB(255, 178, 49), RGB(255, 178, 49), RGB(255, 233, 166),
                                       RGB(255, 178, 49), RGB(231, 150, 0)},
                                      kFrameBlue);
                 }},
        RingCase{"BlueFrameDisabled", BlueFrame, State::Disabled,
                 [] {
                     std::array<COLORREF, 8> none;
                     none.fill(kNone);
                     // Disabled leaves the face in rings 1..8 and darkens the frame by 84: 249 -
                     // 84 = 165 and 235 - 84 = 151. Blue becomes 216 - 94 = 122, since 84 × 216 /
                     // 192 = 94.5 is truncated to 94.
                     return blueFrame(none, P(kBlueBase, -84));
                 }},
        // Classic3D: raised, pressed, and sunken when checked.
        RingCase{"Classic3DNormal", Classic3D, State::Normal,
                 [] { return bevel(kNone, kNone, kClassicLight, kGrey, kWhite, kBlack); }},
        RingCase{"Classic3DPressed", Classic3D, State::Pressed,
                 [] { return bevel(kNone, kNone, kNone, kGrey, kWhite, kBlack); }},
        RingCase{"Classic3DFocused", Classic3D, State::Focused,
                 [] { return bevel(kClassicLight, kGrey, kWhite, kBlack, kBlack, kBlack); }},
        RingCase{"Classic3DCheckedToggle", Classic3D, State::CheckedToggle,
                 [] { return bevel(kNone, kNone, kNone, kClassicLight, kBlack, kWhite); }},
        RingCase{"FramedBevelNormal", FramedBevel, State::Normal,
                 [] { return bevel(kWhite, kGrey, kWhite, kGrey, kBlack, kBlack); }},
        RingCase{"FramedBevelPressed", FramedBevel, State::Pressed,
                 [] { return bevel(kGrey, kWhite, kGrey, kWhite, kBlack, kBlack); }},
        RingCase{"ThinBevelNormal", ThinBevel, State::Normal,
                 [] { return bevel(kNone, kNone, kNone, kNone, kWhite, kGrey); }},
        RingCase{"ThinBevelPressed", ThinBevel, State::Pressed,
                 [] { return bevel(kNone, kNone, kNone, kNone, kGrey, kWhite); }},
        RingCase{"SoftBevelNormal", SoftBevel, State::Normal,
                 [] { return bevel(kNone, kNone, kSoftLight, kGrey, kSoftLight, kGrey); }},
        RingCase{"SoftBevelPressed", SoftBevel, State::Pressed,
                 [] { return bevel(kNone, kNone, kGrey, kSoftLight, kGrey, kSoftLight); }},
        RingCase{"HoverOutlineNormalHasNoFrame", HoverOutline, State::Normal,
                 [] { return bevel(kNone, kNone, kNone, kNone, kNone, kNone); }},
        RingCase{"HoverOutlineHot", HoverOutline, State::Hot,
                 [] { return bevel(kNone, kNone, kNone, kNone, kWhite, kGrey); }},
        RingCase{"HoverOutlinePressed", HoverOutline, State::Pressed,
                 [] { return bevel(kNone, kNone, kNone, kNone, kGrey, kWhite); }},
        RingCase{"EtchedFlatNormal", EtchedFlat, State::Normal,
                 [] { return bevel(kNone, kNone, kWhite, kEtchDark, kEtchDark, kWhite); }},
        RingCase{
            "EtchedFlatPressed", EtchedFlat, State::Pressed,
            [] { return bevel(kNone, kNone, RGB(140, 140, 140), kEtchDark, kEtchDark, kWhite); }},
        RingCase{"EtchedFlatDisabled", EtchedFlat, State::Disabled,
                 [] { return bevel(kNone, kNone, kNone, kNone, kEtchDark, kEtchDark); }},
        RingCase{"RoundedBevelNormal", RoundedBevel, State::Normal,
                 [] {
                     // The inner ring is white on left and top and the face on right and bottom.
                     // The middle ring is the face shifted by 31 and by -64, both proportional,
                     // and the outer ring is black on all sides.
                     return bevel(kWhite, kRoundedFace, P(kRoundedFace, 31), P(kRoundedFace, -64),
                                  kBlack, kBlack);
                 }},
        RingCase{"RoundedBevelPressed", RoundedBevel, State::Pressed,
                 [] {
                     // Pressed swaps to grey-based straight shifts: 96 and 112 on the inner ring,
                     // 64 and 112 on the middle.
                     return bevel(S(kGrey, -32), kGrey, S(kGrey, -64), S(kGrey, -16), kBlack,
                                  kBlack);
                 }}),
    [](const ::testing::TestParamInfo<RingCase> &info) { return std::string(info.param.name); });

TEST_F(LookTest, BlueFrameHotThenPressedThenLeftWithTheFocus)
{
    // The orange column gives way to the pressed one, and leaving with the
    // default look shows the blue column.
    button->SetButtonStyle(BlueFrame);
    // spots[8] is (44, 23), the middle ring's bottom, whose colour is the eighth entry of each
    // BlueFrame column.
    const auto spots = ringSpots(89, 25);
    button->SetInteractionState(pointerOver, true, false);
    // Hot shows the orange column's eighth colour.
    EXPECT_EQ(hex(pixel(paint(), spots[8].x(), spots[8].y())), hex(RGB(231, 150, 0)));
    button->SetInteractionState(pointerOver | buttonDown, true, true);
    // Pressed shows the pressed column's eighth shift, 16.
    EXPECT_EQ(hex(pixel(paint(), spots[8].x(), spots[8].y())), hex(P(kBlueBase, 16)));
    button->SetInteractionState(defaultLook, false, false);
    // Leaving with the default look shows the focused column's eighth colour.
    EXPECT_EQ(hex(pixel(paint(), spots[8].x(), spots[8].y())), hex(RGB(107, 130, 239)));
}

struct CornerCase
{
    const char *name;
    std::int32_t style;
    std::int32_t shape;
    // (x, y, colour); negative x or y count from the right or bottom edge.
    std::vector<std::tuple<int, int, COLORREF>> pixels;
};

class CornerPixels : public LookTest, public ::testing::WithParamInterface<CornerCase>
{
};

TEST_P(CornerPixels, FillTheCutCorners)
{
    const CornerCase &c = GetParam();
    button->SetButtonStyle(c.style);
    button->SetButtonShape(c.shape);
    const QImage image = paint();
    for (const auto &[x, y, colour] : c.pixels) {
        // A negative coordinate counts from the far edge: x -2 on a width of 89 is column 87.
        const int px = x < 0 ? image.width() + x : x;
        const int py = y < 0 ? image.height() + y : y;
        EXPECT_EQ(hex(pixel(image, px, py)), hex(colour)) << "at (" << px << ", " << py << ")";
    }
}

// The middle ring's light and dark colours on RoundedBevel, reused for its corner checks.
const COLORREF kRoundedLt = P(kRoundedFace, 31);
const COLORREF kRoundedDk = P(kRoundedFace, -64);

// Where the top right is cut, pixel (87, 1) shows the face's first shading row, shifted by -1, the
// same amount as row 1 in the shading test.
INSTANTIATE_TEST_SUITE_P(
    XPButton, CornerPixels,
    ::testing::Values(
        CornerCase{
            "BlueFrameRectangle",
            BlueFrame,
            ShapeRectangle,
            {{1, 1, kFrameBlue}, {1, -2, kFrameBlue}, {-2, 1, kFrameBlue}, {-2, -2, kFrameBlue}}},
        // The slanted side has no corner to fill: the face's first row shows.
        CornerCase{"BlueFrameCutTopRightLeftOnly",
                   BlueFrame,
                   ShapeCutTopRight,
                   {{1, 1, kFrameBlue}, {1, -2, kFrameBlue}, {-2, 1, P(kBlueBase, -1)}}},
        CornerCase{"RoundedBevelRectangle",
                   RoundedBevel,
                   ShapeRectangle,
                   {{3, 3, kWhite},
                    {1, -3, kRoundedFace},
                    {2, 2, kRoundedLt},
                    {1, -2, kBlack},
                    {1, 1, kBlack},
                    {-4, -4, kRoundedFace},
                    {-3, 1, kRoundedFace},
                    {-3, -3, kRoundedDk},
                    {-2, -2, kBlack},
                    {-2, 1, kBlack}}}),
    [](const ::testing::TestParamInfo<CornerCase> &info) { return std::string(info.param.name); });

TEST_F(LookTest, BlueFrameShadingRowsDarkenTheFaceRowByRow)
{
    // A disabled check button keeps its rows but draws no inner rings, so
    // every row from 1 shows at the middle; 25 / 23 per row, rounded.
    button->resize(89, 23);
    // ResizeSequence follows the resize so the shading is laid out for 23 rows.
    button->ResizeSequence();
    button->SetButtonStyle(BlueFrame);
    button->SetMode(CheckMode);
    button->SetEnabled(false);
    const QImage image = paint();
    // Row r darkens by r × 25 / 23, rounded. Row 5 gives 5.43, so -5; row 6 gives 6.52, so -7; row
    // 18 gives 19.57, so -20. Some steps therefore skip a value.
    const std::array<int, 21> amounts = {-1,  -2,  -3,  -4,  -5,  -7,  -8,  -9,  -10, -11, -12,
                                         -13, -14, -15, -16, -17, -18, -20, -21, -22, -23};
    for (int row = 1; row <= 21; ++row)
        EXPECT_EQ(hex(pixel(image, 44, row)),
                  hex(P(kBlueBase, amounts[static_cast<std::size_t>(row - 1)])))
            << "row " << row;
    // Rows 0 and 22 are the disabled frame, darkened by 84.
    EXPECT_EQ(hex(pixel(image, 44, 0)), hex(P(kBlueBase, -84))); // the frame
    EXPECT_EQ(hex(pixel(image, 44, 22)), hex(P(kBlueBase, -84)));
}

struct GradientCase
{
    const char *name;
    int height;
    std::int32_t mode;
    // The colour of row y.
    std::function<COLORREF(int y)> row;
};

class GradientBands : public LookTest, public ::testing::WithParamInterface<GradientCase>
{
};

TEST_P(GradientBands, FollowTheScreenExtent)
{
    // From black to a colour whose channels step by whole numbers, so each
    // band's colour is exact; the middle column below the rings.
    const GradientCase &c = GetParam();
    button->resize(89, c.height);
    button->ResizeSequence();
    // ThinBevel's normal look leaves its inner and middle rings showing the face. The middle
    // column therefore shows the gradient on every row from 1 to height - 2, and the loop below
    // skips rows 0 and height - 1, which belong to the outer ring.
    button->SetButtonStyle(ThinBevel);
    button->SetBackColor(RGB(0, 0, 0));
    // At height 30 the colour 87, 174, 29 over 29 steps moves 3, 6 and 1 per row. At height 200
    // the colour 99, 198, 0 over 99 band steps moves 1, 2 and 0 per band.
    button->SetGradientColor(c.height == 30 ? RGB(87, 174, 29) : RGB(99, 198, 0));
    button->SetGradientMode(c.mode);
    const QImage image = paint();
    for (int y = 1; y < c.height - 1; ++y)
        EXPECT_EQ(hex(pixel(image, 44, y)), hex(c.row(y))) << "row " << y;
}

// 768 / 30 = 25.6 and 768 / 200 = 3.84 fall on either side of the threshold of 4.
INSTANTIATE_TEST_SUITE_P(XPButton, GradientBands,
                         ::testing::Values(
                             // 768 / 30 >= 4: thirty 1-pixel bands, from colour at the top.
                             GradientCase{"OnePixelBands", 30, GradientVertical,
                                          [](int y) { return RGB(3 * y, 6 * y, y); }},
                             // 768 / 200 < 4: a hundred 2-pixel bands, reversed: from colour at
                             // the bottom.
                             GradientCase{"TwoPixelBandsReversed", 200, GradientVerticalReversed,
                                          [](int y) {
                                              // Row y lies in band y / 2. Reversed, its value is
                                              // 99 - y / 2, so row 1 is 99, 198, 0 and row 198 is
                                              // black.
                                              const int band = 99 - y / 2;
                                              return RGB(band, 2 * band, 0);
                                          }}),
                         [](const ::testing::TestParamInfo<GradientCase> &info) {
                             return std::string(info.param.name);
                         });

TEST(BuildGradient, AccumulatesInSinglePrecisionAndTruncates)
{
    // From 0 to 2 in six steps of 1/3: single precision reaches 2 at the
    // end (double precision would stay just under it); green steps by 1/6.
    EXPECT_EQ(host::gdi::BuildGradient(RGB(0, 0, 0), RGB(2, 1, 0), 7),
              (std::vector<COLORREF>{RGB(0, 0, 0), RGB(0, 0, 0), RGB(0, 0, 0), RGB(1, 0, 0),
                                     RGB(1, 0, 0), RGB(1, 0, 0), RGB(2, 1, 0)}));
    // One step gives only the start colour, and zero steps give an empty list.
    EXPECT_EQ(host::gdi::BuildGradient(RGB(1, 2, 3), RGB(9, 9, 9), 1),
              (std::vector<COLORREF>{RGB(1, 2, 3)}));
    EXPECT_TRUE(host::gdi::BuildGradient(RGB(1, 2, 3), RGB(9, 9, 9), 0).empty());
}

TEST_F(LookTest, HoverOutlineShowsADottedFrameOnlyAtDesignTime)
{
    button->SetButtonStyle(HoverOutline);
    button->AmbientBackColor(RGB(150, 160, 170));
    const COLORREF face = pixel(paint(), 44, 12);
    // At run time the dot position (2, 0) shows the same colour as the face read at (44, 12).
    EXPECT_EQ(hex(pixel(paint(), 2, 0)), hex(face)); // run time: nothing

    button->SetDesignMode(true);
    const QImage image = paint();
    const COLORREF outline = RGB(86, 96, 106); // the container's colour shifted by -64
    // Each side's dots start at its first pixel.
    EXPECT_EQ(hex(pixel(image, 2, 0)), hex(outline));
    EXPECT_EQ(hex(pixel(image, 3, 0)), hex(face));
    // On the right side, column 88, an outline dot at row 2 is followed by the face at row 3, so
    // the dots alternate there too.
    EXPECT_EQ(hex(pixel(image, 88, 2)), hex(outline));
    EXPECT_EQ(hex(pixel(image, 88, 3)), hex(face));

    // On a black container the outline is white.
    button->AmbientBackColor(RGB(0, 0, 0));
    EXPECT_EQ(hex(pixel(paint(), 2, 0)), hex(kWhite));
}

TEST_F(LookTest, EtchedFlatDrawsALavenderBoxRoundTheCaption)
{
    button->SetButtonStyle(EtchedFlat);
    button->SetCaption(QStringLiteral("OK"));
    button->SetInteractionState(defaultLook, false, false);
    const QImage image = paint();
    // The caption rectangle is taken after painting, so it matches what was drawn.
    const auto r = button->CaptionRect();
    const COLORREF lavender = RGB(153, 153, 204);
    // Four corners and the top middle are checked, each 3 pixels outside the caption rectangle.
    for (const QPoint at : {QPoint(r.left - 3, r.top - 3), QPoint(r.right + 3, r.top - 3),
                            QPoint(r.right + 3, r.bottom + 3), QPoint(r.left - 3, r.bottom + 3),
                            QPoint((r.left + r.right) / 2, r.top - 3)})
        EXPECT_EQ(hex(pixel(image, at.x(), at.y())), hex(lavender))
            << "at (" << at.x() << ", " << at.y() << ")";
    // Without the default look there is no box.
    button->SetInteractionState(0, false, false);
    // Clearing the interaction state leaves the top-left spot without lavender.
    EXPECT_NE(hex(pixel(paint(), r.left - 3, r.top - 3)), hex(lavender));
}

class OvalLooks : public LookTest, public ::testing::WithParamInterface<std::int32_t>
{
};

TEST_P(OvalLooks, DrawNoRings)
{
    // Outside the paint clip only the rim shows: from the container's colour
    // shifted by 172 at the top to shifted by -32 at the bottom, 8.5 a row.
    button->SetButtonStyle(GetParam());
    button->SetButtonShape(ShapeOvalRim);
    button->AmbientBackColor(RGB(40, 40, 40));
    const QImage image = paint();
    // The expected level is 212 - 8.5 × y, truncated. Row 0 gives 212 = 40 + 172, row 5 gives
    // 169.5, so 169, and row 24 gives 8 = 40 - 32.
    for (const int y : {0, 5, 12, 19, 24}) {
        const int level = static_cast<int>(212 - 8.5 * y);
        EXPECT_EQ(hex(pixel(image, 0, y)), hex(RGB(level, level, level))) << "row " << y;
    }
    // The top row in the middle column also shows the rim, not the face.
    EXPECT_EQ(hex(pixel(image, 44, 0)), hex(RGB(212, 212, 212)));
}

// Runs over the seven looks other than HoverOutline, which the next test checks apart.
INSTANTIATE_TEST_SUITE_P(XPButton, OvalLooks,
                         ::testing::Values(Classic3D, FramedBevel, BlueFrame, EtchedFlat, ThinBevel,
                                           SoftBevel, RoundedBevel));

TEST_F(LookTest, IdleHoverOutlineOvalPaintsOnlyItsFace)
{
    // No rim at run time while idle: the face covers the whole control.
    button->SetButtonStyle(HoverOutline);
    button->SetButtonShape(ShapeOvalRim);
    button->AmbientBackColor(RGB(40, 40, 40));
    const QImage image = paint();
    // The corner pixel shows the face kBack instead of a rim colour.
    EXPECT_EQ(hex(pixel(image, 0, 0)), hex(kBack));
    EXPECT_EQ(hex(pixel(image, 44, 12)), hex(kBack));
}

TEST_F(LookTest, PaintSuspendedDrawsAndCopiesNothing)
{
    // Showing both widgets and processing events lets the window exist and finishes pending paints
    // before counting starts.
    container->show();
    button->show();
    QCoreApplication::processEvents();
    int paints = 0;
    // Counts paint events reaching the button. Returning false lets each event through unchanged.
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    button->installEventFilter(&counter);

    const QImage before = paint();
    QCoreApplication::processEvents();
    // A zero count later is meaningful only if a refresh can be seen here at all.
    ASSERT_GT(paints, 0); // a refresh does reach the window

    paints = 0;
    // With drawing delayed, a colour change followed by Refresh must neither send a paint event
    // nor change the back buffer.
    button->DelayDrawing(true);
    button->SetBackColor(RGB(10, 200, 30));
    button->Refresh();
    QCoreApplication::processEvents();
    EXPECT_EQ(paints, 0);
    EXPECT_EQ(button->BackBufferImage(), before);
    // The filter is removed while the local counter still exists.
    button->removeEventFilter(&counter);
}
