// The monitor's own pictures: the banner Image1 (198 × 86 pixels) and the
// shield of the window and notification-area icons. The build draws them once
// (tools/artwork) into the program's resources; Artwork.h loads them.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QFont>
#include <QImage>

namespace monitor {

inline constexpr int BannerWidth = 198;
inline constexpr int BannerHeight = 86;

// Its subtitle goes through the application's translators (the build draws
// one banner for each language).
QImage DrawBanner();
// The subtitle under the name, in its font and its box's width.
QString BannerSubtitle();
QFont BannerSubtitleFont();
inline constexpr int BannerSubtitleWidth = 124;
// The shield with its tick on a transparent square of `size` pixels.
QImage DrawShieldIcon(int size);

// The pictures as the program's resources hold them, so that nothing is
// decoded (and no image reader looked for) while the program starts: the
// width and the height as 32-bit little-endian numbers, then the pixels row by
// row as premultiplied ARGB in 32-bit little-endian words.
QByteArray RawArtwork(const QImage &image);
// The picture back; a null image when `data` is not such a picture.
QImage ImageFromRawArtwork(QByteArrayView data);

} // namespace monitor
