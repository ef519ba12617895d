#include "DriveSweep.h"

#include "host/ShownText.h"

#include <QCoreApplication>

#include <vector>

namespace monitor {

namespace {

const QString AutorunName = QStringLiteral("autorun.inf");
const QString ShellExecuteKeyword = QStringLiteral("shellexecute");
const QString OpenKeyword = QStringLiteral("open");
// The outcomes recorded in the system journal.
const QString FoundOutcome = QStringLiteral("found");
const QString DeletedOutcome = QStringLiteral("deleted");
const QString NotDeletedOutcome = QStringLiteral("delete-failed");
const QString MissingOutcome = QStringLiteral("missing");
const QString UnreachableOutcome = QStringLiteral("unreachable");

// A drive's folder and the target its autorun.inf names come from the drive
// and may hold control characters; they enter log lines escaped.
using host::ShownName;

// The files a purge acts on, as the drive spells them.
struct Files
{
    QString autorun;
    QString target;
};

// The log lines: %1 is the drive's root, %2 the file its autorun.inf names.
class Pass
{
    Q_DECLARE_TR_FUNCTIONS(DriveSweep)

public:
    Pass(host::Host &host, MonitorLog &log, const std::function<bool()> &ended)
        : m_host(host), m_log(log), m_ended(ended)
    {
    }

    void Run()
    {
        // No capacity: every drive of the list is swept, however many there are.
        const QStringList roots = m_host.GetLogicalDriveStringsA();
        for (const QString &root : roots) {
            if (m_host.GetDriveTypeA(root) != host::DRIVE_REMOVABLE)
                continue;
            if (root == QLatin1String("A:\\"))
                continue;
            // The drive is held open only while it is swept.
            const host::DriveSession session(m_host, root);
            if (!session.Access().reached) {
                ReportUnreachable(root, session.Access());
                continue;
            }
            if (!SweepDrive(root))
                return;
        }
    }

private:
    // A drive that cannot be reached is told once, not at every pass.
    void ReportUnreachable(const QString &root, const host::DriveAccess &access)
    {
        if (!access.report)
            return;
        Log(tr("%1无法访问：%2").arg(ShownName(root), ShownName(access.problem)), root, QString(),
            host::JournalWarning, UnreachableOutcome);
    }

    // False once the program has ended during a yield of this drive.
    bool SweepDrive(const QString &root)
    {
        // The existence and length tests take the root with a doubled
        // separator ("E:\\autorun.inf"), which names the same file. Every
        // path is given with its root, so it is resolved on this drive only.
        // A drive without one has nothing to read: its second line would be
        // empty text, which names no program.
        const host::DrivePath testPath(root, u'\\' + AutorunName);
        if (!host::GetFileExists(m_host, testPath))
            return true;
        const auto length = m_host.FileLen(testPath);
        if (length && *length == 0)
            return ReportCleanDrive(root);

        const host::DrivePath autorunPath(root, AutorunName);
        const QString line = host::ReadFileLine(m_host, 2, autorunPath);
        if (line.startsWith(ShellExecuteKeyword))
            return PurgeShellExecute(root, autorunPath, line.mid(ShellExecuteKeyword.size() + 1));
        if (line.startsWith(OpenKeyword))
            return PurgeOpen(root, autorunPath, line.mid(OpenKeyword.size() + 1));
        return true;
    }

    // The program an entry names: a path read from the file, below this root.
    static host::DrivePath TargetPath(const QString &root, const QString &target)
    {
        return host::DrivePath(root, target, host::DrivePath::Source::File);
    }

    bool PurgeShellExecute(const QString &root, const host::DrivePath &autorunPath,
                           const QString &target)
    {
        m_log.ClearLog();
        const host::DrivePath targetPath = TargetPath(root, target);
        if (!host::GetFileExists(m_host, targetPath))
            return PurgeAutorunOnly(root, autorunPath, target);
        // The records name the files as the drive spells them, taken while
        // they are still there.
        const Files files{m_host.FoundPath(autorunPath), m_host.FoundPath(targetPath)};
        Log(tr("%1%2发现").arg(ShownName(root), ShownName(target)), root, files.target,
            host::JournalNotice, FoundOutcome);
        const auto [autorun, targetFile] = DeleteBoth(autorunPath, targetPath);
        ReportDeletions(root, target, files, autorun, targetFile);
        return Purged(root);
    }

    bool PurgeOpen(const QString &root, const host::DrivePath &autorunPath, const QString &target)
    {
        m_log.ClearLog();
        const host::DrivePath targetPath = TargetPath(root, target);
        if (!host::GetFileExists(m_host, targetPath))
            return PurgeAutorunOnly(root, autorunPath, target);
        const Files files{m_host.FoundPath(autorunPath), m_host.FoundPath(targetPath)};
        Log(tr("%1autorun.inf发现").arg(ShownName(root)), root, files.autorun, host::JournalNotice,
            FoundOutcome);
        const auto [autorun, targetFile] = DeleteBoth(autorunPath, targetPath);
        if (!Yield())
            return false;
        ReportDeletions(root, target, files, autorun, targetFile);
        return Purged(root);
    }

    // The entry names a program that is not on the drive.
    bool PurgeAutorunOnly(const QString &root, const host::DrivePath &autorunPath,
                          const QString &target)
    {
        const Files files{m_host.FoundPath(autorunPath),
                          m_host.FoundPath(TargetPath(root, target))};
        const Deletion autorun = Delete(autorunPath);
        if (!Yield())
            return false;
        Log(tr("%1%2不存在").arg(ShownName(root), ShownName(target)), root, files.target,
            host::JournalInfo, MissingOutcome);
        LogDeletion(AutorunDeletionLine(root, autorun.gone), root, files.autorun, autorun);
        return Purged(root);
    }

    bool ReportCleanDrive(const QString &root)
    {
        if (!Yield())
            return false;
        m_log.ClearLog();
        m_log.AddLogLine(tr("%1中没有检测到U盘病毒生成").arg(ShownName(root)));
        return true;
    }

    // What became of one file the purge deletes: whether it is gone, and
    // whether it was kept in the quarantine first.
    struct Deletion
    {
        bool gone = false;
        host::KeptFile kept;
    };

    std::pair<Deletion, Deletion> DeleteBoth(const host::DrivePath &autorunPath,
                                             const host::DrivePath &targetPath)
    {
        // Both are kept, with one commit to disk, before their attributes
        // change, so that the copies hold them as the drive had them.
        std::vector<host::KeptFile> kept =
            m_host.KeepFiles({{autorunPath, QLatin1String(host::ReasonAutorunInf)},
                              {targetPath, QLatin1String(host::ReasonAutorunTarget)}});
        Deletion autorun{false, std::move(kept[0])};
        Deletion target{false, std::move(kept[1])};
        m_host.SetAttr(autorunPath, 0);
        m_host.SetAttr(targetPath, 0);
        host::KillKept(m_host, autorunPath, autorun.kept, AnyFile);
        host::KillKept(m_host, targetPath, target.kept, AnyFile);
        autorun.gone = Gone(autorunPath);
        target.gone = Gone(targetPath);
        return {std::move(autorun), std::move(target)};
    }

    Deletion Delete(const host::DrivePath &path)
    {
        Deletion deletion{false, m_host.KeepFile(path, QLatin1String(host::ReasonAutorunInf))};
        m_host.SetAttr(path, 0);
        host::KillKept(m_host, path, deletion.kept, AnyFile);
        deletion.gone = Gone(path);
        return deletion;
    }

    // The purge deletes what the names name, whatever it holds: a file that
    // changed after it was kept (still being written) is kept again.
    static bool AnyFile(const host::KeptFile &) { return true; }

    // A deletion is reported as done unless the file is still there after
    // it; a drive pulled out in the meantime leaves nothing behind to report.
    bool Gone(const host::DrivePath &path) { return !host::GetFileExists(m_host, path); }

    void ReportDeletions(const QString &root, const QString &target, const Files &files,
                         const Deletion &autorun, const Deletion &targetFile)
    {
        LogDeletion(AutorunDeletionLine(root, autorun.gone), root, files.autorun, autorun);
        LogDeletion((targetFile.gone ? tr("%1%2删除成功") : tr("%1%2删除失败"))
                        .arg(ShownName(root), ShownName(target)),
                    root, files.target, targetFile);
    }

    // A line of the log, also recorded in the system journal with the drive
    // and the file the drive holds. The record goes first: where standard
    // output is the journal, the printed line that follows it is left out.
    void Log(const QString &line, const QString &root, const QString &file, int priority,
             const QString &outcome)
    {
        Log({line, priority, outcome, root, file});
    }

    void Log(const host::JournalRecord &record)
    {
        m_host.Journal(record);
        m_log.AddLogLine(record.message);
        m_purgeLines.append(record.message);
    }

    // The record of a deletion names the quarantine item that keeps the
    // file; one that could not be kept is a warning that says why.
    void LogDeletion(const QString &line, const QString &root, const QString &file,
                     const Deletion &deletion)
    {
        host::JournalRecord record{line, deletion.gone ? host::JournalNotice : host::JournalWarning,
                                   deletion.gone ? DeletedOutcome : NotDeletedOutcome, root, file};
        host::NoteKept(record, deletion.kept);
        Log(record);
    }

    static QString AutorunDeletionLine(const QString &root, bool gone)
    {
        return (gone ? tr("%1autorun.inf 删除成功") : tr("%1autorun.inf 删除失败"))
            .arg(ShownName(root));
    }

    // False when the program ended while pending events ran.
    bool Yield()
    {
        m_host.DoEvents();
        return !(m_ended && m_ended());
    }

    // The purge of a drive has written all its lines.
    bool Purged(const QString &root)
    {
        m_log.DrivePurged(root, m_purgeLines);
        m_purgeLines.clear();
        return true;
    }

    host::Host &m_host;
    MonitorLog &m_log;
    const std::function<bool()> &m_ended;
    QStringList m_purgeLines;
};

} // namespace

void SweepDrives(host::Host &host, MonitorLog &log, const std::function<bool()> &ended)
{
    Pass(host, log, ended).Run();
}

} // namespace monitor
