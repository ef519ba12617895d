/*
 * Implements the report-first host's bookkeeping. KeepFile records each regular file a sweep would
 * delete as a Finding, once per key, and keeps nothing. Kill answers as done and marks the key
 * deleted, so later existence and length queries through this host report the file gone.
 * FindingsAsJsonLines writes the findings in the order they were recorded.
 */
#include "DryRunHost.h"

#include "host/linux/RootedDir.h"

#include <QJsonDocument>

namespace host {

QJsonObject Finding::ToJson() const
{
    QJsonObject json{{QStringLiteral("drive"), drive},
                     {QStringLiteral("path"), path},
                     {QStringLiteral("reason"), reason}};
    // A missing size becomes JSON null; the byte count is stored as a double because JSON has only
    // one number type.
    json.insert(QStringLiteral("size"),
                size ? QJsonValue(static_cast<double>(*size)) : QJsonValue());
    // A hash that could not be read is written as null, not as an empty string.
    json.insert(QStringLiteral("sha256"), sha256.isEmpty() ? QJsonValue() : QJsonValue(sha256));
    return json;
}

QByteArray DryRunHost::FindingsAsJsonLines() const
{
    QByteArray lines;
    for (const Finding &finding : m_findings)
        lines += QJsonDocument(finding.ToJson()).toJson(QJsonDocument::Compact) + '\n';
    return lines;
}

QString DryRunHost::Key(const DrivePath &path)
{
    // A listed name is keyed by its raw bytes in hex, so two names that decode to the same text
    // stay apart; the NUL here and the newline below keep a listed key from matching a text key
    // with the same root.
    if (path.IsListed())
        return path.Root() + u'\0' + QString::fromLatin1(path.ListedName().toHex());
    return path.Root() + u'\n' +
           linuxfs::NormaliseBelowRoot(path.Rest(), path.TextSource()).join(u'/');
}

bool DryRunHost::PathFileExistsA(const DrivePath &path)
{
    return !Deleted(path) && m_real.PathFileExistsA(path);
}

std::optional<std::int64_t> DryRunHost::FileLen(const DrivePath &path)
{
    if (Deleted(path))
        return std::nullopt;
    return m_real.FileLen(path);
}

KeptFile DryRunHost::KeepFile(const DrivePath &path, const QString &reason)
{
    const QString key = Key(path);
    // Records nothing for a path already answered as deleted, one already found, a missing entry
    // or a folder; the answer is always an empty KeptFile.
    if (Deleted(path) || m_findingKeys.contains(key) || !m_real.PathFileExistsA(path))
        return {};
    const auto attributes = m_real.GetAttr(path);
    if (attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    Finding finding{path.Root(), path.Text(), reason, m_real.FileLen(path), QString()};
    if (const auto hash = m_real.FileSha256(path))
        finding.sha256 = QString::fromLatin1(hash->toHex());
    m_findings.push_back(std::move(finding));
    m_findingKeys.insert(key);
    return {};
}

bool DryRunHost::Kill(const DrivePath &path)
{
    // Only what the real deletion could remove reads as removed: a missing
    // entry or a folder stays as it is.
    if (Deleted(path) || !m_real.PathFileExistsA(path))
        return false;
    const auto attributes = m_real.GetAttr(path);
    if (attributes && (*attributes & FILE_ATTRIBUTE_DIRECTORY))
        return false;
    if (!m_findingKeys.contains(Key(path)))
        KeepFile(path, QString());
    m_deleted.insert(Key(path));
    return true;
}

} // namespace host
