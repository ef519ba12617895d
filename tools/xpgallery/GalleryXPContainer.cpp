#include "Gallery.h"

namespace xpgallery {

Result RenderXPContainer(const Request &)
{
    return {QImage(), QStringLiteral("XPContainer is not available yet")};
}

} // namespace xpgallery
