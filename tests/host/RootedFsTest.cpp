// File operations below drive roots, on real temporary directories behind
// "E:\" style roots: confinement, links, deletion rules and line reading.
#include "tests/host/linux/MountNamespace.h"
#include "tests/support/FakeHost.h"

#include "host/linux/FolderIndex.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using testing_support::FakeHost;

namespace {

using host::linuxfs::FolderIndexCache;

timespec readClock(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return now;
}

// The real clocks, the realtime one read `aheadSec` seconds ahead.
FolderIndexCache::Clocks ClocksAhead(std::int64_t aheadSec)
{
    return {[aheadSec] {
                timespec now = readClock(CLOCK_REALTIME);
                now.tv_sec += aheadSec;
                return now;
            },
            [] { return readClock(CLOCK_BOOTTIME); }};
}

// Every case runs twice: on folders just made, whose listings are read anew
// at each use since they changed a moment ago, and with each folder's index
// kept and trusted while the folder is unchanged (the realtime clock read an
// hour ahead makes every folder look long settled).
class RootedFsTest : public ::testing::TestWithParam<bool>
{
protected:
    RootedFsTest()
    {
        if (GetParam())
            FolderIndexCache::SetDefaultClocks(ClocksAhead(3600));
    }
    ~RootedFsTest() override { FolderIndexCache::SetDefaultClocks(FolderIndexCache::RealClocks()); }

    FakeHost host;
    QString stick = host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_REMOVABLE);
    QString other = host.AddDrive(QStringLiteral("F:\\"), host::DRIVE_FIXED);
};

TEST_P(RootedFsTest, PathsOutsideTheRootStayInside)
{
    host.WriteFile(QStringLiteral("F:\\victim.exe"), QByteArray("x"));
    host.WriteFile(QStringLiteral("E:\\victim.exe"), QByteArray("y"));
    // ".." never climbs above the root, and a separator after the root starts
    // nothing new: each of these names E:\victim.exe.
    for (const char *path : {"E:\\..\\..\\victim.exe", "E:\\../../victim.exe",
                             "E:\\a\\..\\..\\victim.exe", "E:\\/victim.exe"}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(host.FileLen(QString::fromUtf8(path)), 1);
    }
    // An absolute-looking target is read below the root as well: the other
    // drive's file by its full path is not reached.
    const QString absolute = QStringLiteral("E:\\") + other + QStringLiteral("/victim.exe");
    EXPECT_FALSE(host.FileLen(absolute).has_value());
    EXPECT_FALSE(host.Kill(absolute));
    EXPECT_TRUE(host.Kill(QStringLiteral("E:\\..\\..\\victim.exe")));
    EXPECT_FALSE(host.Exists(QStringLiteral("E:\\victim.exe")));
    EXPECT_TRUE(host.Exists(QStringLiteral("F:\\victim.exe")));
}

TEST_P(RootedFsTest, LinksAreNeverFollowedOutOfTheRoot)
{
    host.WriteFile(QStringLiteral("F:\\secret\\data.txt"), QByteArray("keep"));
    ASSERT_EQ(::symlink(QFile::encodeName(other + QStringLiteral("/secret")).constData(),
                        QFile::encodeName(stick + QStringLiteral("/out")).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(other + QStringLiteral("/secret/data.txt")).constData(),
                        QFile::encodeName(stick + QStringLiteral("/file.lnk")).constData()),
              0);

    EXPECT_FALSE(host.Kill(QStringLiteral("E:\\out\\data.txt")));
    EXPECT_FALSE(host.SetAttr(QStringLiteral("E:\\file.lnk"), 0));
    EXPECT_FALSE(host.ReadLines(QStringLiteral("E:\\file.lnk"), 2).has_value());
    EXPECT_FALSE(host.FileLen(QStringLiteral("E:\\file.lnk")).has_value());
    EXPECT_TRUE(host.PathFileExistsA(QStringLiteral("E:\\file.lnk")));
    // The link itself is removed, its target stays.
    EXPECT_TRUE(host.Kill(QStringLiteral("E:\\file.lnk")));
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/secret/data.txt")));
}

TEST_P(RootedFsTest, DirectoriesAreNeverDeleted)
{
    host.MakeDir(QStringLiteral("E:\\Photos"));
    EXPECT_FALSE(host.Kill(QStringLiteral("E:\\Photos")));
    EXPECT_FALSE(host.Kill(QStringLiteral("E:\\")));
    EXPECT_TRUE(QDir(stick + QStringLiteral("/Photos")).exists());
}

TEST_P(RootedFsTest, BackslashesAndCaseInsensitiveNames)
{
    host.WriteFile(QStringLiteral("E:\\Tools\\Run.EXE"), QByteArray("abc"));
    EXPECT_EQ(host.FileLen(QStringLiteral("E:\\tools\\run.exe")), 3);
    EXPECT_EQ(host.FileLen(QStringLiteral("E:\\\\TOOLS/run.exe")), 3);
    EXPECT_EQ(host.GetAttr(QStringLiteral("E:\\tools")), host::FILE_ATTRIBUTE_DIRECTORY);
}

TEST_P(RootedFsTest, NonAsciiNamesMatchWithoutRegardToCase)
{
    host.WriteFile(QStringLiteral("E:\\照片\\Ärger.TXT"), QByteArray("abcd"));
    EXPECT_EQ(host.FileLen(QStringLiteral("E:\\照片\\ärger.txt")), 4);
    EXPECT_FALSE(host.FileLen(QStringLiteral("E:\\照片\\arger.txt")).has_value());
}

TEST_P(RootedFsTest, TrailingBlanksAndDotsGoOnlyFromPathsReadFromAFile)
{
    host.WriteFile(QStringLiteral("E:\\sub\\virus.exe"), QByteArray("abc"));
    using Source = host::DrivePath::Source;
    struct Case
    {
        const char *rest;
        Source source;
        bool found;
    };
    const Case cases[] = {
        {"sub\\virus.exe ", Source::File, true},
        {"sub\\virus.exe.", Source::File, true},
        {"sub. .\\virus.exe . .", Source::File, true},
        {"sub\\ \\virus.exe", Source::File, true}, // a blank component names nothing
        {"sub\\virus.ex", Source::File, false},
        {"sub\\..\\sub\\virus.exe.", Source::File, true},
        {"sub\\virus.exe.", Source::Program, false},
        {"sub \\virus.exe", Source::Program, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rest);
        const host::DrivePath path(QStringLiteral("E:\\"), QString::fromUtf8(c.rest), c.source);
        EXPECT_EQ(host.FileLen(path).has_value(), c.found);
    }
    // A listed name is the entry's own name: "virus.exe." is another file.
    const auto listed =
        host::DrivePath::Listed(QStringLiteral("E:\\"), "sub.", QStringLiteral("sub."));
    EXPECT_FALSE(host.PathFileExistsA(listed));
    EXPECT_TRUE(host.PathFileExistsA(
        host::DrivePath::Listed(QStringLiteral("E:\\"), "sub", QStringLiteral("sub"))));
}

TEST_P(RootedFsTest, AListedNameIsOneNameAsItsOwnBytes)
{
    // A folder named a\b beside a folder a holding b.exe: the listed name
    // a\b.exe is not split into a path one level down.
    ASSERT_TRUE(QDir().mkpath(stick + QStringLiteral("/a\\b")));
    host.WriteFile(QStringLiteral("E:\\a\\b.exe"), QByteArray("keep"));
    const QString root = QStringLiteral("E:\\");
    EXPECT_FALSE(host.Kill(host::DrivePath::Listed(root, "a\\b.exe", QStringLiteral("a\\b.exe"))));
    EXPECT_TRUE(QFile::exists(stick + QStringLiteral("/a/b.exe")));
    EXPECT_EQ(host.GetAttr(host::DrivePath::Listed(root, "a\\b", QStringLiteral("a\\b"))),
              host::FILE_ATTRIBUTE_DIRECTORY);

    // Two names that are not valid UTF-8 both read as U+FFFD: each names
    // only itself, and neither stands in for the other without regard to case.
    const QByteArray first = "\xff.exe";
    const QByteArray second = "\xfe.exe";
    FILE *file = std::fopen(QByteArray(QFile::encodeName(stick) + '/' + second).constData(), "w");
    ASSERT_NE(file, nullptr);
    std::fclose(file);
    EXPECT_FALSE(host.PathFileExistsA(host::DrivePath::Listed(root, first, QString())));
    EXPECT_FALSE(host.Kill(host::DrivePath::Listed(root, first, QString())));
    EXPECT_TRUE(host.PathFileExistsA(host::DrivePath::Listed(root, second, QString())));
    EXPECT_TRUE(host.Kill(host::DrivePath::Listed(root, second, QString())));
    // A clean name still finds its entry without regard to case.
    host.WriteFile(QStringLiteral("E:\\Ärger.EXE"), QByteArray("x"));
    EXPECT_TRUE(host.PathFileExistsA(host::DrivePath::Listed(root, "ärger.exe", QString())));
}

// A folder that may be searched but not read (0311) still leads to what it
// holds: the walk needs no right to read a folder. Runs as an unprivileged
// user in a child process, since root may read any folder.
TEST_P(RootedFsTest, ASearchOnlyFolderLeadsToItsFiles)
{
    host.WriteFile(QStringLiteral("E:\\locked\\autorun.inf"), QByteArray("a\r\nopen=x.exe\r\n"));
    // Every folder from / down to the drive must let the other user search it.
    for (QString dir = stick; dir.size() > 1; dir = QFileInfo(dir).absolutePath()) {
        if (dir == QDir::tempPath())
            break;
        ASSERT_EQ(::chmod(QFile::encodeName(dir).constData(), 0755), 0);
    }
    ASSERT_EQ(::chmod(QFile::encodeName(stick + QStringLiteral("/locked")).constData(), 0311), 0);
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as another user";

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (::setgid(65534) != 0 || ::setuid(65534) != 0)
            ::_exit(77);
        int failures = 0;
        failures |= host.PathFileExistsA(QStringLiteral("E:\\locked\\autorun.inf")) ? 0 : 1;
        failures |= host.FileLen(QStringLiteral("E:\\Locked\\autorun.inf")) == 15 ? 0 : 2;
        failures |= host::ReadFileLine(host, 2, QStringLiteral("E:\\locked\\autorun.inf")) ==
                            QStringLiteral("open=x.exe")
                        ? 0
                        : 4;
        ::_exit(failures);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "cannot become another user here";
    EXPECT_EQ(WEXITSTATUS(status), 0) << "bit set per operation that failed";
}

TEST_P(RootedFsTest, APathWithANulCharacterNamesNothing)
{
    host.WriteFile(QStringLiteral("E:\\a"), QByteArray("x"));
    const QString path = QStringLiteral("E:\\a") + QChar(0) + QStringLiteral("b");
    EXPECT_FALSE(host.PathFileExistsA(path));
    EXPECT_FALSE(host.Kill(path));
    EXPECT_TRUE(host.Exists(QStringLiteral("E:\\a")));
}

TEST_P(RootedFsTest, APipeIsNeverOpened)
{
    // Opening a FIFO for reading would wait for a writer forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(stick + QStringLiteral("/autorun.inf")).constData(), 0644),
              0);
    EXPECT_FALSE(host.ReadLines(QStringLiteral("E:\\autorun.inf"), 2).has_value());
    EXPECT_EQ(host::ReadFileLine(host, 2, QStringLiteral("E:\\autorun.inf")), QString());
    EXPECT_FALSE(host.FileLen(QStringLiteral("E:\\autorun.inf")).has_value());
    EXPECT_EQ(host.GetAttr(QStringLiteral("E:\\autorun.inf")), 0u);
    EXPECT_FALSE(host.SetAttr(QStringLiteral("E:\\autorun.inf"), 0));
    EXPECT_TRUE(host.Kill(QStringLiteral("E:\\autorun.inf")));
}

// A folder of the same filesystem bind-mounted into a drive is another mount:
// nothing is reached through it. Runs in a child with a mount namespace of
// its own, so the system's mounts are never touched.
TEST_P(RootedFsTest, ABindMountIntoTheDriveIsNotEntered)
{
    host.WriteFile(QStringLiteral("F:\\home\\data.txt"), QByteArray("keep\r\nkeep\r\n"));
    host.WriteFile(QStringLiteral("F:\\single.txt"), QByteArray("keep\r\nkeep\r\n"));
    host.MakeDir(QStringLiteral("E:\\mnt"));
    host.WriteFile(QStringLiteral("E:\\file.txt"), QByteArray());
    const QByteArray outside = QFile::encodeName(other + QStringLiteral("/home"));
    const QByteArray outsideFile = QFile::encodeName(other + QStringLiteral("/single.txt"));
    const QByteArray mountDir = QFile::encodeName(stick + QStringLiteral("/mnt"));
    const QByteArray mountFile = QFile::encodeName(stick + QStringLiteral("/file.txt"));

    const int failures = testing_support::RunInOwnMountNamespace([&] {
        if (::mount(outside.constData(), mountDir.constData(), nullptr, MS_BIND, nullptr) != 0 ||
            ::mount(outsideFile.constData(), mountFile.constData(), nullptr, MS_BIND, nullptr) != 0)
            return testing_support::NoMountNamespace;
        host.GetLogicalDriveStringsA(); // pins the roots as this namespace sees them
        int failures = 0;
        failures |= host.PathFileExistsA(QStringLiteral("E:\\mnt\\data.txt")) ? 1 : 0;
        failures |= host.Kill(QStringLiteral("E:\\mnt\\data.txt")) ? 2 : 0;
        failures |= host.ReadLines(QStringLiteral("E:\\file.txt"), 2).has_value() ? 4 : 0;
        failures |= host.SetAttr(QStringLiteral("E:\\file.txt"), 0) ? 8 : 0;
        failures |= host.Kill(QStringLiteral("E:\\file.txt")) ? 16 : 0;
        bool listed = false;
        host.ListDirectory(QStringLiteral("E:\\mnt"), [&](const host::DirEntry &entry) {
            listed = listed || entry.name == u"data.txt";
            return true;
        });
        failures |= listed ? 32 : 0;
        return failures;
    });
    if (failures == testing_support::NoMountNamespace)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(failures, 0) << "bit set per operation that went through the mount";
    EXPECT_TRUE(QFile::exists(other + QStringLiteral("/home/data.txt")));
}

TEST_P(RootedFsTest, PathsBelowNoRootFail)
{
    EXPECT_FALSE(host.PathFileExistsA(QStringLiteral("/etc/passwd")));
    EXPECT_FALSE(host.Kill(QStringLiteral("G:\\x")));
    EXPECT_FALSE(host::GetFileExists(host, QString()));
}

struct LineCase
{
    const char *name;
    QByteArray bytes;
    int n;
    const char *expected;
};

TEST_P(RootedFsTest, ReadFileLineFollowsTheLineEnds)
{
    const LineCase cases[] = {
        {"cr lf", "[AutoRun]\r\nopen=setup.exe\r\n", 2, "open=setup.exe"},
        {"cr", "[AutoRun]\ropen=setup.exe\r", 2, "open=setup.exe"},
        {"lone lf joins", "[AutoRun]\nopen=setup.exe\n", 2, "[AutoRun]\nopen=setup.exe\n"},
        {"no line end", "[AutoRun]\r\nopen=a.exe", 2, "open=a.exe"},
        {"one line is the last", "open=setup.exe", 2, "open=setup.exe"},
        {"empty file", "", 2, ""},
        {"empty second line", "a\r\n\r\nb", 2, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        host.WriteFile(QStringLiteral("E:\\autorun.inf"), c.bytes);
        EXPECT_EQ(host::ReadFileLine(host, c.n, QStringLiteral("E:\\autorun.inf")),
                  QString::fromUtf8(c.expected));
    }
    EXPECT_EQ(host::ReadFileLine(host, 2, QStringLiteral("E:\\missing.inf")), QString());
}

TEST_P(RootedFsTest, AHugeLineIsCutAndReadingIsBounded)
{
    // A 2 GiB autorun.inf without a line end (sparse: it costs no disk).
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), QByteArray("open=x.exe"));
    ASSERT_EQ(::truncate(QFile::encodeName(stick + QStringLiteral("/autorun.inf")).constData(),
                         2LL * 1024 * 1024 * 1024),
              0);
    const auto lines = host.ReadLines(QStringLiteral("E:\\autorun.inf"), 2);
    ASSERT_TRUE(lines.has_value());
    ASSERT_EQ(lines->size(), 1);
    EXPECT_EQ(lines->front().size(), FakeHost::MaxLineBytes);
    EXPECT_TRUE(lines->front().startsWith(QStringLiteral("open=x.exe")));

    // Whatever the source, no more than the bound is asked for.
    qsizetype requested = 0;
    const auto endless = [&](char *buffer, qsizetype size) {
        requested += size;
        std::fill_n(buffer, size, 'A');
        return size;
    };
    EXPECT_EQ(host::linuxfs::SplitTextLines(endless, 2, FakeHost::MaxLineBytes).size(), 1);
    EXPECT_LE(requested, 2 * (FakeHost::MaxLineBytes + 2));
    // A long first line is cut, and the second is still found after it.
    requested = 0;
    const QByteArray text = QByteArray(40000, 'B') + "\r\nopen=y.exe\r\n";
    qsizetype offset = 0;
    const auto file = [&](char *buffer, qsizetype size) {
        const qsizetype n = std::min(size, text.size() - offset);
        std::copy_n(text.constData() + offset, n, buffer);
        offset += n;
        return n;
    };
    const QStringList two = host::linuxfs::SplitTextLines(file, 2, FakeHost::MaxLineBytes);
    ASSERT_EQ(two.size(), 2);
    EXPECT_EQ(two[0].size(), FakeHost::MaxLineBytes);
    EXPECT_EQ(two[1], QStringLiteral("open=y.exe"));
}

TEST_P(RootedFsTest, AListingHasEveryEntryWithItsKind)
{
    host.MakeDir(QStringLiteral("E:\\Photos"));
    host.WriteFile(QStringLiteral("E:\\Photos.exe"), QByteArray("x"));
    host.WriteFile(QStringLiteral("E:\\.hidden"), QByteArray());
    ASSERT_EQ(::symlink("/etc", QFile::encodeName(stick + QStringLiteral("/etc")).constData()), 0);
    std::map<QString, host::DirEntry::Kind> seen;
    EXPECT_TRUE(host.ListDirectory(QStringLiteral("E:\\"), [&](const host::DirEntry &entry) {
        seen[entry.name] = entry.kind;
        return true;
    }));
    using Kind = host::DirEntry::Kind;
    const std::map<QString, Kind> expected = {
        {QStringLiteral("."), Kind::Directory},
        {QStringLiteral(".."), Kind::Directory},
        {QStringLiteral(".hidden"), Kind::RegularFile},
        {QStringLiteral("Photos"), Kind::Directory},
        {QStringLiteral("Photos.exe"), Kind::RegularFile},
        {QStringLiteral("etc"), Kind::Symlink},
    };
    EXPECT_EQ(seen, expected);

    int visits = 0;
    EXPECT_TRUE(host.ListDirectory(QStringLiteral("E:\\"),
                                   [&](const host::DirEntry &) { return ++visits < 2; }));
    EXPECT_EQ(visits, 2);
    const auto ignore = [](const host::DirEntry &) { return true; };
    EXPECT_FALSE(host.ListDirectory(QStringLiteral("E:\\Photos.exe"), ignore));
    EXPECT_FALSE(host.ListDirectory(QStringLiteral("E:\\missing"), ignore));
    EXPECT_FALSE(host.ListDirectory(QStringLiteral("E:\\etc"), ignore));
}

TEST_P(RootedFsTest, AttributesAreKeptPerPathAndNeverSetThroughALink)
{
    host.WriteFile(QStringLiteral("E:\\autorun.inf"), QByteArray("x"));
    host.SetAttributes(QStringLiteral("E:\\autorun.inf"), 0x07);
    EXPECT_EQ(host.GetAttr(QStringLiteral("E:\\AUTORUN.INF")), 0x07u);
    EXPECT_TRUE(host.SetAttr(QStringLiteral("E:\\autorun.inf"), 0));
    EXPECT_EQ(host.Attributes(QStringLiteral("E:\\autorun.inf")), 0u);
}

// A folder's index answers while the folder is unchanged and is read again
// once an entry is made, renamed or removed in it, in the root and below it.
TEST_P(RootedFsTest, AChangedFolderIsReadAgain)
{
    for (const QString &folder : {QString(), QStringLiteral("Sub\\")}) {
        SCOPED_TRACE(folder.toStdString());
        const QString dir = stick + u'/' + QString(folder).replace(u'\\', u'/');
        host.MakeDir(QStringLiteral("E:\\") + folder + QStringLiteral("Folder0001"));
        const QString copy = QStringLiteral("E:\\") + folder + QStringLiteral("folder0001.exe");
        EXPECT_FALSE(host.PathFileExistsA(copy));

        // Nothing changed: no new listing when the index is kept.
        const std::uint64_t reads = FolderIndexCache::TotalReads();
        EXPECT_FALSE(host.FileLen(copy).has_value());
        EXPECT_EQ(FolderIndexCache::TotalReads() - reads, GetParam() ? 0u : 1u);

        ASSERT_TRUE(QFile(dir + QStringLiteral("FOLDER0001.EXE")).open(QIODevice::WriteOnly));
        EXPECT_TRUE(host.PathFileExistsA(copy));
        EXPECT_EQ(host.FileLen(copy), 0);

        ASSERT_TRUE(QFile::rename(dir + QStringLiteral("FOLDER0001.EXE"),
                                  dir + QStringLiteral("Other.EXE")));
        EXPECT_FALSE(host.PathFileExistsA(copy));
        EXPECT_TRUE(
            host.PathFileExistsA(QStringLiteral("E:\\") + folder + QStringLiteral("OTHER.exe")));

        ASSERT_TRUE(QFile::remove(dir + QStringLiteral("Other.EXE")));
        EXPECT_FALSE(
            host.PathFileExistsA(QStringLiteral("E:\\") + folder + QStringLiteral("other.exe")));
    }
}

// A cache of its own with clocks the test sets, over one folder.
class FolderIndexClockTest : public ::testing::Test
{
protected:
    struct timespec Ns(std::int64_t ns)
    {
        return {static_cast<time_t>(ns / 1'000'000'000), ns % 1'000'000'000};
    }

    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(QFile(folder.filePath(QStringLiteral("a"))).open(QIODevice::WriteOnly));
        fd = ::open(QFile::encodeName(folder.path()).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        struct statx sx
        {
        };
        ASSERT_EQ(::statx(fd, "", AT_EMPTY_PATH, STATX_CTIME | STATX_MTIME, &sx), 0);
        lastChange = std::max(sx.stx_ctime.tv_sec * 1'000'000'000 + sx.stx_ctime.tv_nsec,
                              sx.stx_mtime.tv_sec * 1'000'000'000 + sx.stx_mtime.tv_nsec);
    }
    void TearDown() override { ::close(fd); }

    // Two uses of the folder, unchanged, with the clocks as they stand.
    std::uint64_t ReadsForTwoUses()
    {
        const std::uint64_t before = cache.Reads();
        EXPECT_NE(cache.IndexOf(fd), nullptr);
        EXPECT_NE(cache.IndexOf(fd), nullptr);
        return cache.Reads() - before;
    }

    QTemporaryDir folder;
    int fd = -1;
    std::int64_t lastChange = 0;
    std::int64_t realtime = 0, boottime = 1'000'000'000'000;
    FolderIndexCache cache{{[this] { return Ns(realtime); }, [this] { return Ns(boottime); }}};
};

// A listing read in the same timestamp tick as the folder's last change may
// miss a change made later in that tick, which leaves the folder's times as
// they were: it serves that one use only. Read well after the change, it is
// kept until the clock is set back.
TEST_F(FolderIndexClockTest, AListingReadSoonAfterAChangeIsNotKept)
{
    for (const std::int64_t after :
         {std::int64_t(0), std::int64_t(-5'000'000), std::int64_t(2'000'000'000)}) {
        realtime = lastChange + after;
        EXPECT_EQ(ReadsForTwoUses(), 2u) << after;
    }
    realtime = lastChange + 10'000'000'000;
    EXPECT_EQ(ReadsForTwoUses(), 1u);
    EXPECT_EQ(ReadsForTwoUses(), 0u);
    // Time passing, on both clocks, keeps it.
    realtime += 60'000'000'000;
    boottime += 60'000'000'000;
    EXPECT_EQ(ReadsForTwoUses(), 0u);
    // The clock set back half a minute: read again, and kept again after.
    realtime -= 30'000'000'000;
    EXPECT_EQ(ReadsForTwoUses(), 1u);
}

enum TickResult : int
{
    TickPassed = 0,
    TickMissed = 1,
    TickNotShared = 2
};

// Makes copies in the folder at `path`, each looked up just before it is
// made (by its very name, or in another case), and looks each up again
// after: a listing read in the same timestamp tick as the copy must not
// hide it.
int CopiesMadeInOneTickAreFound(const QByteArray &path, FolderIndexCache &cache, bool exactName)
{
    const int dir = ::open(path.constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    int sharedTicks = 0;
    int result = TickPassed;
    for (int i = 0; i < 300 && result == TickPassed; ++i) {
        const QByteArray wanted = "COPY" + QByteArray::number(i) + ".EXE";
        const QByteArray name = exactName ? wanted : wanted.toLower();
        host::linuxfs::LookupName(cache, dir, wanted);
        struct stat before
        {
        };
        struct stat after
        {
        };
        ::fstat(dir, &before);
        ::close(::openat(dir, name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
        ::fstat(dir, &after);
        if (before.st_ctim.tv_sec == after.st_ctim.tv_sec &&
            before.st_ctim.tv_nsec == after.st_ctim.tv_nsec)
            ++sharedTicks;
        // Found: the name looked up is the copy (a filesystem that finds
        // names without regard to case answers with the name as asked).
        const auto lookup = host::linuxfs::LookupName(cache, dir, wanted);
        struct stat made
        {
        };
        struct stat found
        {
        };
        if (lookup.absent || ::fstatat(dir, name.constData(), &made, AT_SYMLINK_NOFOLLOW) != 0 ||
            ::fstatat(dir, lookup.name.constData(), &found, AT_SYMLINK_NOFOLLOW) != 0 ||
            made.st_ino != found.st_ino)
            result = TickMissed;
    }
    for (int i = 0; i < 300; ++i) {
        const QByteArray wanted = "COPY" + QByteArray::number(i) + ".EXE";
        ::unlinkat(dir, wanted.constData(), 0);
        ::unlinkat(dir, wanted.toLower().constData(), 0);
    }
    ::close(dir);
    if (result == TickPassed && sharedTicks == 0)
        return TickNotShared;
    return result;
}

// On a filesystem whose timestamps come from the kernel's coarse clock
// (ramfs), entries made within one tick leave the folder's times as they
// were. A copy made in the same tick as the lookup before it is still found:
// when the listing was not kept (just changed), and when it was kept (every
// listing kept, as with clocks an hour ahead) and the copy has the very name
// looked for, which a kept "absent" never hides.
class FolderIndexTickTest : public ::testing::TestWithParam<bool>
{
};

TEST_P(FolderIndexTickTest, ACopyMadeInTheSameTickIsFound)
{
    const bool kept = GetParam();
    QTemporaryDir mountPoint;
    ASSERT_TRUE(mountPoint.isValid());
    const QByteArray path = QFile::encodeName(mountPoint.path());
    const int result = testing_support::RunInOwnMountNamespace([&] {
        if (::mount("ramfs", path.constData(), "ramfs", 0, nullptr) != 0)
            return testing_support::NoMountNamespace;
        FolderIndexCache cache(kept ? ClocksAhead(3600) : FolderIndexCache::RealClocks());
        return CopiesMadeInOneTickAreFound(path, cache, kept);
    });
    if (result == testing_support::NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or ramfs here";
    if (result == TickNotShared)
        GTEST_SKIP() << "no two changes shared a timestamp tick";
    EXPECT_EQ(result, TickPassed);
}

// The same on a folder of a real stick (FAT keeps times in 2-second ticks),
// given by the real-kernel tests in STICKGUARD_TICK_DIR.
TEST(FolderIndexTickOnStick, OnTheGivenFolder)
{
    const QByteArray path = qgetenv("STICKGUARD_TICK_DIR");
    if (path.isEmpty())
        GTEST_SKIP() << "STICKGUARD_TICK_DIR names no folder";
    FolderIndexCache cache(FolderIndexCache::RealClocks());
    const int result = CopiesMadeInOneTickAreFound(path, cache, false);
    if (result == TickNotShared)
        GTEST_SKIP() << "no two changes shared a timestamp tick";
    EXPECT_EQ(result, TickPassed);
}

INSTANTIATE_TEST_SUITE_P(Listings, FolderIndexTickTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Kept" : "NotKept"; });

// A folder whose times read as zero (a FAT root folder has none) never has
// its index kept: no change would show in them.
TEST_F(FolderIndexClockTest, AFolderWithoutTimesIsNeverKept)
{
    realtime = lastChange + 10'000'000'000;
    const FolderIndexCache::Look look = cache.Kept(fd);
    ASSERT_TRUE(cache.Keeps(look));
    for (const bool mtime : {true, false}) {
        FolderIndexCache::Look zero = look;
        (mtime ? zero.stamp.mtimeSec : zero.stamp.ctimeSec) = 0;
        (mtime ? zero.stamp.mtimeNsec : zero.stamp.ctimeNsec) = 0;
        EXPECT_FALSE(cache.Keeps(zero));
        EXPECT_NE(cache.Read(fd, zero), nullptr);
        EXPECT_EQ(cache.KeptCount(), 0u);
    }
}

INSTANTIATE_TEST_SUITE_P(Listings, RootedFsTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Kept" : "ReadEachUse"; });

} // namespace
