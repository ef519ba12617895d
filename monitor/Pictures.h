// The monitor's own pictures: the banner Image1 (198 × 86 pixels) and the
// shield of the window and notification-area icons. The build draws them once
// (tools/artwork) into the program's resources; Artwork.h loads them.
#pragma once

#include <QImage>

namespace monitor {

inline constexpr int BannerWidth = 198;
inline constexpr int BannerHeight = 86;

QImage DrawBanner();
// The shield with its tick on a transparent square of `size` pixels.
QImage DrawShieldIcon(int size);

} // namespace monitor
