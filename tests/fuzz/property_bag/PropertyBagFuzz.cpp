// The property bag's JSON form on any text: an array that is accepted is read
// through every reader, turned into the controls' fonts, and written and read
// back to the same bag.
#include "xpcontrols/PropertyBag.h"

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
    // Fonts need the GUI side of Qt; no display is used.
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
    const auto bag = PropertyBag::FromJson(document.array());
    if (!bag)
        return 0;
    for (const PropertyBag::Entry &entry : bag->Entries()) {
        const QString &key = entry.key;
        Check(bag->Contains(key.toUpper()) && bag->Contains(key.toLower()));
        bag->ReadLong(key, 7);
        bag->ReadInteger(key, 7);
        bag->ReadBoolean(key, true);
        bag->ReadNumber(key, 7.0);
        bag->ReadText(key, QString());
        bag->ReadColor(key, 7);
        bag->ReadPicture(key);
        const QFont font = bag->ReadFont(key, {}).toQFont();
        Check(font.weight() >= 1 && font.weight() <= 1000);
    }
    const auto again = PropertyBag::FromJson(bag->ToJson());
    Check(again.has_value() && *again == *bag);
    return 0;
}
