// The quarantine on real folders: what the sweeps keep before they delete,
// putting a kept file back, the records and limits it refuses or enforces,
// and report-first runs that change nothing. Drives are temporary folders
// given to the Linux host as drive roots; the store lies in a temporary
// folder of its own.
#include "cleaner/Headless.h"
#include "cleaner/WormSweep.h"
#include "host/DryRunHost.h"
#include "host/linux/LinuxHost.h"
#include "host/linux/QuarantineRestore.h"
#include "host/linux/QuarantineStore.h"
#include "monitor/DriveSweep.h"
#include "monitor/DryRun.h"

#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <functional>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace host::linuxfs;
using testing_support::LocalPath;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Sets both the access and the modification time to whole seconds without following a link; a
// failing ASSERT only leaves this helper.
void setModified(const QString &path, std::int64_t seconds)
{
    const timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, LocalPath(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

// Modification time in seconds from lstat, so a link's own time is read; -1 when the path does not
// exist.
std::int64_t modifiedOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(LocalPath(path).constData(), &st) == 0 ? st.st_mtim.tv_sec : -1;
}

// The raw 32-byte digest: items in the store are compared against it as it is, while KeptFile and
// journal hashes are compared against its hex form of 64 characters.
QByteArray sha256(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256);
}

// Exactly cleaner::WormCopyLength bytes starting with "MZ"; the sweeps in this file treat such a
// file beside a folder of the same name as a worm copy, while other content ("not a worm") is left
// alone.
QByteArray wormBytes()
{
    QByteArray bytes(static_cast<qsizetype>(cleaner::WormCopyLength), 'w');
    bytes[0] = 'M';
    bytes[1] = 'Z';
    return bytes;
}

// The Linux host over given folders, with the journal records it was sent
// and a hook that runs right after a file was kept.
class RecordingHost : public LinuxHost
{
public:
    using LinuxHost::LinuxHost;

    std::vector<host::JournalRecord> journal;
    // Runs after the base class has kept a file and before the caller deletes it, so a test can
    // change the file in between.
    std::function<void(const host::DrivePath &)> afterKeep;

    void Journal(const host::JournalRecord &record) override { journal.push_back(record); }
    host::KeptFile KeepFile(const host::DrivePath &path, const QString &reason) override
    {
        host::KeptFile kept = LinuxHost::KeepFile(path, reason);
        if (afterKeep)
            afterKeep(path);
        return kept;
    }
    // In the batch form the hook runs only once the whole batch has been kept, once per request
    // and in request order.
    std::vector<host::KeptFile> KeepFiles(const std::vector<KeepRequest> &files) override
    {
        std::vector<host::KeptFile> kept = LinuxHost::KeepFiles(files);
        for (const KeepRequest &file : files) {
            if (afterKeep)
                afterKeep(file.path);
        }
        return kept;
    }
};

// Collects monitor log lines in order; ClearLog empties them.
class CollectedLog final : public monitor::MonitorLog
{
public:
    QStringList lines;
    void ClearLog() override { lines.clear(); }
    void AddLogLine(const QString &line) override { lines.append(line); }
};

class QuarantineTest : public ::testing::Test
{
protected:
    // The store folder is only named here and not created; the dry-run test relies on it still
    // being absent afterwards.
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        stick = temp.filePath(QStringLiteral("stick"));
        ASSERT_TRUE(QDir().mkpath(stick));
        settings.dir = temp.filePath(QStringLiteral("state/stickguard/quarantine"));
    }

    // The only root is the stick folder, with the given drive type, and mounted volumes are left
    // out; keep=false gives a host without a quarantine, and each keeping host replaces the
    // fixture's store.
    std::unique_ptr<RecordingHost> makeHost(int type = host::DRIVE_REMOVABLE, bool keep = true)
    {
        LinuxHostOptions options;
        options.includeMountedVolumes = false;
        options.extraRoots = {{stick, type}};
        options.headless = true;
        auto made = std::make_unique<RecordingHost>(options);
        if (keep) {
            store = std::make_shared<QuarantineStore>(settings);
            made->SetQuarantine(store, QStringLiteral("test"));
        }
        made->GetLogicalDriveStringsA();
        return made;
    }

    // The drive root with its trailing slash, the form that item roots and DrivePath roots use.
    QString root() const { return stick + u'/'; }
    QString onStick(const QString &name) const { return stick + u'/' + name; }
    // A folder and its worm copy beside it.
    void addWormPair(const QString &folder)
    {
        QDir().mkpath(onStick(folder));
        WriteFile(onStick(folder + u".exe"), wormBytes());
    }
    // A worm sweep of the stick: the copies removed, and the lines printed.
    std::pair<int, QString> sweepWorms(host::Host &h)
    {
        QString printed;
        QTextStream out(&printed);
        cleaner::PrintedControls controls(out);
        const int removed = cleaner::SweepAllDrives(h, controls);
        // The stream is flushed so that its buffered text reaches the string before it is
        // returned.
        out.flush();
        return {removed, printed};
    }
    // Each item is a folder named by its id under the store folder, holding "data" and
    // "record.json".
    QString itemFile(const QString &id, const char *name) const
    {
        return settings.dir + u'/' + id + u'/' + QLatin1String(name);
    }

    // Keeps and deletes one file of the stick, as a sweep does.
    host::KeptFile keepAndDelete(RecordingHost &h, const QString &name)
    {
        const host::DrivePath path(root(), name);
        host::KeptFile kept = h.KeepFile(path, QLatin1String(host::ReasonWormCopy));
        // The file is deleted only through KillKept, after KeepFile, and that deletion must
        // succeed.
        EXPECT_TRUE(host::KillKept(h, path, kept));
        return kept;
    }

    RestoreResult restore(const QString &id, std::optional<QString> toDir = std::nullopt)
    {
        return RestoreQuarantined(*store, id, toDir, {});
    }

    // Rewrites an item's record, as someone who can write the store might.
    void tamper(const QString &id, const std::function<void(QJsonObject &)> &change)
    {
        const QString path = itemFile(id, "record.json");
        QJsonObject json = QJsonDocument::fromJson(ReadFile(path)).object();
        change(json);
        WriteFile(path, QJsonDocument(json).toJson());
    }

    QTemporaryDir temp;
    QString stick;
    QuarantineSettings settings;
    std::shared_ptr<QuarantineStore> store;
};

TEST_F(QuarantineTest, PurgeKeepsBothFilesWithTheirHashAndJournalsTheItems)
{
    const QByteArray autorun = "[AutoRun]\r\nopen=setup.exe\r\n";
    const QByteArray target = "a program the stick would start";
    WriteFile(onStick(QStringLiteral("autorun.inf")), autorun);
    WriteFile(onStick(QStringLiteral("setup.exe")), target);
    ::chmod(LocalPath(onStick(QStringLiteral("setup.exe"))).constData(), 0444);
    auto h = makeHost();
    CollectedLog log;

    monitor::SweepDrives(*h, log);

    EXPECT_FALSE(QFile::exists(onStick(QStringLiteral("autorun.inf"))));
    EXPECT_FALSE(QFile::exists(onStick(QStringLiteral("setup.exe"))));
    const auto items = store->List();
    ASSERT_EQ(items.size(), 2u);
    std::map<QString, QByteArray> bytesByReason = {
        {QLatin1String(host::ReasonAutorunInf), autorun},
        {QLatin1String(host::ReasonAutorunTarget), target}};
    for (const auto &item : items) {
        SCOPED_TRACE(item.reason.toStdString());
        // Each item's reason must be one of the two expected ones, so a third kind of item fails
        // the test here.
        ASSERT_EQ(bytesByReason.count(item.reason), 1u);
        const QByteArray &bytes = bytesByReason[item.reason];
        EXPECT_EQ(ReadFile(itemFile(item.id, "data")), bytes);
        EXPECT_EQ(item.sha256, sha256(bytes));
        EXPECT_EQ(item.size, bytes.size());
        EXPECT_EQ(item.root, root());
        EXPECT_EQ(item.program, QStringLiteral("test"));
        struct stat st
        {
        };
        ASSERT_EQ(::stat(LocalPath(itemFile(item.id, "data")).constData(), &st), 0);
        // Stored data is readable by its owner only, whatever mode the file had on the drive.
        EXPECT_EQ(st.st_mode & 07777, 0400u);
    }
    // The target's read-only bit was kept as the drive had it.
    const auto targetItem = std::find_if(items.begin(), items.end(), [](const auto &item) {
        return item.reason == QLatin1String(host::ReasonAutorunTarget);
    });
    EXPECT_EQ(targetItem->attributes, std::optional<std::uint32_t>(host::FILE_ATTRIBUTE_READONLY));
    struct stat storeStat
    {
    };
    ASSERT_EQ(::stat(LocalPath(settings.dir).constData(), &storeStat), 0);
    // The store folder itself is open to its owner only.
    EXPECT_EQ(storeStat.st_mode & 07777, 0700u);

    // Each deletion's record names its item and hash; the log reads as before.
    QStringList journaledIds;
    for (const auto &record : h->journal) {
        if (record.outcome != QLatin1String("deleted"))
            continue;
        EXPECT_FALSE(record.quarantineId.isEmpty());
        // 64 characters is the hex form of a 32-byte SHA-256 digest.
        EXPECT_EQ(record.sha256.size(), 64);
        journaledIds.append(record.quarantineId);
    }
    EXPECT_EQ(journaledIds.size(), 2);
    EXPECT_EQ(log.lines, QStringList({root() + QStringLiteral("autorun.inf发现"),
                                      root() + QStringLiteral("autorun.inf 删除成功"),
                                      root() + QStringLiteral("setup.exe删除成功")}));
}

TEST_F(QuarantineTest, WormSweepKeepsTheCopy)
{
    addWormPair(QStringLiteral("Photos"));
    // The worm sweep runs over a fixed drive type; the quarantine is set either way because keep
    // defaults to true.
    auto h = makeHost(host::DRIVE_FIXED);
    EXPECT_EQ(sweepWorms(*h).first, 1);

    EXPECT_FALSE(QFile::exists(onStick(QStringLiteral("Photos.exe"))));
    const auto items = store->List();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].reason, QLatin1String(host::ReasonWormCopy));
    // rawPath holds the file's bytes relative to the drive root, not a decoded name.
    EXPECT_EQ(items[0].rawPath, QByteArray("Photos.exe"));
    EXPECT_EQ(ReadFile(itemFile(items[0].id, "data")), wormBytes());
    EXPECT_EQ(items[0].sha256, sha256(wormBytes()));
    EXPECT_TRUE(store->CheckBytes(items[0], nullptr));
}

// A worm's copies are alike: their items share one copy of the bytes, and
// each still restores on its own after another was dropped.
TEST_F(QuarantineTest, AlikeCopiesShareTheirBytesAndEachRestores)
{
    const QStringList names{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
    for (const QString &name : names)
        addWormPair(name);
    auto h = makeHost(host::DRIVE_FIXED);
    EXPECT_EQ(sweepWorms(*h).first, 3);

    auto items = store->List();
    ASSERT_EQ(items.size(), 3u);
    struct stat first
    {
    };
    ASSERT_EQ(::stat(LocalPath(itemFile(items[0].id, "data")).constData(), &first), 0);
    // The three items with equal bytes share one inode, so its link count is 3, and that shared
    // file is still read-only.
    EXPECT_EQ(first.st_nlink, 3u);
    EXPECT_EQ(first.st_mode & 07777, 0400u);

    // Dropping one item must leave the shared bytes in place for the other two, which is checked
    // by CheckBytes and by restoring each of them.
    ASSERT_TRUE(store->Drop(items[0].id));
    for (std::size_t i = 1; i < items.size(); ++i) {
        EXPECT_TRUE(store->CheckBytes(items[i], nullptr));
        ASSERT_EQ(restore(items[i].id).outcome, RestoreResult::Outcome::Restored);
        EXPECT_EQ(ReadFile(onStick(QString::fromUtf8(items[i].rawPath))), wormBytes());
    }
    // Each restore drops its item, so the store ends up empty.
    EXPECT_TRUE(store->List().empty());
}

TEST_F(QuarantineTest, RestorePutsBackBytesAndModificationTimeThenDropsTheItem)
{
    // The length is given so the bytes after the NUL are kept (21 in all), which shows restore
    // copies binary data in full.
    const QByteArray bytes("kept bytes\0with a NUL", 21);
    WriteFile(onStick(QStringLiteral("docs/report.exe")), bytes);
    // A fixed whole-second time that restore must set again on the file it writes.
    setModified(onStick(QStringLiteral("docs/report.exe")), 1577934245);
    auto h = makeHost();
    const host::KeptFile kept = keepAndDelete(*h, QStringLiteral("docs/report.exe"));
    ASSERT_TRUE(kept.Kept()) << kept.error.toStdString();
    EXPECT_EQ(kept.sha256, QString::fromLatin1(sha256(bytes).toHex()));

    const RestoreResult result = restore(kept.id);

    ASSERT_EQ(result.outcome, RestoreResult::Outcome::Restored) << result.error.toStdString();
    EXPECT_EQ(result.path, onStick(QStringLiteral("docs/report.exe")));
    EXPECT_EQ(ReadFile(onStick(QStringLiteral("docs/report.exe"))), bytes);
    EXPECT_EQ(modifiedOf(onStick(QStringLiteral("docs/report.exe"))), 1577934245);
    EXPECT_TRUE(store->List().empty());
    // A restored item's folder is removed, not only its listing.
    EXPECT_FALSE(QFileInfo::exists(settings.dir + u'/' + kept.id));
}

TEST_F(QuarantineTest, RestoreNeverOverwritesNorFollowsALink)
{
    WriteFile(onStick(QStringLiteral("a.exe")), "original");
    WriteFile(onStick(QStringLiteral("sub/b.exe")), "in a folder");
    auto h = makeHost();
    const QString a = keepAndDelete(*h, QStringLiteral("a.exe")).id;
    const QString b = keepAndDelete(*h, QStringLiteral("sub/b.exe")).id;
    const QString outside = temp.filePath(QStringLiteral("outside"));
    QDir().mkpath(outside);
    WriteFile(outside + QStringLiteral("/a.exe"), "outside");

    // A file put at the name stays as it is; the user is asked for a folder.
    WriteFile(onStick(QStringLiteral("a.exe")), "newer");
    // The original name is taken, so nothing is written and NeedsFolder asks for another place.
    EXPECT_EQ(restore(a).outcome, RestoreResult::Outcome::NeedsFolder);
    EXPECT_EQ(ReadFile(onStick(QStringLiteral("a.exe"))), "newer");
    // A link at the name, even a dangling one, is not written through.
    QFile::remove(onStick(QStringLiteral("a.exe")));
    ASSERT_EQ(::symlink(LocalPath(outside + QStringLiteral("/new.exe")).constData(),
                        LocalPath(onStick(QStringLiteral("a.exe"))).constData()),
              0);
    // A dangling link still counts as taken; writing through it would create the file outside the
    // drive.
    EXPECT_EQ(restore(a).outcome, RestoreResult::Outcome::NeedsFolder);
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/new.exe")));
    // A folder on the way replaced by a link to elsewhere is not entered.
    ASSERT_TRUE(QDir(onStick(QStringLiteral("sub"))).removeRecursively());
    ASSERT_EQ(::symlink(LocalPath(outside).constData(),
                        LocalPath(onStick(QStringLiteral("sub"))).constData()),
              0);
    // A folder on the path that has become a link is not followed, so b.exe never lands in the
    // outside folder.
    EXPECT_EQ(restore(b).outcome, RestoreResult::Outcome::NeedsFolder);
    EXPECT_FALSE(QFileInfo::exists(outside + QStringLiteral("/b.exe")));
    // --to a folder that holds the name: refused there too.
    EXPECT_EQ(restore(a, outside).outcome, RestoreResult::Outcome::Failed);
    EXPECT_EQ(ReadFile(outside + QStringLiteral("/a.exe")), "outside");
    // Failed or refused restores leave both items in the store.
    EXPECT_EQ(store->List().size(), 2u);

    // A free folder takes it.
    const QString chosen = temp.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);
    EXPECT_EQ(restore(b, chosen).outcome, RestoreResult::Outcome::Restored);
    EXPECT_EQ(ReadFile(chosen + QStringLiteral("/b.exe")), "in a folder");
}

// One way to rewrite a record; name becomes the suffix of the test's name.
struct Tampering
{
    const char *name;
    std::function<void(QJsonObject &)> change;
};

class TamperedRecordTest : public QuarantineTest, public ::testing::WithParamInterface<Tampering>
{
};

TEST_P(TamperedRecordTest, IsRefusedAndWritesNothing)
{
    WriteFile(onStick(QStringLiteral("x.exe")), "kept");
    auto h = makeHost();
    const QString id = keepAndDelete(*h, QStringLiteral("x.exe")).id;
    tamper(id, GetParam().change);
    const QString chosen = temp.filePath(QStringLiteral("chosen"));
    QDir().mkpath(chosen);

    // Both the original place and a chosen folder are tried, and the record is refused in each
    // case.
    for (const std::optional<QString> &toDir : {std::optional<QString>(), std::optional(chosen)}) {
        const RestoreResult result = restore(id, toDir);
        EXPECT_EQ(result.outcome, RestoreResult::Outcome::Refused);
        EXPECT_FALSE(result.error.isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(onStick(QStringLiteral("x.exe"))));
    EXPECT_TRUE(QDir(chosen).isEmpty());
    // A refused item stays in the store.
    EXPECT_TRUE(QFileInfo::exists(settings.dir + u'/' + id));
}

// A record keeps rawPath as the hex of its bytes, so a tampered path has to be written the same
// way.
QJsonValue hexOf(const char *path)
{
    return QString::fromLatin1(QByteArray(path).toHex());
}

INSTANTIATE_TEST_SUITE_P(
    Records, TamperedRecordTest,
    ::testing::Values(
        Tampering{"DotDot",
                  [](QJsonObject &j) { j[QStringLiteral("rawPath")] = hexOf("../x.exe"); }},
        Tampering{"DotDotInside",
                  [](QJsonObject &j) { j[QStringLiteral("rawPath")] = hexOf("a/../../x.exe"); }},
        Tampering{"Absolute",
                  [](QJsonObject &j) { j[QStringLiteral("rawPath")] = hexOf("/etc/x.exe"); }},
        Tampering{"HashMismatch",
                  [](QJsonObject &j) {
                      // A hash that no longer matches the stored bytes, with the data file left as
                      // it was.
                      j[QStringLiteral("sha256")] =
                          QString::fromLatin1(sha256("other bytes").toHex());
                  }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(QuarantineTest, ChangedBytesAreRefused)
{
    WriteFile(onStick(QStringLiteral("x.exe")), "kept");
    auto h = makeHost();
    const QString id = keepAndDelete(*h, QStringLiteral("x.exe")).id;
    const QString data = itemFile(id, "data");
    ::chmod(LocalPath(data).constData(), 0600);
    WriteFile(data, "kepT");

    EXPECT_EQ(restore(id).outcome, RestoreResult::Outcome::Refused);
    EXPECT_FALSE(QFileInfo::exists(onStick(QStringLiteral("x.exe"))));
}

TEST_F(QuarantineTest, TheTotalLimitDropsTheOldestItems)
{
    // Three 100-byte items add up to 300 bytes, more than 250, so the oldest one is dropped and
    // 200 bytes remain.
    settings.maxTotalBytes = 250;
    auto h = makeHost();
    QStringList ids;
    for (const char *name : {"1.exe", "2.exe", "3.exe"}) {
        WriteFile(onStick(QLatin1String(name)), QByteArray(100, name[0]));
        ids.append(keepAndDelete(*h, QLatin1String(name)).id);
    }

    const auto items = store->List();
    ASSERT_EQ(items.size(), 2u);
    // The first and second items left are the second and third files kept, in that order.
    EXPECT_EQ(items[0].id, ids[1]);
    EXPECT_EQ(items[1].id, ids[2]);
}

TEST_F(QuarantineTest, AFileTooLargeToKeepIsStillDeletedWithAWarning)
{
    // The worm copy exceeds this limit, so it is not kept; it is still deleted, and the journal's
    // "removed" record carries a warning, the error and no item id.
    settings.maxFileBytes = 1000;
    addWormPair(QStringLiteral("Photos"));
    auto h = makeHost(host::DRIVE_FIXED);
    EXPECT_EQ(sweepWorms(*h).first, 1);

    EXPECT_FALSE(QFile::exists(onStick(QStringLiteral("Photos.exe"))));
    EXPECT_TRUE(store->List().empty());
    const auto removed = std::find_if(h->journal.begin(), h->journal.end(), [](const auto &r) {
        return r.outcome == QLatin1String("removed");
    });
    ASSERT_NE(removed, h->journal.end());
    EXPECT_EQ(removed->priority, host::JournalWarning);
    EXPECT_TRUE(removed->quarantineError.contains(QStringLiteral("larger")))
        << removed->quarantineError.toStdString();
    EXPECT_TRUE(removed->quarantineId.isEmpty());
}

TEST_F(QuarantineTest, AFileSwappedAfterItWasKeptIsNotDeleted)
{
    addWormPair(QStringLiteral("Photos"));
    auto h = makeHost(host::DRIVE_FIXED);
    const QString copy = onStick(QStringLiteral("Photos.exe"));
    // Between keep and delete the copy is replaced by other bytes, which must lead to a failed
    // removal that leaves the new file untouched.
    h->afterKeep = [&](const host::DrivePath &) {
        QFile::remove(copy);
        WriteFile(copy, "the user's own file");
    };
    const QString printed = sweepWorms(*h).second;

    EXPECT_EQ(ReadFile(copy), "the user's own file");
    // The sweep prints its failure line for the copy it could not remove.
    EXPECT_TRUE(printed.contains(QStringLiteral("清除失败"))) << printed.toStdString();
    // The copy it kept is dropped again: nothing was deleted.
    EXPECT_TRUE(store->List().empty());
    const auto failed = std::find_if(h->journal.begin(), h->journal.end(), [](const auto &r) {
        return r.outcome == QLatin1String("remove-failed");
    });
    ASSERT_NE(failed, h->journal.end());
    EXPECT_TRUE(failed->quarantineId.isEmpty());
}

// A program still writing itself onto the stick when the purge found it: the
// same file, grown after it was kept, is kept again with its new bytes and
// deleted; the first, short item is dropped.
TEST_F(QuarantineTest, AFileStillBeingWrittenIsKeptAgainAndDeleted)
{
    WriteFile(onStick(QStringLiteral("autorun.inf")), "[autorun]\r\nopen=run.exe\r\n");
    WriteFile(onStick(QStringLiteral("run.exe")), QByteArray());
    auto h = makeHost();
    bool grown = false;
    // The hook grows run.exe only on the first keep of that file; the grown flag and the name
    // check stop it from acting on autorun.inf or on the second keep.
    h->afterKeep = [&](const host::DrivePath &path) {
        if (grown || !path.Text().endsWith(u"run.exe"))
            return;
        grown = true;
        QFile file(onStick(QStringLiteral("run.exe")));
        ASSERT_TRUE(file.open(QIODevice::Append));
        // 17 bytes are appended to an empty file, which is why the final item has size 17.
        file.write("MZ the rest of it");
    };
    CollectedLog log;
    monitor::SweepDrives(*h, log);

    EXPECT_FALSE(QFileInfo::exists(onStick(QStringLiteral("run.exe"))))
        << log.lines.join(u'\n').toStdString();
    const auto items = store->List();
    // One item for autorun.inf and one for the grown run.exe; the first, empty item of run.exe was
    // dropped.
    ASSERT_EQ(items.size(), 2u);
    const auto program = std::find_if(items.begin(), items.end(), [](const auto &item) {
        return item.reason == QLatin1String(host::ReasonAutorunTarget);
    });
    ASSERT_NE(program, items.end());
    EXPECT_EQ(program->size, 17);
    EXPECT_EQ(program->sha256, sha256("MZ the rest of it"));
}

// What a tree holds: every entry's kind, mode, size, time and bytes.
std::map<QString, QString> snapshot(const QString &dir)
{
    std::map<QString, QString> entries;
    QDirIterator it(dir, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        struct stat st
        {
        };
        ::lstat(LocalPath(path).constData(), &st);
        entries[path] = QStringLiteral("%1 %2 %3.%4 %5")
                            .arg(st.st_mode, 0, 8)
                            .arg(st.st_size)
                            .arg(st.st_mtim.tv_sec)
                            .arg(st.st_mtim.tv_nsec)
                            .arg(QString::fromLatin1(sha256(ReadFile(path)).toHex()));
    }
    return entries;
}

TEST_F(QuarantineTest, DryRunsChangeNothingAndExitOneOnFindings)
{
    WriteFile(onStick(QStringLiteral("autorun.inf")), "[AutoRun]\r\nshellexecute=setup.exe\r\n");
    WriteFile(onStick(QStringLiteral("setup.exe")), "program");
    addWormPair(QStringLiteral("Photos"));
    ::chmod(LocalPath(onStick(QStringLiteral("Photos.exe"))).constData(), 0444);
    ::chmod(LocalPath(onStick(QStringLiteral("Photos"))).constData(), 0555);
    const auto before = snapshot(stick);

    auto monitorHost = makeHost();
    char *printed = nullptr;
    std::size_t printedSize = 0;
    // open_memstream gathers the output in a malloc'd buffer that is valid after fclose and must
    // be released with free.
    std::FILE *out = ::open_memstream(&printed, &printedSize);
    // true asks for JSON output, one object per line; two findings are printed and the first is
    // autorun.inf.
    EXPECT_EQ(monitor::RunDryRun(*monitorHost, true, out), host::DryRunFound);
    std::fclose(out);
    const QList<QByteArray> lines = QByteArray(printed).trimmed().split('\n');
    std::free(printed);
    ASSERT_EQ(lines.size(), 2);
    const QJsonObject first = QJsonDocument::fromJson(lines[0]).object();
    EXPECT_EQ(first[QStringLiteral("path")].toString(), onStick(QStringLiteral("autorun.inf")));
    EXPECT_EQ(first[QStringLiteral("reason")].toString(), QLatin1String(host::ReasonAutorunInf));
    EXPECT_EQ(first[QStringLiteral("drive")].toString(), root());

    auto cleanerHost = makeHost(host::DRIVE_FIXED);
    // The wrapper reports without deleting, and every line it shows must start with NotDoneMark.
    host::DryRunHost dry(*cleanerHost, cleaner::NotDoneMark());
    QString shown;
    QTextStream stream(&shown);
    cleaner::PrintedControls controls(stream, nullptr, cleaner::NotDoneMark());
    // The worm copy is counted as removed and recorded as a finding with its hash and size, while
    // the tree stays exactly as it was.
    EXPECT_EQ(cleaner::SweepAllDrives(dry, controls), 1);
    EXPECT_EQ(dry.ExitStatus(), host::DryRunFound);
    ASSERT_EQ(dry.Findings().size(), 1u);
    EXPECT_EQ(dry.Findings()[0].sha256, QString::fromLatin1(sha256(wormBytes()).toHex()));
    EXPECT_EQ(dry.Findings()[0].size, cleaner::WormCopyLength);
    for (const QString &line : shown.split(u'\n', Qt::SkipEmptyParts))
        EXPECT_TRUE(line.startsWith(cleaner::NotDoneMark())) << line.toStdString();

    EXPECT_EQ(snapshot(stick), before);
    // A dry run never creates the store folder and never journals anything.
    EXPECT_FALSE(QFileInfo::exists(settings.dir));
    EXPECT_TRUE(monitorHost->journal.empty());
    EXPECT_TRUE(cleanerHost->journal.empty());
}

// Photos.exe lacks worm bytes and autorun.inf names no program, so both kinds of dry run report a
// clean tree.
TEST_F(QuarantineTest, DryRunOverACleanTreeExitsZero)
{
    QDir().mkpath(onStick(QStringLiteral("Photos")));
    WriteFile(onStick(QStringLiteral("Photos.exe")), "not a worm");
    WriteFile(onStick(QStringLiteral("autorun.inf")), "[AutoRun]\r\nlabel=Stick\r\n");
    auto h = makeHost();
    std::FILE *devNull = std::fopen("/dev/null", "w");
    EXPECT_EQ(monitor::RunDryRun(*h, false, devNull), host::DryRunClean);
    std::fclose(devNull);
    // With no mark given, the wrapper still has to report clean when the sweep finds nothing.
    host::DryRunHost dry(*h);
    QString shown;
    QTextStream stream(&shown);
    cleaner::PrintedControls controls(stream);
    cleaner::SweepAllDrives(dry, controls);
    EXPECT_EQ(dry.ExitStatus(), host::DryRunClean);
}

} // namespace
