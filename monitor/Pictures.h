// The monitor's own pictures, drawn at run time so the program carries no
// image files: the banner Image1 (198 × 86 pixels) and the window icon.
#pragma once

#include <QIcon>
#include <QImage>

namespace monitor {

inline constexpr int BannerWidth = 198;
inline constexpr int BannerHeight = 86;

QImage DrawBanner();
QIcon DrawWindowIcon();

} // namespace monitor
