// Drawing a bitmap with a transparent key colour: the picture routine of
// XPButton, open for other callers.
#pragma once

#include "host/gdi/DeviceContext.h"

namespace xpcontrols {

// Copies `bitmap` onto `target` at `tr`, leaving every pixel of the key
// colour (the bitmap's top-left pixel) transparent. Where sr's right or
// bottom is 0 the source extent is `width` or `height`, written back into
// sr; where tr's right or bottom is 0 the target extent is `width` or
// `height`. A target smaller than width x height shrinks the drawing to fit,
// keeping its proportions, and the drawn size is written back.
void TransparentBlit(host::gdi::DeviceContext &target, const host::gdi::RECT &tr,
                     const host::gdi::Bitmap &bitmap, host::gdi::RECT &sr, int &width, int &height);

} // namespace xpcontrols
