#include "ShownText.h"

namespace host {

namespace {

bool NeedsEscape(char16_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029;
}

void AppendHex(QString &out, char16_t c, int digits)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += QLatin1Char(Digits[(c >> shift) & 0xF]);
}

} // namespace

QString ShownName(QStringView name)
{
    qsizetype first = 0;
    while (first < name.size() && !NeedsEscape(name[first].unicode()))
        ++first;
    if (first == name.size())
        return name.toString();

    QString out;
    out.reserve(name.size() + 8);
    out += name.first(first);
    for (qsizetype i = first; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!NeedsEscape(c)) {
            out += QChar(c);
            continue;
        }
        switch (c) {
        case u'\n':
            out += QLatin1String("\\n");
            break;
        case u'\r':
            out += QLatin1String("\\r");
            break;
        case u'\t':
            out += QLatin1String("\\t");
            break;
        case 0x2028:
        case 0x2029:
            out += QLatin1String("\\u");
            AppendHex(out, c, 4);
            break;
        default:
            out += QLatin1String("\\x");
            AppendHex(out, c, 2);
            break;
        }
    }
    return out;
}

} // namespace host
