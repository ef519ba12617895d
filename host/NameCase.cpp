/*
 * Implements the case-blind name rules. Names that are pure ASCII are compared byte by byte, and
 * other names are decoded and compared as Unicode.
 */
#include "NameCase.h"

#include <QString>
#include <QUtf8StringView>

#include <algorithm>

namespace host {

namespace {

bool isUpperAscii(char c)
{
    return c >= 'A' && c <= 'Z';
}

} // namespace

bool IsAsciiName(QByteArrayView name)
{
    // The cast matters because char may be signed, and bytes of 0x80 and above would then be
    // negative. An empty name counts as ASCII.
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

bool IsCleanName(QByteArrayView name)
{
    return IsAsciiName(name) || QUtf8StringView(name).isValidUtf8();
}

QByteArray FoldedName(QByteArrayView name)
{
    // Non-ASCII names get Unicode case folding on their decoded text.
    if (!IsAsciiName(name))
        return QString::fromUtf8(name).toCaseFolded().toUtf8();
    QByteArray folded = name.toByteArray();
    for (char &c : folded) {
        if (isUpperAscii(c))
            c = static_cast<char>(c - 'A' + 'a');
    }
    return folded;
}

bool SameNameIgnoringCase(QByteArrayView a, QByteArrayView b)
{
    if (IsAsciiName(a) && IsAsciiName(b))
        return a.size() == b.size() && qstrnicmp(a.data(), a.size(), b.data(), b.size()) == 0;
    return QString::compare(QString::fromUtf8(a), QString::fromUtf8(b), Qt::CaseInsensitive) == 0;
}

} // namespace host
