#include "Pictures.h"

namespace host::gdi {

BITMAP GetObject(const Bitmap &bitmap)
{
    BITMAP record;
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
    ICONINFO info{Bitmap::Color(icon.Width(), icon.Height()),
                  Bitmap::Monochrome(icon.Width(), icon.Height())};
    for (int y = 0; y < icon.Height(); ++y) {
        const auto *in = reinterpret_cast<const QRgb *>(icon.Image().constScanLine(y));
        auto *color = reinterpret_cast<QRgb *>(info.color.Image().scanLine(y));
        auto *mask = reinterpret_cast<QRgb *>(info.mask.Image().scanLine(y));
        for (int x = 0; x < icon.Width(); ++x) {
            const bool clear = qAlpha(in[x]) == 0;
            color[x] = clear ? qRgb(0, 0, 0) : (qUnpremultiply(in[x]) | 0xFF000000u);
            mask[x] = clear ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
        }
    }
    return info;
}

Bitmap CopyImage(const Bitmap &bitmap, int cx, int cy)
{
    if (bitmap.IsNull())
        return Bitmap();
    cx = cx > 0 ? cx : bitmap.Width();
    cy = cy > 0 ? cy : bitmap.Height();
    DeviceContext source;
    source.SelectBitmap(bitmap);
    DeviceContext target;
    target.SelectBitmap(bitmap.IsMonochrome() ? Bitmap::Monochrome(cx, cy) : Bitmap::Color(cx, cy));
    target.StretchBlt(0, 0, cx, cy, source, 0, 0, bitmap.Width(), bitmap.Height(), SRCCOPY);
    return target.SelectBitmap(Bitmap());
}

Icon CopyImage(const Icon &icon, int cx, int cy)
{
    if (icon.IsNull())
        return Icon();
    cx = cx > 0 ? cx : icon.Width();
    cy = cy > 0 ? cy : icon.Height();
    return Icon(icon.Image().scaled(cx, cy, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
}

void DrawIconEx(DeviceContext &dc, int x, int y, const Icon &icon)
{
    if (!icon.IsNull())
        dc.DrawImage(x, y, icon.Image());
}

} // namespace host::gdi
