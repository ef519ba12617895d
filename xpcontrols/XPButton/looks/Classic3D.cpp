// Classic3D: two rings, white and light grey over grey and black; a black
// frame with the default look; sunken while latched.
#include "BevelLook.h"

namespace xpcontrols::looks {

namespace {

constexpr COLORREF kLight = host::gdi::RGB(233, 233, 233);

class Classic3D final : public BevelLook
{
protected:
    void RingColoursFor(const Canvas &canvas, DrawingState background,
                        RingColours &colours) const override
    {
        // Latched (held as a toggle, or checked) replaces the background state with 3, the sunken
        // case below.
        const DrawingState state = canvas.Latched() ? 3 : background;
        switch (state) {
        case 0:
            colours.Set(1, 4, kNone);
            colours.Set(5, 6, kLight);
            colours.Set(7, 8, kGrey);
            SetOuterRing(colours, kWhite, kBlack);
            break;
        // Focused: both rings are shown raised and the outer ring is all black.
        case 1:
            colours.Set(1, 2, kLight);
            colours.Set(3, 4, kGrey);
            colours.Set(5, 6, kWhite);
            colours.Set(7, 8, kBlack);
            SetOuterRing(colours, kBlack, kBlack);
            break;
        // Pressed: only the middle ring's right and bottom are grey, and the outer left and top
        // are black only with the default look.
        case 2:
            colours.Set(1, 6, kNone);
            colours.Set(7, 8, kGrey);
            SetOuterRing(colours, canvas.DefaultLook() ? kBlack : kWhite, kBlack);
            break;
        // Latched: the light colour moves to the middle right and bottom, and the outer ring is
        // black left and top and white right and bottom.
        default:
            colours.Set(1, 6, kNone);
            colours.Set(7, 8, kLight);
            SetOuterRing(colours, kBlack, kWhite);
            break;
        }
    }
};

} // namespace

const Look &Classic3DLook()
{
    // One shared instance serves every button; it has no state of its own.
    static const Classic3D look;
    return look;
}

} // namespace xpcontrols::looks
