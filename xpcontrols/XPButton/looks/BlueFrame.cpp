// BlueFrame, the look of both programs' buttons: a dark blue frame with
// filled-in corners round two inner rings shaded from the face; the rings
// turn orange while the pointer is over the button and blue with the default
// look; the face darkens row by row.
#include "Look.h"

#include <array>

namespace xpcontrols::looks {

namespace {

using host::gdi::RGB;

// Every derived shade in this look goes through P, with ShiftColor's third argument always true.
COLORREF P(COLORREF colour, int amount)
{
    return ShiftColor(colour, static_cast<std::int16_t>(amount), true);
}

// Ring colours 1 to 8 of the focused and hot states.
constexpr std::array<COLORREF, 8> kFocused = {
    RGB(181, 209, 240), RGB(189, 215, 247), RGB(181, 209, 240), RGB(140, 174, 231),
    RGB(140, 174, 231), RGB(191, 223, 255), RGB(140, 174, 231), RGB(107, 130, 239)};
constexpr std::array<COLORREF, 8> kHot = {
    RGB(255, 203, 107), RGB(255, 219, 140), RGB(255, 203, 107), RGB(255, 178, 49),
    RGB(255, 178, 49),  RGB(255, 233, 166), RGB(255, 178, 49),  RGB(231, 150, 0)};
// Shifts of the base colour for ring colours 1 to 8 (0: the base itself).
constexpr std::array<int, 8> kNormalShifts = {-10, 10, -24, -32, -5, 16, -36, -48};
// Index i gives ring colour i+1. For example, a pressed ring 1 is P(base, -22), and ring 3 is the
// base itself.
constexpr std::array<int, 8> kPressedShifts = {-22, -24, 0, 10, -32, -32, 5, 16};

// The colour of outer rings 9 to 12 and of the filled corners while enabled.
constexpr COLORREF kFrame = RGB(0, 60, 115);
constexpr COLORREF kFocusOval = RGB(107, 130, 239);
constexpr COLORREF kHotOval = RGB(231, 150, 0);

class BlueFrame final : public Look
{
public:
    void Paint(Canvas &canvas) const override
    {
        const ColorScheme &scheme = canvas.Scheme();
        const bool enabled = canvas.Enabled();
        // A toggle button whose value is set starts from the checked face.
        const COLORREF base =
            canvas.Toggle() && canvas.Value() ? scheme.checkedFaceColor : scheme.faceColor;
        COLORREF face = base;
        // Only command buttons change their face: the pressed face when the pressed look has no
        // gradient, otherwise the base shifted by -24 when disabled.
        if (!canvas.Toggle()) {
            if (canvas.PressedLook() && canvas.GradientMode() == GradientNone)
                face = scheme.pressedFaceColor;
            else if (!enabled)
                face = P(base, -24);
        }
        // A disabled caption is the face shifted by -104.
        const COLORREF caption = enabled ? kNone : P(face, -104);
        // With a gradient, the gradient colour is lightened by 48. Without one, it equals the
        // face, so the fill has one colour.
        COLORREF gradient = canvas.GradientMode() != GradientNone
                                ? P(TranslateColor(canvas.GradientColor()), 48)
                                : face;
        COLORREF hover = scheme.hoverFaceColor;
        DrawingState state = canvas.PaintBackground(face, gradient, hover);

        if (canvas.Oval()) {
            // The hot mark wins: the default mark is drawn only while not hovering.
            if (canvas.DefaultLook() && !canvas.Hovering())
                canvas.DrawFocusMark(kFocusOval, false, false);
            if (canvas.Hovering())
                canvas.DrawFocusMark(kHotOval, false, false);
        } else {
            RingColours colours;
            COLORREF frame = kFrame;
            if (enabled) {
                // A latched button shows the focus state (1) if it has the default look, else
                // pressed (2). A pointer over the button with no button down then forces hot (3),
                // even if latched. Only after that does state 1 without a focus rectangle fall to
                // 0.
                if (canvas.Latched())
                    state = canvas.DefaultLook() ? 1 : 2;
                if (canvas.PointerOver() && !canvas.ButtonDown())
                    state = 3;
                else if (state == 1 && !canvas.ShowFocusRect())
                    state = 0;
                // State 0 and any value outside 1 to 3 use the normal shifts.
                for (int i = 0; i < 8; ++i) {
                    const auto at = static_cast<std::size_t>(i);
                    switch (state) {
                    case 1:
                        colours[i + 1] = kFocused[at];
                        break;
                    case 2:
                        colours[i + 1] = P(base, kPressedShifts[at]);
                        break;
                    case 3:
                        colours[i + 1] = kHot[at];
                        break;
                    default:
                        colours[i + 1] = P(base, kNormalShifts[at]);
                        break;
                    }
                }
            } else {
                // A disabled button has no inner ring colours, and its frame is the base shifted
                // by -84.
                colours.Set(1, 8, kNone);
                frame = P(base, -84);
            }
            colours.Set(9, 12, frame);
            canvas.DrawRings(colours);
            // The corners the window region cuts are filled in.
            const int w = canvas.Width();
            const int h = canvas.Height();
            host::gdi::DeviceContext &dc = canvas.Dc();
            // Each pixel sits one in from the edges. For example, with w = 80 and h = 24 the right
            // corners are (78, 22) and (78, 1), filled only when the body reaches the full width.
            if (canvas.BodyLeft() == 0) {
                dc.SetPixel(1, h - 2, frame);
                dc.SetPixel(1, 1, frame);
            }
            if (w == canvas.BodyRight()) {
                dc.SetPixel(w - 2, h - 2, frame);
                dc.SetPixel(w - 2, 1, frame);
            }
        }
        // The last argument is true for every mode here, while BevelLook passes Toggle().
        canvas.DrawCaptionAndPicture(face, caption, canvas.Value(), true);
    }
};

} // namespace

// One instance is built on the first call, and the same reference is returned on every call.
const Look &BlueFrameLook()
{
    static const BlueFrame look;
    return look;
}

} // namespace xpcontrols::looks
