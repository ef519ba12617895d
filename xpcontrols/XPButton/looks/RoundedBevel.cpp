// RoundedBevel: a black frame with rounded corner pixels round an inner
// bevel tinted from the face; pressed, the caption takes the face colour.
#include "Look.h"

namespace xpcontrols::looks {

namespace {

using host::gdi::RGB;

// S and P both pass the amount to ShiftColor and differ only in its last flag, false for S and
// true for P.
COLORREF S(COLORREF colour, int amount)
{
    return ShiftColor(colour, static_cast<std::int16_t>(amount), false);
}
COLORREF P(COLORREF colour, int amount)
{
    return ShiftColor(colour, static_cast<std::int16_t>(amount), true);
}

class RoundedBevel final : public Look
{
public:
    void Paint(Canvas &canvas) const override
    {
        const ColorScheme &scheme = canvas.Scheme();
        const bool enabled = canvas.Enabled();
        const bool checked = canvas.Toggle() && canvas.Value();
        COLORREF f = scheme.faceColor;
        COLORREF focus = kBlack;
        // A command button takes the pressed face while pressed, and shapes other than a rectangle
        // get a focus colour darkened by 64 from the face.
        if (!canvas.Toggle()) {
            if (canvas.PressedLook())
                f = scheme.pressedFaceColor;
            if (canvas.Shape() != ShapeRectangle)
                focus = S(f, -64);
        } else if (checked) {
            f = scheme.checkedFaceColor;
            focus = RGB(96, 96, 96);
        }
        const bool gradientOn = canvas.GradientMode() != GradientNone;
        // With a gradient, the far end is the gradient colour shifted by 31; without one it is the
        // face, so the fill is flat.
        COLORREF gradient = gradientOn ? S(TranslateColor(canvas.GradientColor()), 31) : f;
        COLORREF hover = scheme.hoverFaceColor;
        DrawingState state = canvas.PaintBackground(f, gradient, hover);

        if (!canvas.Oval()) {
            // For a latched button, checked gives the pressed state 2, and held without being
            // checked gives the raised state 0.
            if (canvas.Latched())
                state = canvas.Value() ? 2 : 0;
            COLORREF hi = kWhite;
            COLORREF lt = P(f, 31);
            COLORREF dk = P(f, -64);
            // The pressed bevel is rebased on the scheme face when a gradient is on, or on grey
            // when it is off. The highlight shifts by -32, the light by -64 and the dark by -16,
            // and the face itself becomes the base.
            if (state == 2) {
                const COLORREF base = gradientOn ? scheme.faceColor : kGrey;
                f = base;
                hi = S(base, -32);
                lt = S(base, -64);
                dk = S(base, -16);
            }
            RingColours colours;
            // Inner left and top take the highlight and inner right and bottom the face; the
            // middle ring is light over dark, and the outer ring is black.
            colours.Set(1, 2, hi);
            colours.Set(3, 4, f);
            colours.Set(5, 6, lt);
            colours.Set(7, 8, dk);
            colours.Set(9, 12, kBlack);
            canvas.DrawRings(colours);
            // Rounded corners.
            const int w = canvas.Width();
            const int h = canvas.Height();
            host::gdi::DeviceContext &dc = canvas.Dc();
            // The left corner pixels are drawn only when the body starts at column 0, and the
            // right ones only when the body reaches the full width. Black pixels at (1, 1) and (1,
            // h-2), and the matching ones on the right, round off the outer frame.
            if (canvas.BodyLeft() == 0) {
                dc.SetPixel(3, 3, hi);
                dc.SetPixel(1, h - 3, f);
                dc.SetPixel(2, 2, lt);
                dc.SetPixel(1, h - 2, kBlack);
                dc.SetPixel(1, 1, kBlack);
            }
            if (w == canvas.BodyRight()) {
                dc.SetPixel(w - 4, h - 4, f);
                dc.SetPixel(w - 3, 1, f);
                dc.SetPixel(w - 3, h - 3, dk);
                dc.SetPixel(w - 2, h - 2, kBlack);
                dc.SetPixel(w - 2, 1, kBlack);
            }
        }
        // The focus mark is solid while the button is checked and dotted otherwise, and it is
        // drawn round the caption.
        canvas.DrawFocusMark(focus, canvas.Value(), true);

        // A disabled command button that is not pressed keeps kNone as its caption colour.
        COLORREF caption = kNone;
        if ((!canvas.Toggle() && canvas.PressedLook()) || checked)
            caption = canvas.Toggle() && !enabled ? P(f, -32) : scheme.faceColor;
        else if (canvas.Toggle() && !enabled)
            caption = kGrey;
        else if (enabled)
            caption = TranslateColor(canvas.ForeColor());
        const bool shifted = canvas.Value();
        const bool plain = canvas.Toggle();
        // When the hover fore colour equals the fore colour and the button is checked, the caption
        // is drawn with the hover fore colour replaced by the chosen caption colour.
        if (canvas.HoverForeColor() == canvas.ForeColor() && canvas.Value())
            canvas.DrawCaptionWithHoverForeColor(caption, f, caption, shifted, plain);
        else
            canvas.DrawCaptionAndPicture(f, caption, shifted, plain);
    }
};

} // namespace

const Look &RoundedBevelLook()
{
    static const RoundedBevel look;
    return look;
}

} // namespace xpcontrols::looks
