/*
 * Decodes image files into picture handles and answers the picture queries the controls make.
 * DecodePicture reads the declared size from the header, refuses oversized pictures before
 * decoding, and stores an icon for icon and cursor files or a bitmap otherwise. GetIconInfo splits
 * an icon's alpha into a colour bitmap and a one-bit mask. CopyImage scales bitmaps through two
 * device contexts and StretchBlt, and icons through QImage. DrawIconEx composes an icon over a
 * context.
 */
#include "Pictures.h"

#include <QBuffer>
#include <QImageReader>
#include <QtEndian>

namespace host::gdi {

namespace {

// An icon or cursor file: a zero word, then type 1 (icon) or 2 (cursor).
bool isIconFile(const QByteArray &data)
{
    // Six bytes is the directory header; byte 3 is the type word's high byte, which must be 0.
    return data.size() >= 6 && data[0] == 0 && data[1] == 0 && (data[2] == 1 || data[2] == 2) &&
           data[3] == 0;
}

// Whether the file's first image (the one a picture object shows) has one
// bit per pixel: such an icon is all mask and has no colour bitmap.
bool firstIconIsMonochrome(const QByteArray &data)
{
    constexpr qsizetype kEntry = 6; // the first directory entry
    if (data.size() < kEntry + 16)
        return false;
    const auto *bytes = reinterpret_cast<const uchar *>(data.constData());
    // Bytes 12 to 15 of the 16-byte directory entry hold the little-endian file offset of that
    // image's data.
    const quint32 offset = qFromLittleEndian<quint32>(bytes + kEntry + 12);
    // The image is a PNG (always colour) or a bitmap header whose bit count
    // sits 14 bytes in.
    if (offset > static_cast<quint32>(data.size()) - 16 || data.mid(offset, 4) == "\x89PNG")
        return false;
    return qFromLittleEndian<quint16>(bytes + offset + 14) == 1;
}

} // namespace

DecodedPicture DecodePicture(const QByteArray &data)
{
    DecodedPicture picture;
    if (data.isEmpty())
        return picture;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    // QImageReader::size reads only the header, so the size is known before any pixel is decoded;
    // an unknown size leaves the problem as NotAnImage.
    picture.declaredSize = reader.size();
    if (!picture.declaredSize.isValid())
        return picture;
    if (picture.declaredSize.width() > MaxPictureSide ||
        picture.declaredSize.height() > MaxPictureSide) {
        picture.problem = DecodedPicture::Problem::TooLarge;
        return picture;
    }
    const QImage image = reader.read();
    // A header that declared a smaller size than the image has is no picture.
    if (image.isNull() || image.width() > MaxPictureSide || image.height() > MaxPictureSide)
        return picture;
    // Both kinds keep the same decoded image; only an icon also records whether the file's first
    // image is monochrome.
    if (isIconFile(data))
        picture.handle.icon = Icon(image, firstIconIsMonochrome(data));
    else
        picture.handle.bitmap = Bitmap::FromImage(image);
    picture.problem = DecodedPicture::Problem::None;
    return picture;
}

QString PictureProblemText(const DecodedPicture &picture)
{
    switch (picture.problem) {
    case DecodedPicture::Problem::None:
        break;
    case DecodedPicture::Problem::NotAnImage:
        return QStringLiteral("not a picture that can be read");
    case DecodedPicture::Problem::TooLarge:
        return QStringLiteral("%1 × %2 is larger than %3 × %3")
            .arg(picture.declaredSize.width())
            .arg(picture.declaredSize.height())
            .arg(MaxPictureSide);
    }
    // Problem::None falls through to here and gives an empty string.
    return QString();
}

BITMAP GetObject(const Bitmap &bitmap)
{
    BITMAP record;
    // A null bitmap gives the zeroed record, with hasBits false.
    if (bitmap.IsNull())
        return record;
    record.bmWidth = bitmap.Width();
    record.bmHeight = bitmap.Height();
    record.bmBitsPixel = bitmap.IsMonochrome() ? 1 : 32;
    record.hasBits = true;
    return record;
}

ICONINFO GetIconInfo(const Icon &icon)
{
    // A monochrome icon gets a null colour bitmap, while the mask is always built at the icon's
    // size.
    ICONINFO info{icon.IsMonochrome() ? Bitmap() : Bitmap::Color(icon.Width(), icon.Height()),
                  Bitmap::Monochrome(icon.Width(), icon.Height())};
    for (int y = 0; y < icon.Height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(icon.Image().constScanLine(y));
        auto *color = info.color.IsNull()
                          ? nullptr
                          : reinterpret_cast<QRgb *>(info.color.Image().scanLine(y));
        auto *mask = reinterpret_cast<QRgb *>(info.mask.Image().scanLine(y));
        for (int x = 0; x < icon.Width(); ++x) {
            // Only fully transparent pixels count as clear (mask 1, colour black); any other alpha
            // is opaque, with its colour unpremultiplied and given full alpha.
            const bool clear = qAlpha(in[x]) == 0;
            if (color)
                color[x] = clear ? qRgb(0, 0, 0) : (qUnpremultiply(in[x]) | 0xFF000000u);
            mask[x] = clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return info;
}

Bitmap CopyImage(const Bitmap &bitmap, int cx, int cy)
{
    if (bitmap.IsNull() || cx < 0 || cy < 0)
        return Bitmap();
    // An extent of 0 keeps the source's, so CopyImage(b, 0, 0) of a 16 x 8 bitmap gives a 16 x 8
    // copy.
    cx = cx > 0 ? cx : bitmap.Width();
    cy = cy > 0 ? cy : bitmap.Height();
    DeviceContext source;
    source.SelectBitmap(bitmap);
    DeviceContext target;
    // The target has the same colour or monochrome kind as the source, so StretchBlt copies
    // between like bitmaps.
    target.SelectBitmap(bitmap.IsMonochrome() ? Bitmap::Monochrome(cx, cy) : Bitmap::Color(cx, cy));
    target.StretchBlt(0, 0, cx, cy, source, 0, 0, bitmap.Width(), bitmap.Height(), SRCCOPY);
    // Selecting a null bitmap hands back the filled target bitmap and detaches it from the
    // context.
    return target.SelectBitmap(Bitmap());
}

Icon CopyImage(const Icon &icon, int cx, int cy)
{
    if (icon.IsNull() || cx < 0 || cy < 0)
        return Icon();
    cx = cx > 0 ? cx : icon.Width();
    cy = cy > 0 ? cy : icon.Height();
    // Icons are scaled by QImage with smoothing rather than pixel for pixel, and keep their
    // monochrome flag.
    return Icon(icon.Image().scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                icon.IsMonochrome());
}

void DrawIconEx(DeviceContext &dc, int x, int y, const Icon &icon)
{
    if (!icon.IsNull())
        dc.DrawImage(x, y, icon.Image());
}

} // namespace host::gdi
