#include "Gallery.h"

namespace xpgallery {

Result RenderXpProgressBar(const Request &)
{
    return {QImage(), QStringLiteral("Xp_ProgressBar is not available yet")};
}

} // namespace xpgallery
