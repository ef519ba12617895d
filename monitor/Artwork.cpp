#include "monitor/Artwork.h"

namespace monitor {

QPixmap BannerPixmap()
{
    return QPixmap(QStringLiteral(":/monitor/artwork/banner.png"));
}

QIcon WindowIcon()
{
    QIcon icon;
    for (const int size : {16, 32, 48})
        icon.addFile(QStringLiteral(":/monitor/artwork/shield-%1.png").arg(size),
                     QSize(size, size));
    return icon;
}

} // namespace monitor
