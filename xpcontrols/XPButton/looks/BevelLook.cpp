/*
 * Paints every bevelled look in one order: background, then the rings or the oval, then the focus
 * mark, then the caption and picture. Each subclass supplies the ring colours, the outer pen, the
 * focus colour and the oval. By default the focus mark is black, except on an unlatched slanted
 * button, where it is the face shifted by -48.
 */
#include "BevelLook.h"

namespace xpcontrols::looks {

using host::gdi::TranslateColor;

void BevelLook::Paint(Canvas &canvas) const
{
    const ColorScheme &scheme = canvas.Scheme();
    // A toggle button whose value is set paints the checked face.
    const COLORREF face =
        canvas.Toggle() && canvas.Value() ? scheme.checkedFaceColor : scheme.faceColor;
    COLORREF gradient = TranslateColor(canvas.GradientColor());
    COLORREF hover = scheme.hoverFaceColor;
    const DrawingState background = canvas.PaintBackground(face, gradient, hover);
    if (canvas.Oval()) {
        PaintOval(canvas, face);
    } else {
        RingColours colours;
        RingColoursFor(canvas, background, colours);
        canvas.DrawRings(colours, OuterPenStyle(canvas));
    }
    canvas.DrawFocusMark(FocusColour(canvas, face), canvas.Value(), false);
    const COLORREF caption = !canvas.Enabled() && canvas.Toggle() ? kGrey : kNone;
    canvas.DrawCaptionAndPicture(face, caption, canvas.Value(), canvas.Toggle());
}

COLORREF BevelLook::FocusColour(const Canvas &canvas, COLORREF face) const
{
    if (canvas.Latched() || !canvas.Slanted())
        return kBlack;
    return ShiftColor(face, -48, false);
}

} // namespace xpcontrols::looks
