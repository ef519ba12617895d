/*
 * Converts between Qt text and the GBK code page, using one encoder and one decoder per thread,
 * reset each time they are fetched. ToAnsi encodes the whole text in one call and goes character
 * by character only when some character fails. FromAnsi decodes, or reads the bytes as Latin-1
 * when the codec is unavailable. CopyFaceName encodes character by character so it can stop before
 * a character that would not fit.
 */
#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace host::gdi {

namespace {

constexpr const char *kCodePage = "GBK";

// Opening a converter is costly; each thread keeps one of each.
QStringEncoder &encoder()
{
    thread_local QStringEncoder instance(kCodePage);
    instance.resetState();
    return instance;
}

QStringDecoder &decoder()
{
    thread_local QStringDecoder instance(kCodePage);
    instance.resetState();
    return instance;
}

// Bytes of one character in the code page; unmappable characters become "?".
QByteArray encodeChar(QStringEncoder &enc, QStringView ch)
{
    // Without the codec, ASCII passes through and any other character becomes two question marks.
    if (!enc.isValid())
        return ch.front().unicode() < 0x80 ? ch.toLatin1() : QByteArray("??", 2);
    QByteArray bytes = enc.encode(ch);
    if (enc.hasError() || bytes.isEmpty()) {
        enc.resetState();
        return QByteArray("?", 1);
    }
    return bytes;
}

} // namespace

QByteArray ToAnsi(const QString &text)
{
    QStringEncoder &enc = encoder();
    if (enc.isValid()) {
        // The common case in one call; only text with unmappable characters
        // goes character by character.
        QByteArray whole = enc.encode(text);
        if (!enc.hasError())
            return whole;
        enc.resetState();
    }
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        // A surrogate pair is encoded as one character; an unpaired surrogate is encoded alone.
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out += encodeChar(enc, QStringView(text).mid(i, n));
        i += n;
    }
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    QStringDecoder &dec = decoder();
    if (!dec.isValid())
        return QString::fromLatin1(bytes);
    return dec.decode(bytes);
}

void CopyFaceName(const QString &name, char *field, int size)
{
    std::memset(field, 0, static_cast<std::size_t>(size));
    QStringEncoder &enc = encoder();
    int used = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray bytes = encodeChar(enc, QStringView(name).mid(i, n));
        // size - 1 keeps the last byte NUL: with size 4, "ab" followed by a two-byte character
        // needs 4 > 3 bytes, so the field holds only "ab".
        if (used + bytes.size() > size - 1)
            break;
        std::memcpy(field + used, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        used += static_cast<int>(bytes.size());
        i += n;
    }
}

} // namespace host::gdi
