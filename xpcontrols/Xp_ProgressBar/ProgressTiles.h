// The pictures the progress bar is drawn from: the rounded frame image of
// 59 x 13 pixels, the white eraser tile and the eight colour sets of three
// 8 x 10 block tiles. They are generated once, the first time they are asked
// for, and shared by every bar.
#pragma once

#include <QImage>

#include <array>

namespace xpcontrols {

inline constexpr int kTileWidth = 8;
inline constexpr int kTileHeight = 10;
inline constexpr int kFrameWidth = 59;
inline constexpr int kFrameHeight = 13;
inline constexpr int kTileSetCount = 8;

// Three tiles: (0) the palest, (1) paler, (2) the full colour.
using TileSet = std::array<QImage, 3>;

namespace progress_tiles {

const QImage &Frame();
const QImage &Blank();
// Sets in look order: master, blue, bluemet, goldmet, grmet, greymet,
// orangemet, redmet.
const TileSet &Set(int look);

// Copies the whole of `source` into the rectangle (x, y, width, height) of
// `target`, stretching or squeezing it by picking the nearest source pixel
// (rows and columns are repeated or dropped, never blended). Parts outside
// `target` are clipped; an empty rectangle draws nothing.
void StretchCopy(QImage &target, int x, int y, int width, int height, const QImage &source, int sx,
                 int sy, int sourceWidth, int sourceHeight);

} // namespace progress_tiles
} // namespace xpcontrols
