#include "WormSweep.h"

#include "host/NameCase.h"
#include "host/ShownText.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QHash>

#include <optional>
#include <vector>

namespace cleaner {

namespace {

const QString DriveA = QStringLiteral("A:\\");

bool IsSweptDriveType(int type)
{
    return type == host::DRIVE_REMOVABLE || type == host::DRIVE_FIXED;
}

// A listed entry, named by its own bytes.
host::DrivePath EntryPath(const QString &root, const host::DirEntry &entry)
{
    return host::DrivePath::Listed(root, entry.bytes, entry.name);
}

// Whether the entry is a folder: from the listing when it tells, otherwise
// from the attributes.
bool IsFolder(host::Host &host, const QString &root, const host::DirEntry &entry)
{
    using Kind = host::DirEntry::Kind;
    switch (entry.kind) {
    case Kind::Directory:
        return true;
    case Kind::RegularFile:
    case Kind::Symlink:
    case Kind::Other:
        return false;
    case Kind::Unknown:
        break;
    }
    const auto attributes = host.GetAttr(EntryPath(root, entry));
    return attributes && (*attributes & host::FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Whether the name ends in ".exe" in any case. Only such an entry can be a
// folder's companion: no character but these four folds to '.', 'e' or 'x'.
bool EndsInExe(QByteArrayView bytes)
{
    if (bytes.size() < 4)
        return false;
    const char *suffix = bytes.data() + bytes.size() - 4;
    return suffix[0] == '.' && (suffix[1] | 0x20) == 'e' && (suffix[2] | 0x20) == 'x' &&
           (suffix[3] | 0x20) == 'e';
}

// Whether the sweep looks at the entry: a folder, or one whose kind the
// listing does not tell.
bool IsVisited(QByteArrayView bytes, host::DirEntry::Kind kind)
{
    using Kind = host::DirEntry::Kind;
    return (kind == Kind::Directory || kind == Kind::Unknown) && bytes != "." && bytes != "..";
}

// The entries of one root, read with one listing. Whether a folder's
// companion exists is answered from here rather than by asking the drive
// once per folder: a name the drive does not hold costs the host a search
// of the whole root for a match without regard to case. Only what the sweep
// visits (folders, and entries whose kind the listing does not tell) and the
// names that end in ".exe" are kept, and only their names are decoded; the
// rest of the root is passed over as it is read.
class RootListing
{
public:
    RootListing(host::Host &host, const QString &root)
    {
        using Kind = host::DirEntry::Kind;
        // A listing that fails part-way keeps what it read; the entries after
        // the failure are not swept.
        const auto keep = [this](QByteArrayView bytes, Kind kind) {
            readAny = true;
            return EndsInExe(bytes) || IsVisited(bytes, kind);
        };
        complete = host.ListDirectory(host::DrivePath(root, QString()), keep,
                                      [this](const host::DirEntry &entry) {
                                          if (EndsInExe(entry.bytes))
                                              AddCompanion(entry);
                                          if (IsVisited(entry.bytes, entry.kind))
                                              entries.push_back(entry);
                                          return true;
                                      });
    }

    // The entry the drive finds for the folder's name with ".exe": the exact
    // name, else one that matches it without regard to case. Names compare
    // without regard to case only when both are valid UTF-8: two names that
    // are not would read alike once decoded. Null when there is none.
    const host::DirEntry *FindCompanion(const QByteArray &folder) const
    {
        if (const auto it = m_exact.constFind(folder); it != m_exact.cend())
            return &m_companions[*it];
        if (m_folded.isEmpty() || !host::IsCleanName(folder))
            return nullptr;
        if (const auto it = m_folded.constFind(host::FoldedName(folder)); it != m_folded.cend())
            return &m_companions[*it];
        return nullptr;
    }

    // The folders and unknown entries, in listing order.
    std::vector<host::DirEntry> entries;
    // Whether the whole root was read, and whether any entry was.
    bool complete = false;
    bool readAny = false;

private:
    // Indexed by the name before its ".exe"; where several names match
    // without regard to case, the first listed one is found.
    void AddCompanion(const host::DirEntry &entry)
    {
        const std::size_t index = m_companions.size();
        m_companions.push_back(entry);
        const QByteArrayView stem = QByteArrayView(entry.bytes).chopped(4);
        if (entry.bytes.endsWith(".exe"))
            m_exact.insert(stem.toByteArray(), index);
        if (!host::IsCleanName(stem))
            return;
        const QByteArray folded = host::FoldedName(stem);
        if (!m_folded.contains(folded))
            m_folded.insert(folded, index);
    }

    std::vector<host::DirEntry> m_companions;
    QHash<QByteArray, std::size_t> m_exact;
    QHash<QByteArray, std::size_t> m_folded;
};

class RootSweep
{
public:
    RootSweep(host::Host &host, SweepControls &controls, const QString &root, SweepTally &tally)
        : m_host(host), m_controls(controls), m_root(root), m_tally(tally)
    {
    }

    // False when the program began ending.
    bool Run()
    {
        const RootListing listing(m_host, m_root);
        std::vector<Copy> batch;
        for (const auto &entry : listing.entries) {
            if (auto copy = Find(listing, entry)) {
                batch.push_back(std::move(*copy));
                if (batch.size() == BatchSize && !Remove(batch))
                    return false;
            }
        }
        if (!Remove(batch))
            return false;
        ReportDrive(listing);
        return true;
    }

private:
    // A worm copy found beside its folder.
    struct Copy
    {
        QString folderName;
        host::DrivePath folder;
        host::DrivePath candidate;
        QString copyFile; // as the drive spells it, for the records
    };
    // The copies are kept in batches of this many, with one commit to disk
    // each, and removed after.
    static constexpr std::size_t BatchSize = 128;

    std::optional<Copy> Find(const RootListing &listing, const host::DirEntry &entry)
    {
        if (!IsFolder(m_host, m_root, entry))
            return std::nullopt;
        const host::DirEntry *copy = listing.FindCompanion(entry.bytes);
        if (!copy)
            return std::nullopt;
        // Only a regular file is a copy: a folder or a link named like one
        // never is, nor is a file whose length cannot be read.
        using Kind = host::DirEntry::Kind;
        if (copy->kind != Kind::RegularFile && copy->kind != Kind::Unknown)
            return std::nullopt;
        // Both are acted on by the names the listing gave, so the folder a\b
        // stays one name rather than a path one level down; the texts show
        // the candidate as the folder's name with ".exe".
        host::DrivePath folder = EntryPath(m_root, entry);
        host::DrivePath candidate =
            host::DrivePath::Listed(m_root, copy->bytes, entry.name + u".exe");
        // The listing found the candidate by its own name, so no lookup
        // without regard to case follows; a candidate gone since has no length.
        const auto length = m_host.FileLen(candidate);
        if (!length || *length != WormCopyLength)
            return std::nullopt;
        // The records name the copy as the drive spells it, taken while it
        // is still there.
        QString copyFile = m_host.FoundPath(candidate);
        return Copy{entry.name, std::move(folder), std::move(candidate), std::move(copyFile)};
    }

    // Keeps the batch's copies before anything changes, attributes included,
    // then removes them one by one. False when the program began ending: the
    // copies not reached stay on the drive, and out of the quarantine.
    bool Remove(std::vector<Copy> &batch)
    {
        std::vector<host::Host::KeepRequest> requests;
        requests.reserve(batch.size());
        for (const Copy &copy : batch)
            requests.push_back({copy.candidate, QLatin1String(host::ReasonWormCopy)});
        std::vector<host::KeptFile> kept = m_host.KeepFiles(requests);
        bool going = true;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (going)
                going = Remove(batch[i], kept[i]);
            else
                m_host.DropKept(kept[i]);
        }
        batch.clear();
        return going;
    }

    bool Remove(const Copy &copy, host::KeptFile &kept)
    {
        // A folder whose bits the drive cannot show (exFAT on an older
        // kernel) may still be hidden: it is not reported as restored.
        const host::AttrChange restore = m_host.SetAttr(copy.folder, 0);
        const bool restored = restore;
        m_host.SetAttr(copy.candidate, 0);
        // A copy that changed after it was kept is kept again while it is
        // still a copy's length; another file put in its place stays.
        const bool removed =
            host::KillKept(m_host, copy.candidate, kept, [](const host::KeptFile &again) {
                return again.size == WormCopyLength;
            });
        ++(removed ? m_tally.removed : m_tally.notRemoved);
        if (!restored)
            ++m_tally.notRestored;
        m_host.DoEvents();
        if (m_controls.Ending())
            return false;
        // Each record goes before its line: where standard output is the
        // journal, the printed line that follows it is left out.
        const QString status = restored ? RestoredStatus(m_root, copy.folderName)
                                        : RestoreFailedStatus(m_root, copy.folderName);
        if (!restored) {
            m_host.Journal({status, host::JournalWarning,
                            restore.Result() == host::AttrChange::Unknown
                                ? QStringLiteral("attributes-unknown")
                                : QStringLiteral("restore-failed"),
                            m_root, m_host.FoundPath(copy.folder)});
        }
        m_controls.SetStatus(status);
        const QString shown = copy.candidate.Text();
        const QString line = removed ? RemovedLine(shown) : RemoveFailedLine(shown);
        host::JournalRecord record{line, removed ? host::JournalNotice : host::JournalWarning,
                                   removed ? QStringLiteral("removed")
                                           : QStringLiteral("remove-failed"),
                                   m_root, copy.copyFile};
        host::NoteKept(record, kept);
        m_host.Journal(record);
        m_controls.AddListLine(line);
        return true;
    }

    // A line for the drive: swept, or not (wholly or part-way) read. A root
    // that was not read is a failure; the journal hears of it.
    void ReportDrive(const RootListing &listing)
    {
        if (listing.complete) {
            m_controls.AddDriveLine(DriveSweptLine(m_root));
            return;
        }
        ++m_tally.unreadDrives;
        const QString line =
            !listing.readAny ? DriveUnreadLine(m_root) : DriveBrokenOffLine(m_root);
        m_host.Journal({line, host::JournalWarning, QStringLiteral("drive-unread"), m_root, {}});
        m_controls.AddDriveLine(line);
    }

    host::Host &m_host;
    SweepControls &m_controls;
    const QString &m_root;
    SweepTally &m_tally;
};

} // namespace

// The root and the names come from the drive and may hold control
// characters; they enter the lines escaped. %1 is the drive's root, %2 the
// folder's name.
QString NotDoneMark()
{
    return QCoreApplication::translate("WormSweep", "[未执行] ");
}

QString RestoredStatus(const QString &root, const QString &folder)
{
    return QCoreApplication::translate("WormSweep", "查找到被病毒隐藏的文件夹%1%2已恢复")
        .arg(host::ShownName(root), host::ShownName(folder));
}

QString RestoreFailedStatus(const QString &root, const QString &folder)
{
    return QCoreApplication::translate("WormSweep", "查找到被病毒隐藏的文件夹%1%2恢复失败")
        .arg(host::ShownName(root), host::ShownName(folder));
}

QString RemovedLine(const QString &copyPath)
{
    return QCoreApplication::translate("WormSweep", "查找到病毒Worm.Floder.a %1已清除")
        .arg(host::ShownName(copyPath));
}

QString RemoveFailedLine(const QString &copyPath)
{
    return QCoreApplication::translate("WormSweep", "查找到病毒Worm.Floder.a %1清除失败")
        .arg(host::ShownName(copyPath));
}

QString DriveSweptLine(const QString &root)
{
    return QCoreApplication::translate("WormSweep", "驱动器%1检测完毕").arg(host::ShownName(root));
}

QString DriveUnreadLine(const QString &root)
{
    return QCoreApplication::translate("WormSweep", "驱动器%1无法读取,未能检测")
        .arg(host::ShownName(root));
}

QString DriveBrokenOffLine(const QString &root)
{
    return QCoreApplication::translate("WormSweep", "驱动器%1读取中断,检测不完整")
        .arg(host::ShownName(root));
}

QString ClosingMessage(int count)
{
    return QCoreApplication::translate("WormSweep", "已完成检测！共清除Worm.Floder.a个数为%1个")
        .arg(count);
}

QString ClosingMessage(const SweepTally &tally)
{
    QString message = ClosingMessage(tally.removed);
    if (tally.Failures() == 0)
        return message;
    QStringList failures;
    if (tally.notRemoved > 0)
        failures.append(
            QCoreApplication::translate("WormSweep", "清除失败%1个").arg(tally.notRemoved));
    if (tally.notRestored > 0)
        failures.append(
            QCoreApplication::translate("WormSweep", "文件夹恢复失败%1个").arg(tally.notRestored));
    if (tally.unreadDrives > 0)
        failures.append(QCoreApplication::translate("WormSweep", "无法读取的驱动器%1个")
                            .arg(tally.unreadDrives));
    // The separator between the failures.
    return message % u'\n' % failures.join(QCoreApplication::translate("WormSweep", ","));
}

int ExitStatus(const SweepTally &tally)
{
    if (tally.Failures() > 0)
        return SweepHadFailures;
    return tally.removed > 0 ? SweepRemovedAll : SweepFoundNothing;
}

QString ClosingTitle()
{
    return QCoreApplication::translate("WormSweep", "提示");
}

SweepTally SweepDrivesTallied(host::Host &host, SweepControls &controls)
{
    controls.SetStartEnabled(false);
    SweepTally tally;
    const QStringList roots = host.GetLogicalDriveStringsA();
    for (const QString &root : roots) {
        if (!IsSweptDriveType(host.GetDriveTypeA(root)))
            continue;
        if (root == DriveA)
            continue;
        // The drive is held open only while it is swept.
        const host::DriveSession session(host, root);
        if (!session.Access().reached) {
            ++tally.unreadDrives;
            const QString line = DriveUnreadLine(root);
            controls.AddDriveLine(line);
            host.Journal({line, host::JournalWarning, QStringLiteral("drive-unread"), root, {}});
            continue;
        }
        if (!RootSweep(host, controls, root, tally).Run()) {
            tally.ended = true;
            return tally;
        }
    }
    controls.SetProgressValue(controls.ProgressMax());
    host.MsgBox(ClosingMessage(tally), host::MB_ICONINFORMATION, ClosingTitle());
    return tally;
}

int SweepAllDrives(host::Host &host, SweepControls &controls)
{
    const SweepTally tally = SweepDrivesTallied(host, controls);
    return tally.ended ? -1 : tally.removed;
}

} // namespace cleaner
