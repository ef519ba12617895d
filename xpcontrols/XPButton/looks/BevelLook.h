// The shared sequence of the bevelled looks (Classic3D, FramedBevel,
// ThinBevel, HoverOutline, SoftBevel): face, background, rings from the
// look's own colour table, focus mark inside the frame, caption.
#pragma once

#include "Look.h"

#include <algorithm>

namespace xpcontrols::looks {

class BevelLook : public Look
{
public:
    void Paint(Canvas &canvas) const override;

protected:
    // The ring colours for the drawing state the background returned.
    virtual void RingColoursFor(const Canvas &canvas, DrawingState background,
                                RingColours &colours) const = 0;
    virtual int OuterPenStyle(const Canvas &) const { return host::gdi::PS_SOLID; }
    virtual COLORREF FocusColour(const Canvas &canvas, COLORREF face) const;
    // What an oval draws instead of the rings.
    virtual void PaintOval(Canvas &, COLORREF /*face*/) const {}
};

// Colours 9 and 10 (outer left and top) in one colour, 11 and 12 in another.
inline void SetOuterRing(RingColours &colours, COLORREF leftTop, COLORREF rightBottom)
{
    colours.Set(9, 10, leftTop);
    colours.Set(11, 12, rightBottom);
}

// The state of the looks with a plain raised edge: pressed (2) while latched,
// else the background's state but never below raised (1).
inline DrawingState RaisedOrPressed(const Canvas &canvas, DrawingState background)
{
    return canvas.Latched() ? DrawingState{2} : std::max(background, DrawingState{1});
}

// A one-pixel edge on the outer ring, white over grey, turned over when
// pressed.
inline void SetThinEdge(RingColours &colours, DrawingState state)
{
    if (state == 2)
        SetOuterRing(colours, kGrey, kWhite);
    else
        SetOuterRing(colours, kWhite, kGrey);
}

} // namespace xpcontrols::looks
