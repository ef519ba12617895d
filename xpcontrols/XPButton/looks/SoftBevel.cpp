// SoftBevel: a two-pixel bevel, light grey over grey, turned over while
// pressed or latched.
#include "BevelLook.h"

namespace xpcontrols::looks {

namespace {

constexpr COLORREF kLight = host::gdi::RGB(231, 231, 231); // RGB(223, 223, 223) shifted by 8

class SoftBevel final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState, RingColours &colours) const override
    {
        const bool sunken = canvas.Latched() || canvas.PressedLook();
        const COLORREF leftTop = sunken ? kGrey : kLight;
        const COLORREF rightBottom = sunken ? kLight : kGrey;
        colours.Set(1, 4, kNone);
        for (int ring : {5, 9}) {
            colours.Set(ring, ring + 1, leftTop);
            colours.Set(ring + 2, ring + 3, rightBottom);
        }
    }
};

} // namespace

const Look &SoftBevelLook()
{
    static const SoftBevel look;
    return look;
}

} // namespace xpcontrols::looks
