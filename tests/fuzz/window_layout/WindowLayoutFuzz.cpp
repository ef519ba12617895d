// The window-layout reader on any text: a document that is accepted gives
// every control a place in pixels, finds each control by name, and writes
// and reads back to the same layout.
#include "xpcontrols/WindowLayout.h"

#include <cstdint>
#include <cstdlib>

using xpcontrols::WindowLayout;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QString error;
    const auto layout = WindowLayout::FromJson(
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)),
        &error);
    if (!layout) {
        Check(!error.isEmpty());
        return 0;
    }
    const QSize window = layout->pixels();
    Check(window.width() >= 0 && window.height() >= 0);
    for (const auto &control : layout->controls) {
        const QRect place = control.pixels();
        Check(place.width() >= 0 && place.height() >= 0);
        Check(layout->Find(control.name) != nullptr);
    }
    const auto again = WindowLayout::FromJson(layout->ToJson(), &error);
    Check(again.has_value() && *again == *layout);
    return 0;
}
