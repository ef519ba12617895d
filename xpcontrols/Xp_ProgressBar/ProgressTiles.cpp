/*
 * Builds the progress bar's pictures in memory on first request and keeps them in function-local
 * statics. The frame is rings of grey shades on white with softened corners. Each colour set comes
 * from three colours of one column per look: they are blended row by row, then mixed with white in
 * three amounts to give the three tiles. StretchCopy is the single routine that copies these
 * pictures onto a bar, scaling by nearest pixel.
 */
#include "xpcontrols/Xp_ProgressBar/ProgressTiles.h"

#include <QColor>

#include <algorithm>
#include <cmath>

namespace xpcontrols::progress_tiles {

namespace {

// Column 5 of the full-colour tile: the top row, the darkest row (the sixth,
// row 5) and the bottom row. The other rows are blended between them.
struct TileColours
{
    QRgb top;
    QRgb darkest;
    QRgb bottom;
    int bandRow = -1; // a lighter band drawn into this row, if any
    QRgb band = 0;
};

constexpr int kDarkestRow = 5;

const TileColours kSets[kTileSetCount] = {
    {0xFF95E996, 0xFF28D22B, 0xFF76E277},                // master
    {0xFF409FFF, 0xFF0076EC, 0xFF3399FF},                // blue
    {0xFF5791B9, 0xFF073B26, 0xFF37749E},                // bluemet
    {0xFFECD39F, 0xFFD8A62F, 0xFFE2C366},                // goldmet
    {0xFF95B38E, 0xFF74A66A, 0xFF98C88C, 2, 0xFFC3E3BA}, // grmet
    {0xFFCBCBCB, 0xFF6B6B6B, 0xFFA8A8A8},                // greymet
    {0xFFFFE996, 0xFFFFD22B, 0xFFFFE277},                // orangemet
    {0xFFE9A87F, 0xFFE57E3F, 0xFFECB899},                // redmet
};

QRgb Mix(QRgb a, QRgb b, double t)
{
    const auto channel = [&](int ca, int cb) {
        // Blends each channel linearly: t = 0 gives a and t = 1 gives b. For example, 0x95 towards
        // 0x28 at t = 0.4 gives 149 - 109 * 0.4 = 105.4, which rounds to 105. qRgb makes the
        // result opaque.
        return static_cast<int>(std::lround(ca + (cb - ca) * t));
    };
    return qRgb(channel(qRed(a), qRed(b)), channel(qGreen(a), qGreen(b)),
                channel(qBlue(a), qBlue(b)));
}

// The colour of column 5 in a row of the full-colour tile.
QRgb RowColour(const TileColours &c, int row)
{
    // A band row takes its colour as given instead of the blend; in the table only grmet has one,
    // at row 2.
    if (row == c.bandRow)
        return c.band;
    if (row <= kDarkestRow)
        return Mix(c.top, c.darkest, static_cast<double>(row) / kDarkestRow);
    // Rows 6 to 9 move from the darkest to the bottom colour in quarters, so row 9 gives (9 - 5) /
    // 4 = 1, the bottom colour itself.
    return Mix(c.darkest, c.bottom,
               static_cast<double>(row - kDarkestRow) / (kTileHeight - 1 - kDarkestRow));
}

TileSet MakeSet(const TileColours &colours)
{
    // Paleness of tiles (0), (1), (2): the share of white mixed in.
    static constexpr double kPaleness[3] = {0.55, 0.3, 0.0};
    TileSet set;
    for (int t = 0; t < 3; ++t) {
        QImage tile(kTileWidth, kTileHeight, QImage::Format_ARGB32);
        for (int y = 0; y < kTileHeight; ++y) {
            const QRgb row = Mix(RowColour(colours, y), qRgb(255, 255, 255), kPaleness[t]);
            for (int x = 0; x < kTileWidth; ++x) {
                // The outer columns are a shade darker, which rounds the block.
                const bool edge = x == 0 || x == kTileWidth - 1;
                // An 8% blend towards black on columns 0 and 7 only.
                tile.setPixel(x, y, edge ? Mix(row, qRgb(0, 0, 0), 0.08) : row);
            }
        }
        set[static_cast<size_t>(t)] = tile;
    }
    return set;
}

QImage MakeFrame()
{
    constexpr QRgb white = 0xFFFFFFFF, outer = 0xFF6B696B, second = 0xFFBDBEBD, third = 0xFFEFEFEF,
                   cornerDark = 0xFF7B7D7B, cornerLight = 0xFFADAAA5;
    QImage img(kFrameWidth, kFrameHeight, QImage::Format_ARGB32);
    img.fill(white);
    for (int y = 0; y < kFrameHeight; ++y) {
        for (int x = 0; x < kFrameWidth; ++x) {
            // The distance to the nearest edge: 0 gives the outer shade, 1 and 2 the inner shades,
            // and 3 or more stays white.
            const int ring = std::min({x, y, kFrameWidth - 1 - x, kFrameHeight - 1 - y});
            img.setPixel(x, y, ring == 0 ? outer : ring == 1 ? second : ring == 2 ? third : white);
        }
    }
    // Round the four corners: the outermost pixel white, the ring's corner
    // softened across the diagonal.
    const auto corner = [&](int x0, int y0, int dx, int dy) {
        img.setPixel(x0, y0, white);
        img.setPixel(x0 + dx, y0, cornerLight);
        img.setPixel(x0, y0 + dy, cornerLight);
        img.setPixel(x0 + dx, y0 + dy, cornerDark);
    };
    // dx and dy point inward from each corner.
    corner(0, 0, 1, 1);
    corner(kFrameWidth - 1, 0, -1, 1);
    corner(0, kFrameHeight - 1, 1, -1);
    corner(kFrameWidth - 1, kFrameHeight - 1, -1, -1);
    return img;
}

} // namespace

const QImage &Frame()
{
    // A function-local static is built only once, on the first call.
    static const QImage frame = MakeFrame();
    return frame;
}

const QImage &Blank()
{
    static const QImage blank = [] {
        QImage tile(kTileWidth, kTileHeight, QImage::Format_ARGB32);
        tile.fill(0xFFFFFFFF);
        return tile;
    }();
    return blank;
}

const TileSet &Set(int look)
{
    static const std::array<TileSet, kTileSetCount> sets = [] {
        std::array<TileSet, kTileSetCount> all;
        for (int i = 0; i < kTileSetCount; ++i)
            all[static_cast<size_t>(i)] = MakeSet(kSets[i]);
        return all;
    }();
    // Looks out of range are clamped, so -1 gives master and 9 gives redmet.
    return sets[static_cast<size_t>(std::clamp(look, 0, kTileSetCount - 1))];
}

void StretchCopy(QImage &target, int x, int y, int width, int height, const QImage &source, int sx,
                 int sy, int sourceWidth, int sourceHeight)
{
    if (width <= 0 || height <= 0 || sourceWidth <= 0 || sourceHeight <= 0 || source.isNull())
        return;
    const int x0 = std::max(x, 0), x1 = std::min(x + width, target.width());
    const int y0 = std::max(y, 0), y1 = std::min(y + height, target.height());
    for (int ty = y0; ty < y1; ++ty) {
        // Integer division maps each target row back to a source row: drawing 3 source rows over 6
        // target rows reads rows sy + 0, 0, 1, 1, 2, 2. The 64-bit product keeps large sizes from
        // overflowing.
        const int fy =
            sy + static_cast<int>(static_cast<long long>(ty - y) * sourceHeight / height);
        // Target rows whose source row falls outside the image keep their pixels.
        if (fy < 0 || fy >= source.height())
            continue;
        // Both images must hold 32-bit pixels, as the ARGB32 images made here do.
        const auto *from = reinterpret_cast<const QRgb *>(source.constScanLine(fy));
        auto *to = reinterpret_cast<QRgb *>(target.scanLine(ty));
        for (int tx = x0; tx < x1; ++tx) {
            const int fx =
                sx + static_cast<int>(static_cast<long long>(tx - x) * sourceWidth / width);
            if (fx >= 0 && fx < source.width())
                to[tx] = from[fx];
        }
    }
}

} // namespace xpcontrols::progress_tiles
