// ThinBevel: a one-pixel edge, white over grey, turned over while pressed or
// latched.
#include "BevelLook.h"

namespace xpcontrols::looks {

namespace {

class ThinBevel final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState background,
                        RingColours &colours) const override
    {
        colours.Set(1, 8, kNone);
        SetThinEdge(colours, RaisedOrPressed(canvas, background));
    }
};

} // namespace

const Look &ThinBevelLook()
{
    static const ThinBevel look;
    return look;
}

} // namespace xpcontrols::looks
