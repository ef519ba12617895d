/*
 * Turns raw artwork held in the program's resources into the banner picture and the window's icon.
 */
#include "monitor/Artwork.h"

#include "host/Language.h"
#include "monitor/Pictures.h"

#include <QResource>

namespace monitor {

namespace {

QImage ArtworkImage(const QString &name)
{
    const QResource resource(QStringLiteral(":/monitor/artwork/") + name);
    // Raw pixels from the resource, which ImageFromRawArtwork decodes into an image.
    return ImageFromRawArtwork(resource.uncompressedData());
}

} // namespace

QPixmap BannerPixmap()
{
    // Its subtitle is drawn in each language.
    return QPixmap::fromImage(ArtworkImage(host::CurrentLanguage() == host::Language::English
                                               ? QStringLiteral("en/banner.argb")
                                               : QStringLiteral("banner.argb")));
}

QIcon WindowIcon()
{
    QIcon icon;
    // One pixmap per size, so the icon can offer the closest size wherever it is drawn.
    for (const int size : {16, 32, 48})
        icon.addPixmap(
            QPixmap::fromImage(ArtworkImage(QStringLiteral("shield-%1.argb").arg(size))));
    return icon;
}

} // namespace monitor
