// HoverOutline: flat; a one-pixel edge only while the pointer is over the
// button or it is checked. At design time an idle button shows a dotted
// outline so that it can be found on its window.
#include "BevelLook.h"

namespace xpcontrols::looks {

namespace {

class HoverOutline final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState background,
                        RingColours &colours) const override
    {
        colours.Set(1, 8, kNone);
        if (canvas.PointerOver() || canvas.Value()) {
            SetThinEdge(colours, RaisedOrPressed(canvas, background));
        } else if (canvas.DesignMode()) {
            const COLORREF outline = ShiftColor(canvas.AmbientBackColor(), -64, false);
            colours.Set(9, 12, outline == kBlack ? kWhite : outline);
        } else {
            colours.Set(9, 12, kNone);
        }
    }

    int OuterPenStyle(const Canvas &canvas) const override
    {
        return canvas.DesignMode() ? host::gdi::PS_DOT : host::gdi::PS_SOLID;
    }

    COLORREF FocusColour(const Canvas &canvas, COLORREF) const override
    {
        if (canvas.Shape() == ShapeRectangle || (canvas.Toggle() && canvas.Value()))
            return kBlack;
        return ShiftColor(canvas.AmbientBackColor(), -32, false);
    }

    void PaintOval(Canvas &canvas, COLORREF face) const override
    {
        if (!canvas.DesignMode() || face != canvas.AmbientBackColor())
            return;
        canvas.RemoveClip();
        canvas.SelectTool(true, Canvas::PenTool, kWhite, false, 1, host::gdi::PS_DOT);
        canvas.Dc().Arc(0, 0, canvas.Width(), canvas.Height());
        canvas.RestoreClip();
    }
};

} // namespace

const Look &HoverOutlineLook()
{
    static const HoverOutline look;
    return look;
}

} // namespace xpcontrols::looks
