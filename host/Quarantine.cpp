/*
 * Converts quarantine records to and from JSON and checks that a stored path stays below its root.
 * ToJson writes byte fields as lowercase hex and times as UTC text with milliseconds.
 * QuarantineRecordFromJson reads every text field and then refuses the record at the first bad id,
 * path, size, digest or time. When error is not null, it reports the reason there.
 * SafePathComponents does the path check and can also be called on its own.
 */
#include "Quarantine.h"

#include <QJsonValue>

#include <cmath>

namespace host {

namespace {

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

QString TimeText(const QDateTime &time)
{
    // The UTC text carries its zone, so reading it back gives the same instant.
    return time.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> TimeFrom(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    const QDateTime time = QDateTime::fromString(value.toString(), Qt::ISODateWithMs);
    // Text that is not ISO, including an empty string, gives an invalid time, and the record is
    // refused.
    if (!time.isValid())
        return std::nullopt;
    return time;
}

} // namespace

QJsonObject QuarantineRecord::ToJson() const
{
    // JSON numbers are doubles, so sizes are exact only up to 2^53 bytes.
    QJsonObject json{
        {QStringLiteral("id"), id},
        {QStringLiteral("program"), program},
        {QStringLiteral("reason"), reason},
        {QStringLiteral("root"), root},
        {QStringLiteral("fsType"), fsType},
        {QStringLiteral("source"), source},
        {QStringLiteral("fsRoot"), fsRoot},
        {QStringLiteral("volumeUuid"), volumeUuid},
        {QStringLiteral("volumeLabel"), volumeLabel},
        // The names may be any bytes but "/" and NUL: kept exactly as hex.
        {QStringLiteral("rawPath"), Hex(rawPath)},
        {QStringLiteral("shownPath"), shownPath},
        {QStringLiteral("size"), static_cast<double>(size)},
        {QStringLiteral("sha256"), Hex(sha256)},
        {QStringLiteral("modified"), TimeText(modified)},
        {QStringLiteral("kept"), TimeText(kept)},
    };
    // When attributes are unknown the key is left out, and the reader leaves the field empty in
    // that case.
    if (attributes)
        json.insert(QStringLiteral("attributes"), static_cast<int>(*attributes));
    return json;
}

std::optional<QList<QByteArray>> SafePathComponents(const QByteArray &rawPath)
{
    // An empty path, an absolute path or a path containing NUL is refused before it is split.
    if (rawPath.isEmpty() || rawPath.startsWith('/') || rawPath.contains('\0'))
        return std::nullopt;
    // Splitting keeps empty parts, so "a//b" or "a/" is refused. "dir/x" gives the parts "dir" and
    // "x".
    const QList<QByteArray> parts = rawPath.split('/');
    for (const QByteArray &part : parts) {
        if (part.isEmpty() || part == "." || part == "..")
            return std::nullopt;
    }
    return parts;
}

std::optional<QuarantineRecord> QuarantineRecordFromJson(const QJsonObject &json, QString *error)
{
    const auto fail = [error](const QString &why) -> std::optional<QuarantineRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    // A key that is missing or not a string reads as an empty string.
    const auto text = [&json](const char *key) {
        return json.value(QLatin1String(key)).toString();
    };

    QuarantineRecord record;
    record.id = text("id");
    record.program = text("program");
    record.reason = text("reason");
    record.root = text("root");
    record.fsType = text("fsType");
    record.source = text("source");
    record.fsRoot = text("fsRoot");
    record.volumeUuid = text("volumeUuid");
    record.volumeLabel = text("volumeLabel");
    record.shownPath = text("shownPath");
    // The id is the only text field that must be present; the others may be empty.
    if (record.id.isEmpty())
        return fail(QStringLiteral("the record has no id"));

    const QString rawHex = text("rawPath");
    record.rawPath = QByteArray::fromHex(rawHex.toLatin1());
    // Bytes re-encoded as lowercase hex must equal the given text lowered, so a non-hex character
    // fails. "2F" is accepted and decodes to "/".
    if (record.rawPath.toHex() != rawHex.toLatin1().toLower())
        return fail(QStringLiteral("the record's path is not hexadecimal"));
    if (!SafePathComponents(record.rawPath))
        return fail(QStringLiteral("the record's path leaves its drive root: ") +
                    QString::fromUtf8(record.rawPath.toPercentEncoding("/")));

    const QJsonValue size = json.value(QLatin1String("size"));
    // The size must be a whole, non-negative number, so 1.5 and -1 are refused.
    if (!size.isDouble() || size.toDouble() < 0 || size.toDouble() != std::floor(size.toDouble()))
        return fail(QStringLiteral("the record's size is not a number of bytes"));
    record.size = static_cast<std::int64_t>(size.toDouble());

    record.sha256 = QByteArray::fromHex(text("sha256").toLatin1());
    // Only the decoded length is checked: 64 hex digits give 32 bytes.
    if (record.sha256.size() != 32)
        return fail(QStringLiteral("the record has no SHA-256"));

    const auto modified = TimeFrom(json.value(QLatin1String("modified")));
    const auto kept = TimeFrom(json.value(QLatin1String("kept")));
    if (!modified || !kept)
        return fail(QStringLiteral("the record's times are not readable"));
    record.modified = *modified;
    record.kept = *kept;

    const QJsonValue attributes = json.value(QLatin1String("attributes"));
    // Only bits 0, 1, 2 and 5 are kept, so 0xFF becomes 0x27. For a fractional number toInt
    // returns 0.
    if (attributes.isDouble())
        record.attributes = static_cast<std::uint32_t>(attributes.toInt()) & 0x27u;
    return record;
}

} // namespace host
