// Picture loading on any bytes, as a button's Image and mouse icon are
// loaded: the size the header declares is learned first, a picture larger
// than the bound is never decoded, and what is decoded is a bitmap or an
// icon within the bound that gives the kind and size the controls draw from
// and scales to a button's picture sizes.
#include "host/gdi/Pictures.h"

#include <QGuiApplication>

#include <cstdint>
#include <cstdlib>

using namespace host::gdi;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

bool WithinBound(int width, int height)
{
    return width >= 1 && height >= 1 && width <= MaxPictureSide && height <= MaxPictureSide;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // The image plugins (ICO) and the drawing need the GUI side of Qt; no
    // display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray file(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size));
    const DecodedPicture picture = DecodePicture(file);
    const PictureHandle &handle = picture.handle;
    switch (picture.problem) {
    case DecodedPicture::Problem::TooLarge:
        Check(picture.declaredSize.width() > MaxPictureSide ||
              picture.declaredSize.height() > MaxPictureSide);
        [[fallthrough]];
    case DecodedPicture::Problem::NotAnImage:
        Check(handle.bitmap.IsNull() && handle.icon.IsNull());
        Check(!PictureProblemText(picture).isEmpty());
        return 0;
    case DecodedPicture::Problem::None:
        break;
    }
    Check(handle.bitmap.IsNull() != handle.icon.IsNull());
    Check(PictureProblemText(picture).isEmpty());
    if (!handle.bitmap.IsNull()) {
        const BITMAP record = GetObject(handle.bitmap);
        Check(record.hasBits && WithinBound(record.bmWidth, record.bmHeight));
        const Bitmap copy = CopyImage(handle.bitmap, 16, 48);
        Check(copy.Width() == 16 && copy.Height() == 48);
    } else {
        Check(WithinBound(handle.icon.Width(), handle.icon.Height()));
        const ICONINFO info = GetIconInfo(handle.icon);
        Check(info.color.IsNull() == handle.icon.IsMonochrome());
        Check(info.mask.Width() == handle.icon.Width());
        const Icon copy = CopyImage(handle.icon, 32, 24);
        Check(copy.Width() == 32 && copy.Height() == 24);
    }
    return 0;
}
