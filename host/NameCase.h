// Names compared without regard to case, as the drives of the system this
// program cleans compare them. One rule for the host's lookups and for the
// cleaner, which answers the same question from a listing of its own.
//
// A name is compared without regard to case only when it is clean text:
// plain ASCII or valid UTF-8. Two different names that are not would read
// alike once decoded, so such a name matches nothing but itself. Plain ASCII
// (nearly every name on a stick) is compared without decoding.
#pragma once

#include <QByteArray>
#include <QByteArrayView>

namespace host {

bool IsAsciiName(QByteArrayView name);
// Plain ASCII or valid UTF-8.
bool IsCleanName(QByteArrayView name);
// The key two clean names share when they match without regard to case:
// ASCII letters lowered, other text case-folded, as UTF-8.
QByteArray FoldedName(QByteArrayView name);
// Whether two clean names match without regard to case.
bool SameNameIgnoringCase(QByteArrayView a, QByteArrayView b);

} // namespace host
