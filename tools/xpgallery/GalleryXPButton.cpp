#include "Gallery.h"

namespace xpgallery {

Result RenderXPButton(const Request &)
{
    return {QImage(), QStringLiteral("XPButton is not available yet")};
}

} // namespace xpgallery
