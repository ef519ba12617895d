#include "AnsiText.h"

#include <QStringDecoder>
#include <QStringEncoder>

#include <cstring>

namespace host::gdi {

namespace {

constexpr const char *kCodePage = "GBK";

// Bytes of one character in the code page; unmappable characters become "?".
QByteArray encodeChar(QStringEncoder &encoder, QStringView ch)
{
    if (!encoder.isValid())
        return ch.front().unicode() < 0x80 ? ch.toLatin1() : QByteArray("??", 2);
    QByteArray bytes = encoder.encode(ch);
    if (encoder.hasError() || bytes.isEmpty()) {
        encoder.resetState();
        return QByteArray("?", 1);
    }
    return bytes;
}

} // namespace

QByteArray ToAnsi(const QString &text)
{
    QStringEncoder encoder(kCodePage);
    QByteArray out;
    out.reserve(text.size() * 2);
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype n = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        out += encodeChar(encoder, QStringView(text).mid(i, n));
        i += n;
    }
    return out;
}

QString FromAnsi(const QByteArray &bytes)
{
    QStringDecoder decoder(kCodePage);
    if (!decoder.isValid())
        return QString::fromLatin1(bytes);
    return decoder.decode(bytes);
}

void CopyFaceName(const QString &name, char *field, int size)
{
    std::memset(field, 0, static_cast<std::size_t>(size));
    QStringEncoder encoder(kCodePage);
    int used = 0;
    for (qsizetype i = 0; i < name.size();) {
        const qsizetype n = name[i].isHighSurrogate() && i + 1 < name.size() ? 2 : 1;
        const QByteArray bytes = encodeChar(encoder, QStringView(name).mid(i, n));
        if (used + bytes.size() > size - 1)
            break;
        std::memcpy(field + used, bytes.constData(), static_cast<std::size_t>(bytes.size()));
        used += static_cast<int>(bytes.size());
        i += n;
    }
}

} // namespace host::gdi
