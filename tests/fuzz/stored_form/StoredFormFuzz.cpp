// A button's stored form on any text, as a window's layout or xpgallery's
// --read-bag reads it: a form that is refused says why; one that is read
// builds the button (its font, colours, picture and mouse icon), which is
// drawn and written back, and its written form is read again as it was
// written.
#include "xpcontrols/XPButton/XPButton.h"

#include <QApplication>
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
    // Widgets need the GUI side of Qt; no display is used.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    new QApplication(*argc, *argv);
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
    QWidget window;
    xpcontrols::XPButton button(&window);
    button.resize(89, 25);
    button.Read(*bag);
    button.Refresh();
    Check(button.BackBufferImage().size() == button.size());

    PropertyBag written;
    button.Write(written);
    const auto again = PropertyBag::FromJson(written.ToJson(), &error);
    Check(again.has_value() && *again == written);
    return 0;
}
