// The monitor's pictures as the build drew them into the program's resources:
// nothing is drawn, and no font is opened for them, while the program starts.
#pragma once

#include <QIcon>
#include <QPixmap>

namespace monitor {

// The banner Image1, 198 × 86 pixels.
QPixmap BannerPixmap();
// The shield at 16, 32 and 48 pixels.
QIcon WindowIcon();

} // namespace monitor
