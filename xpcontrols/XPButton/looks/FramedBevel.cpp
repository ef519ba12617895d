// FramedBevel: a black frame round two rings, white over grey, turned over
// while pressed or latched.
#include "BevelLook.h"

namespace xpcontrols::looks {

namespace {

class FramedBevel final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState background,
                        RingColours &colours) const override
    {
        const DrawingState state = RaisedOrPressed(canvas, background);
        const COLORREF leftTop = state == 2 ? kGrey : kWhite;
        const COLORREF rightBottom = state == 2 ? kWhite : kGrey;
        for (int ring : {1, 5}) {
            colours.Set(ring, ring + 1, leftTop);
            colours.Set(ring + 2, ring + 3, rightBottom);
        }
        colours.Set(9, 12, kBlack);
    }
};

} // namespace

const Look &FramedBevelLook()
{
    static const FramedBevel look;
    return look;
}

} // namespace xpcontrols::looks
