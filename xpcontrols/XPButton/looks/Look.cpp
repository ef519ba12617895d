/*
 * Maps a ButtonStyle number to its shared painter. Any value not listed, out-of-range numbers
 * included, gets the Classic3D painter.
 */
#include "Look.h"

namespace xpcontrols::looks {

const Look &LookFor(std::int32_t buttonStyle)
{
    switch (buttonStyle) {
    case FramedBevel:
        return FramedBevelLook();
    case BlueFrame:
        return BlueFrameLook();
    case EtchedFlat:
        return EtchedFlatLook();
    case ThinBevel:
        return ThinBevelLook();
    case HoverOutline:
        return HoverOutlineLook();
    case SoftBevel:
        return SoftBevelLook();
    case RoundedBevel:
        return RoundedBevelLook();
    default:
        return Classic3DLook();
    }
}

} // namespace xpcontrols::looks
