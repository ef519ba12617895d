// A host for a report-first run: it reads the drives through the real host
// and changes nothing. A deletion is noted as a finding and then answered as
// if it had happened (the file reads as gone to the sweep that asked), an
// attribute change is answered as done, nothing is kept in the quarantine
// and nothing is sent to the journal.
#pragma once

#include "host/Host.h"

#include <QJsonObject>
#include <QSet>

#include <vector>

namespace host {

// A file a sweep would delete.
struct Finding
{
    QString drive;
    QString path; // as the program shows it
    QString reason;
    std::optional<std::int64_t> size;
    QString sha256; // hex; empty when the file cannot be read

    QJsonObject ToJson() const;
};

// Exit statuses of a report-first run, as virus scanners give them.
inline constexpr int DryRunClean = 0;
inline constexpr int DryRunFound = 1;
inline constexpr int DryRunError = 2;

class DryRunHost final : public Host
{
public:
    // `mark` goes before every message box, which is passed on when
    // `printMessages` (it says what was done); otherwise message boxes are
    // dropped (a --json report). The mark is each program's own text for
    // "not done".
    explicit DryRunHost(Host &real, QString mark = {}, bool printMessages = true)
        : m_real(real), m_mark(std::move(mark)), m_printMessages(printMessages)
    {
    }

    // One JSON object a line, one line per finding.
    QByteArray FindingsAsJsonLines() const;
    int ExitStatus() const { return m_findings.empty() ? DryRunClean : DryRunFound; }

    // The files the sweep would delete, in order.
    const std::vector<Finding> &Findings() const { return m_findings; }

    QStringList GetLogicalDriveStringsA() override { return m_real.GetLogicalDriveStringsA(); }
    int GetDriveTypeA(const QString &root) override { return m_real.GetDriveTypeA(root); }
    DriveAccess OpenDrive(const QString &root) override { return m_real.OpenDrive(root); }
    void CloseDrive(const QString &root) override { m_real.CloseDrive(root); }
    bool PathFileExistsA(const DrivePath &path) override;
    std::optional<std::int64_t> FileLen(const DrivePath &path) override;
    std::optional<std::uint32_t> GetAttr(const DrivePath &path) override
    {
        return m_real.GetAttr(path);
    }
    // Answered as done where the drive shows the entry's bits, so that a
    // report does not promise what a drive (exFAT on an older kernel) cannot do.
    AttrChange SetAttr(const DrivePath &path, std::uint32_t) override
    {
        return m_real.GetAttr(path) ? AttrChange(AttrChange::Done)
                                    : AttrChange(AttrChange::Unknown);
    }
    bool Kill(const DrivePath &path) override;
    bool ListDirectory(const DrivePath &path,
                       const std::function<bool(const DirEntry &)> &visit) override
    {
        return m_real.ListDirectory(path, visit);
    }
    std::optional<QStringList> ReadLines(const DrivePath &path, int maxLines) override
    {
        return m_real.ReadLines(path, maxLines);
    }
    QString FoundPath(const DrivePath &path) override { return m_real.FoundPath(path); }
    KeptFile KeepFile(const DrivePath &path, const QString &reason) override;
    bool IsKeptFile(const DrivePath &, const KeptFile &) override { return true; }
    void DropKept(const KeptFile &) override {}
    std::optional<QByteArray> FileSha256(const DrivePath &path) override
    {
        return m_real.FileSha256(path);
    }

    std::uint64_t GetTickCount() override { return m_real.GetTickCount(); }
    SYSTEMTIME GetLocalTime() override { return m_real.GetLocalTime(); }
    bool SetLocalTime(const SYSTEMTIME &) override { return false; }
    std::optional<QString> RegRead(const QString &name) override { return m_real.RegRead(name); }
    RegWriteResult RegWrite(const QString &, const QString &) override
    {
        return RegWriteResult::Failed;
    }
    bool RegDelete(const QString &) override { return false; }
    QString ApplicationDir() override { return m_real.ApplicationDir(); }
    int StartProgram(const QString &, const QStringList &, int) override { return 1; }
    bool OpenUrl(const QString &) override { return false; }
    void DoEvents() override { m_real.DoEvents(); }
    void MsgBox(const QString &text, int style, const QString &title) override
    {
        if (m_printMessages)
            m_real.MsgBox(m_mark + text, style, title);
    }
    void Journal(const JournalRecord &) override {}

private:
    static QString Key(const DrivePath &path);
    bool Deleted(const DrivePath &path) const { return m_deleted.contains(Key(path)); }

    Host &m_real;
    QString m_mark;
    bool m_printMessages;
    std::vector<Finding> m_findings;
    QSet<QString> m_findingKeys;
    QSet<QString> m_deleted;
};

} // namespace host
