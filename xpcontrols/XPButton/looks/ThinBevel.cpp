// ThinBevel: a one-pixel edge, white over grey, turned over while pressed or
// latched.
#include "BevelLook.h"

#include <algorithm>

namespace xpcontrols::looks {

namespace {

class ThinBevel final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState background,
                        RingColours &colours) const override
    {
        const DrawingState state =
            canvas.Latched() ? DrawingState{2} : std::max(background, DrawingState{1});
        colours.Set(1, 8, kNone);
        if (state == 2)
            SetOuterRing(colours, kGrey, kWhite);
        else
            SetOuterRing(colours, kWhite, kGrey);
    }
};

} // namespace

const Look &ThinBevelLook()
{
    static const ThinBevel look;
    return look;
}

} // namespace xpcontrols::looks
