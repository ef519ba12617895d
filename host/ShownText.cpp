#include "ShownText.h"

#include <QChar>

namespace host {

namespace {

// The lone surrogates that stand for the bytes 0x80-0xFF of a name that is
// not valid UTF-8 (no byte below 0x80 is ever invalid).
constexpr char16_t KeptByteBase = 0xDC00;
constexpr char16_t FirstKeptByte = 0xDC80;
constexpr char16_t LastKeptByte = 0xDCFF;

bool IsKeptByte(char16_t c)
{
    return c >= FirstKeptByte && c <= LastKeptByte;
}

void AppendHex(QString &out, char32_t c, int digits)
{
    static constexpr char Digits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += QLatin1Char(Digits[(c >> shift) & 0xF]);
}

// The code point at i and how many UTF-16 units it takes; a surrogate that
// is not half of a pair is a code point of its own here.
char32_t CodePointAt(QStringView text, qsizetype i, qsizetype &units)
{
    const char16_t c = text[i].unicode();
    units = 1;
    if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
        units = 2;
        return QChar::surrogateToUcs4(c, text[i + 1].unicode());
    }
    return c;
}

// How a code point is shown: empty when as it is.
QString Escape(char32_t c)
{
    QString out;
    if (c >= 0x20 && c < 0x7F)
        return out;
    switch (c) {
    case U'\n':
        return QStringLiteral("\\n");
    case U'\r':
        return QStringLiteral("\\r");
    case U'\t':
        return QStringLiteral("\\t");
    default:
        break;
    }
    if (c < 0x20 || c == 0x7F) {
        out = QStringLiteral("\\x");
        AppendHex(out, c, 2);
    } else if (c <= 0xFFFF && IsKeptByte(static_cast<char16_t>(c))) {
        out = QStringLiteral("\\x");
        AppendHex(out, c - KeptByteBase, 2);
    } else if ((c >= 0x80 && c <= 0x9F) || c == 0x2028 || c == 0x2029 || QChar::isSurrogate(c) ||
               QChar::category(c) == QChar::Other_Format) {
        out = c <= 0xFFFF ? QStringLiteral("\\u") : QStringLiteral("\\U");
        AppendHex(out, c, c <= 0xFFFF ? 4 : 8);
    }
    return out;
}

// The length of the valid UTF-8 sequence at i, or 0 when the byte there
// starts none (an overlong form, a surrogate, beyond U+10FFFF, cut short).
qsizetype ValidSequenceAt(QByteArrayView bytes, qsizetype i)
{
    const auto byte = [&](qsizetype k) { return static_cast<unsigned char>(bytes[k]); };
    const unsigned char lead = byte(i);
    if (lead < 0x80)
        return 1;
    qsizetype length = 0;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    } else {
        return 0;
    }
    if (i + length > bytes.size() || byte(i + 1) < low || byte(i + 1) > high)
        return 0;
    for (qsizetype k = 2; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80)
            return 0;
    return length;
}

} // namespace

QString ShownName(QStringView name)
{
    QString out;
    qsizetype done = 0; // the units already in out, or still to be copied as they are
    qsizetype units = 0;
    for (qsizetype i = 0; i < name.size(); i += units) {
        const QString escaped = Escape(CodePointAt(name, i, units));
        if (escaped.isEmpty())
            continue;
        if (out.isEmpty())
            out.reserve(name.size() + 8);
        out += name.sliced(done, i - done);
        out += escaped;
        done = i + units;
    }
    if (done == 0)
        return name.toString();
    out += name.sliced(done);
    return out;
}

QString DecodeName(QByteArrayView bytes)
{
    QString text;
    text.reserve(bytes.size());
    qsizetype start = 0; // the first byte of the valid run not yet decoded
    for (qsizetype i = 0; i < bytes.size();) {
        const qsizetype length = ValidSequenceAt(bytes, i);
        if (length > 0) {
            i += length;
            continue;
        }
        text += QString::fromUtf8(bytes.sliced(start, i - start));
        text += QChar(static_cast<char16_t>(KeptByteBase + static_cast<unsigned char>(bytes[i])));
        start = ++i;
    }
    text += QString::fromUtf8(bytes.sliced(start));
    return text;
}

QByteArray EncodeName(QStringView name)
{
    QByteArray bytes;
    bytes.reserve(name.size());
    qsizetype start = 0;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        if (!IsKeptByte(c) || (i > 0 && name[i - 1].isHighSurrogate()))
            continue;
        bytes += name.sliced(start, i - start).toUtf8();
        bytes += static_cast<char>(c - KeptByteBase);
        start = i + 1;
    }
    bytes += name.sliced(start).toUtf8();
    return bytes;
}

bool NameHasUndecodedBytes(QStringView name)
{
    for (qsizetype i = 0; i < name.size(); ++i)
        if (IsKeptByte(name[i].unicode()) && (i == 0 || !name[i - 1].isHighSurrogate()))
            return true;
    return false;
}

} // namespace host
