// Pictures for the drawing layer: icons, the picture queries and the scaled
// copies the controls draw pictures from.
#pragma once

#include "DeviceContext.h"

namespace host::gdi {

// An icon: colour with per-pixel transparency (an icon file's image). A
// monochrome icon (one bit per pixel) has no colour bitmap of its own.
class Icon
{
public:
    Icon() = default;
    explicit Icon(const QImage &image, bool monochrome = false)
        : m_image(image.convertToFormat(QImage::Format_ARGB32_Premultiplied)),
          m_monochrome(monochrome)
    {
    }
    bool IsNull() const { return m_image.isNull(); }
    bool IsMonochrome() const { return m_monochrome; }
    int Width() const { return m_image.width(); }
    int Height() const { return m_image.height(); }
    const QImage &Image() const { return m_image; }

private:
    QImage m_image;
    bool m_monochrome = false;
};

// A picture object's handle: an icon for icon and cursor files, a bitmap for
// every other image file (BMP, PNG, ...); both null when the data is no image.
struct PictureHandle
{
    Bitmap bitmap;
    Icon icon;
};

// The widest and tallest picture decoded. A file's header can declare any
// size in a few bytes (an RLE bitmap of 64 bytes, a PNG of one colour), and
// decoding one of 5700 x 5700 takes seconds and hundreds of megabytes; a
// picture on a button needs nothing near this.
inline constexpr int MaxPictureSide = 4096;

// An image file decoded, or why not: the size its header declares is read
// first, and a picture larger than MaxPictureSide either way is refused
// before any pixel is decoded.
struct DecodedPicture
{
    enum class Problem
    {
        None,
        NotAnImage, // no image this layer reads, or one whose size it cannot learn
        TooLarge,
    };
    PictureHandle handle;
    Problem problem = Problem::NotAnImage;
    QSize declaredSize; // as the header declares it (invalid when unknown)
};
DecodedPicture DecodePicture(const QByteArray &data);

// Why a picture was not decoded, for a message ("5700 × 5700 is larger than
// 4096 × 4096"); empty when it was.
QString PictureProblemText(const DecodedPicture &picture);

// What GetObjectA reports of a bitmap (width, height, bits per pixel) and
// whether it has pixels at all.
struct BITMAP
{
    std::int32_t bmWidth = 0;
    std::int32_t bmHeight = 0;
    std::uint16_t bmBitsPixel = 0;
    bool hasBits = false;
};
BITMAP GetObject(const Bitmap &bitmap);

// GetIconInfo: the colour bitmap (transparent pixels black; null for a
// monochrome icon) and the one-bit mask (transparent pixels 1). Both belong
// to the caller.
struct ICONINFO
{
    Bitmap color;
    Bitmap mask;
};
ICONINFO GetIconInfo(const Icon &icon);

// CopyImage: a copy scaled to cx x cy (bitmaps pixel for pixel as
// StretchBlt does; icons smoothly). A size of 0 keeps that extent; a negative
// size cannot be made and gives a null copy.
Bitmap CopyImage(const Bitmap &bitmap, int cx, int cy);
Icon CopyImage(const Icon &icon, int cx, int cy);

// DrawIconEx(dc, x, y, icon, 0, 0, 0, null, DI_NORMAL): the icon at its own
// size, its transparent pixels leaving the target as it was.
void DrawIconEx(DeviceContext &dc, int x, int y, const Icon &icon);

} // namespace host::gdi
