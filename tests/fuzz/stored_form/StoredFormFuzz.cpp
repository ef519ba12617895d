// A button's stored form on any text, read as the button reads it: a form
// that is refused says why; in one that is read, every font builds the
// caption's logical font and Qt font, every colour the button's colour
// scheme, and every picture is decoded as the button's Image and mouse icon
// are. (The widget itself is left out: linking the controls would double the
// time the fuzz build takes, and its other steps hold no conversion of a
// stored number.)
#include "xpcontrols/PropertyBag.h"
#include "xpcontrols/XPButton/ColorScheme.h"

#include <QFont>
#include <QGuiApplication>
#include <QJsonDocument>

#include <cstdint>
#include <cstdlib>

using xpcontrols::PropertyBag;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    // Fonts, system colours and the image plugins need the GUI side of Qt; no
    // display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromRawData(
        reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    if (!document.isArray())
        return 0;
    QString error;
    const auto bag = PropertyBag::FromJson(document.array(), &error);
    if (!bag) {
        Check(!error.isEmpty());
        return 0;
    }
    for (const PropertyBag::Entry &entry : bag->Entries()) {
        if (const auto *font = std::get_if<xpcontrols::FontObject>(&entry.value)) {
            Check(xpcontrols::FontSizeInRange(font->size));
            for (const int dpi : {96, 144, 0}) {
                const auto logFont = xpcontrols::BuildCaptionLogFont(*font, dpi);
                Check(logFont.lfHeight <= 0 && logFont.lfWeight == font->weight);
            }
            Check(font->toQFont().pointSizeF() > 0);
        } else if (const auto *picture = std::get_if<xpcontrols::PictureObject>(&entry.value)) {
            const host::gdi::DecodedPicture &decoded = picture->Decoded();
            Check(&decoded == &xpcontrols::PictureObject(*picture).Decoded());
        } else if (std::holds_alternative<xpcontrols::ColorValue>(entry.value)) {
            const std::int32_t color = bag->ReadColor(entry.key, 0);
            for (const std::int32_t style : {2, 3, 7})
                xpcontrols::BuildColorScheme(style, static_cast<xpcontrols::COLORREF>(color),
                                             static_cast<xpcontrols::COLORREF>(color));
        }
    }
    const auto again = PropertyBag::FromJson(bag->ToJson(), &error);
    Check(again.has_value() && *again == *bag);
    return 0;
}
