// Colour ramps for gradient fills, and the screen extent that decides how
// coarse their bands are.
#pragma once

#include "SystemColors.h"

#include <QSize>

#include <optional>
#include <vector>

namespace host::gdi {

// `count` colours from `from` to `to`: the channels step in single precision,
// each entry is clamped to 0..255 and truncated. The first entry is `from`
// itself; a single entry is just `from`.
std::vector<COLORREF> BuildGradient(COLORREF from, COLORREF to, int count);

// The primary screen's size in pixels (800 x 600 when there is no screen).
QSize ScreenSize();
// Fixes the screen size ScreenSize reports (tests); std::nullopt returns to
// the real screen.
void SetScreenSize(const std::optional<QSize> &size);

} // namespace host::gdi
