// One painter per ButtonStyle. A look paints the whole button onto the
// canvas: background, frame, focus mark, then caption and picture.
#pragma once

#include "Canvas.h"

#include <cstdint>

namespace xpcontrols::looks {

using host::gdi::TranslateColor;

class Look
{
public:
    virtual ~Look() = default;
    virtual void Paint(Canvas &canvas) const = 0;
};

// The painter of a ButtonStyle (0 to 7).
const Look &LookFor(std::int32_t buttonStyle);

// The eight looks, each in its own file.
const Look &Classic3DLook();
const Look &FramedBevelLook();
const Look &BlueFrameLook();
const Look &EtchedFlatLook();
const Look &ThinBevelLook();
const Look &HoverOutlineLook();
const Look &SoftBevelLook();
const Look &RoundedBevelLook();

} // namespace xpcontrols::looks
