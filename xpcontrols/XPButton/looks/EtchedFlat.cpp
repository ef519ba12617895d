// EtchedFlat: an etched frame, dark grey and white; a darker face while
// pressed; a lavender box round the caption with the default look. The
// caption never moves.
#include "Look.h"

#include <algorithm>

namespace xpcontrols::looks {

namespace {

using host::gdi::RGB;

constexpr COLORREF kDark = RGB(102, 102, 102); // grey shifted by -26
constexpr COLORREF kFocus = RGB(153, 153, 204);

class EtchedFlat final : public Look
{
public:
    void Paint(Canvas &canvas) const override
    {
        const ColorScheme &scheme = canvas.Scheme();
        COLORREF face = scheme.faceColor;
        // A pressed command button takes the pressed face and a checked toggle the checked face;
        // any other state keeps the normal face.
        if (!canvas.Toggle() && canvas.PressedLook())
            face = scheme.pressedFaceColor;
        else if (canvas.Toggle() && canvas.Value())
            face = scheme.checkedFaceColor;
        COLORREF gradient = TranslateColor(canvas.GradientColor());
        COLORREF hover = scheme.hoverFaceColor;
        // state is 2 when pressed, 1 with the default look, else 0.
        DrawingState state = canvas.PaintBackground(face, gradient, hover);

        COLORREF caption = kGrey;
        if (!canvas.Oval()) {
            RingColours colours;
            COLORREF light = kWhite;
            if (canvas.Enabled() || canvas.Toggle()) {
                colours.Set(1, 4, kNone);
                // A toggle's state comes only from its own checked or held flag: 2 when set, 3
                // when not.
                if (canvas.Toggle())
                    state = canvas.Value() || canvas.Held() ? 2 : 3;
                // Raising the state to at least 1 turns an idle command button's 0 into 1; only
                // state 2 changes the middle colour below.
                state = std::max(state, DrawingState{1});
                // While pressed, the middle left and top take the face colour, so the white
                // highlight disappears.
                colours.Set(5, 6, state == 2 ? face : kWhite);
                colours.Set(7, 8, kDark);
                if (!canvas.Enabled())
                    caption = RGB(112, 112, 112); // grey shifted by -16
            } else {
                // A disabled command button fills the inner and middle rings with the face, and
                // its outer right and bottom turn dark instead of white.
                colours.Set(1, 8, face);
                light = kDark;
            }
            colours.Set(9, 10, kDark);
            colours.Set(11, 12, light);
            canvas.DrawRings(colours);
        }
        // A solid lavender box is drawn round the caption, shown only with the default look.
        canvas.DrawFocusMark(kFocus, true, true);
        // shifted is false, so the caption stays put when pressed.
        canvas.DrawCaptionAndPicture(face, caption, false, true);
    }
};

} // namespace

const Look &EtchedFlatLook()
{
    static const EtchedFlat look;
    return look;
}

} // namespace xpcontrols::looks
