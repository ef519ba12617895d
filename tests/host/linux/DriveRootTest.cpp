// Drive roots on real mounts in a mount namespace of the test's own: a root
// is held open only while a pass works on it, a stick put in place of
// another never inherits its folder indexes, a root given by path is opened
// without links and refused where another user could move it, and a mount
// point is carried as its bytes.
#include "host/linux/DriveRoot.h"
#include "cleaner/WormSweep.h"
#include "host/linux/LinuxHost.h"
#include "monitor/DriveSweep.h"
#include "tests/cleaner/SweepTestHost.h"
#include "tests/host/linux/MountNamespace.h"
#include "tests/host/linux/SysfsFixture.h"
#include "tests/monitor/MonitorFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using host::linuxfs::DriveRoot;
using host::linuxfs::FolderIndexCache;
using host::linuxfs::LinuxHost;
using host::linuxfs::LinuxHostOptions;
using host::linuxfs::RootSource;
using testing_support::NoMountNamespace;
using testing_support::RunInOwnMountNamespace;

// An unused user and group, as another local user.
constexpr uid_t Other = 65534;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

bool writeFile(const QByteArray &path, const QByteArray &bytes)
{
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return false;
    const bool written = ::write(fd, bytes.constData(), static_cast<size_t>(bytes.size())) ==
                         static_cast<ssize_t>(bytes.size());
    ::close(fd);
    return written;
}

bool exists(const QByteArray &path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0;
}

// Runs `body` in a child that has become the other user.
bool AsOtherUser(const std::function<bool()> &body)
{
    const pid_t child = ::fork();
    if (child == 0) {
        if (::setresgid(Other, Other, Other) != 0 || ::setresuid(Other, Other, Other) != 0)
            ::_exit(2);
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

// The mount ID mountinfo gives the mount at `path`; 0 when there is none.
std::uint64_t mountIdOf(const QByteArray &path)
{
    std::ifstream mountinfo("/proc/self/mountinfo");
    std::string line;
    std::uint64_t found = 0;
    while (std::getline(mountinfo, line)) {
        host::linuxfs::MountInfoLine fields;
        if (host::linuxfs::ParseMountInfoLine(line, fields) &&
            host::linuxfs::DecodeMountField(fields.mountPoint) == path.toStdString())
            found = std::stoull(std::string(fields.id));
    }
    return found;
}

LinuxHostOptions onlyFolders(std::vector<LinuxHostOptions::ExtraRoot> roots)
{
    LinuxHostOptions options;
    options.includeMountedVolumes = false;
    options.headless = true;
    options.extraRoots = std::move(roots);
    return options;
}

// Whether the file system at `path` can be unmounted now (and is, then).
bool Unmounts(const QByteArray &path)
{
    return ::umount2(path.constData(), 0) == 0;
}

// While it lives, every folder reads as changed an hour before now, so that
// each index read is kept.
struct SettledClocks
{
    SettledClocks()
    {
        FolderIndexCache::SetDefaultClocks({[] {
                                                timespec now{};
                                                ::clock_gettime(CLOCK_REALTIME, &now);
                                                now.tv_sec += 3600;
                                                return now;
                                            },
                                            [] {
                                                timespec now{};
                                                ::clock_gettime(CLOCK_BOOTTIME, &now);
                                                return now;
                                            }});
    }
    ~SettledClocks() { FolderIndexCache::SetDefaultClocks(FolderIndexCache::RealClocks()); }
};

class DriveRootTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(temp.isValid());
        // The other user must reach the folders below it.
        ASSERT_EQ(::chmod(QFile::encodeName(temp.path()).constData(), 0755), 0);
    }
    void TearDown() override { DriveRoot::UseUniqueMountIds(true); }

    QByteArray path(const char *relative) const
    {
        return local(temp.filePath(QString::fromUtf8(relative)));
    }

    // Runs `body` in a mount namespace with a tmpfs mounted at `at`.
    static int WithTmpfs(const QByteArray &at, const char *options,
                         const std::function<int()> &body)
    {
        return RunInOwnMountNamespace([&] {
            if (::mkdir(at.constData(), 0755) != 0 && errno != EEXIST)
                return NoMountNamespace;
            if (::mount("tmpfs", at.constData(), "tmpfs", 0, options) != 0)
                return NoMountNamespace;
            return body();
        });
    }

    QTemporaryDir temp;
};

// Both sweeps leave nothing open on a stick once they are done with it: it
// unmounts between two passes and after a worm sweep, while the host lives.
TEST_F(DriveRootTest, AStickUnmountsBetweenPassesAndAfterASweep)
{
    const QByteArray stick = path("stick");
    const int result = WithTmpfs(stick, "size=1m", [&] {
        if (!writeFile(stick + "/autorun.inf", "[AutoRun]\r\nopen=virus.exe\r\n") ||
            !writeFile(stick + "/virus.exe", "MZ"))
            return 10;
        LinuxHost plugwatch(onlyFolders({{QFile::decodeName(stick), host::DRIVE_REMOVABLE}}));
        monitor_testing::RecordingView view;
        monitor::SweepDrives(plugwatch, view);
        if (exists(stick + "/virus.exe"))
            return 11;
        if (!Unmounts(stick))
            return 12;

        if (::mount("tmpfs", stick.constData(), "tmpfs", 0, "size=1m") != 0 ||
            ::mkdir(QByteArray(stick + "/Photos").constData(), 0755) != 0 ||
            !writeFile(stick + "/Photos.exe", QByteArray(cleaner::WormCopyLength, 'x')))
            return 13;
        LinuxHost wormsweep(onlyFolders({{QFile::decodeName(stick), host::DRIVE_FIXED}}));
        cleaner_tests::RecordedControls controls;
        if (cleaner::SweepAllDrives(wormsweep, controls) != 1)
            return 14;
        return Unmounts(stick) ? 0 : 15;
    });
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10: arranging; 11: not purged; 12: busy after a pass; "
                            "13: arranging; 14: not swept; 15: busy after the sweep";
}

// A stick unmounted lazily and another mounted in its place is a drive that
// went away and came back: what was kept of the first is dropped, with the
// kernel's unique mount IDs and without them (the indexes then last as long
// as the descriptor).
class CameBackTest : public DriveRootTest, public ::testing::WithParamInterface<bool>
{
};

TEST_P(CameBackTest, AStickInPlaceOfAnotherKeepsNothingOfIt)
{
    DriveRoot::UseUniqueMountIds(GetParam());
    const QByteArray stick = path("stick");
    const int result = WithTmpfs(stick, "size=1m", [&] {
        SettledClocks settled;
        DriveRoot root(RootSource{QFile::decodeName(stick) + u'/', stick, std::nullopt, true});
        auto access = root.Begin();
        if (!access.pin)
            return 10;
        FolderIndexCache &indexes = root.Indexes();
        host::linuxfs::LookupName(indexes, access.pin->fd.get(), "AUTORUN.INF");
        if (indexes.KeptCount() != 1)
            return 15;
        const auto first = root.KeptIdentity();
        root.End();
        if (::umount2(stick.constData(), MNT_DETACH) != 0 ||
            ::mount("tmpfs", stick.constData(), "tmpfs", 0, "size=1m") != 0)
            return 11;
        access = root.Begin();
        if (!access.pin || !first || !root.KeptIdentity())
            return 12;
        if (GetParam() && root.KeptIdentity()->mountId == first->mountId)
            return 13;
        return indexes.KeptCount() == 0 ? 0 : 14;
    });
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10-12, 15: arranging; 13: the same identity; 14: an index was kept";
}

// The two-stick sequence on one loop device and one mount point: stick A
// (empty) is swept, pulled (a lazy unmount), and stick B, an image of A with
// AUTORUN.INF and its program added, is mounted from the same device in its
// place. Its root has A's inode, times, size and link count; the running
// host purges it at its next pass.
TEST_P(CameBackTest, TheSecondStickOnOneLoopDeviceIsPurged)
{
    DriveRoot::UseUniqueMountIds(GetParam());
    const QByteArray stick = path("stick");
    const QByteArray a = path("a.img");
    const QByteArray b = path("b.img");
    const QByteArray autorun = path("autorun.inf");
    const QByteArray virus = path("virus.exe");
    constexpr int CannotMake = 70;
    const int result = RunInOwnMountNamespace([&] {
        if (::mkdir(stick.constData(), 0755) != 0 ||
            !writeFile(autorun, "[AutoRun]\r\nopen=virus.exe\r\n") || !writeFile(virus, "MZ"))
            return 10;
        const QByteArray make = "truncate -s 4M " + a + " && mkfs.ext4 -q -F " + a +
                                " >/dev/null 2>&1 && cp " + a + " " + b +
                                " && debugfs -w -R 'write " + autorun + " AUTORUN.INF' " + b +
                                " >/dev/null 2>&1 && debugfs -w -R 'write " + virus +
                                " virus.exe' " + b + " >/dev/null 2>&1";
        if (std::system(make.constData()) != 0)
            return CannotMake;
        FILE *attach = ::popen(QByteArray("losetup -f --show " + a).constData(), "r");
        char device[64] = {};
        if (!attach || !std::fgets(device, sizeof device, attach))
            return CannotMake;
        ::pclose(attach);
        const QByteArray loop = QByteArray(device).trimmed();
        if (::mount(loop.constData(), stick.constData(), "ext4", 0, nullptr) != 0)
            return CannotMake;

        SettledClocks settled;
        LinuxHost host(onlyFolders({{QFile::decodeName(stick), host::DRIVE_REMOVABLE}}));
        monitor_testing::RecordingView view;
        monitor::SweepDrives(host, view);
        if (!view.log.isEmpty())
            return 11;
        const QByteArray swap = "umount -l " + stick + " && losetup -d " + loop + " && losetup " +
                                loop + " " + b + " && mount -t ext4 " + loop + " " + stick;
        if (std::system(swap.constData()) != 0)
            return 12;
        monitor::SweepDrives(host, view);
        const bool purged = !exists(stick + "/AUTORUN.INF") && !exists(stick + "/virus.exe");
        ::umount2(stick.constData(), MNT_DETACH);
        if (std::system(QByteArray("losetup -d " + loop).constData()) != 0)
            return 14;
        return purged ? 0 : 13;
    });
    if (result == NoMountNamespace || result == CannotMake)
        GTEST_SKIP() << "cannot make, attach or mount an ext4 image here";
    EXPECT_EQ(result, 0) << "10: arranging; 11: A was not clean; 12: B could not take A's "
                            "device (A still held open); 13: B was not purged";
}

INSTANTIATE_TEST_SUITE_P(MountIds, CameBackTest, ::testing::Bool(),
                         [](const auto &info) { return info.param ? "Unique" : "Plain"; });

// The /var/tmp case: another user links a name in a sticky folder to the
// folder itself and writes an autorun.inf there. The root given by that name
// is refused, reported once, and nothing is deleted.
TEST_F(DriveRootTest, ALinkPlantedInAStickyFolderIsRefused)
{
    const QByteArray shared = path("shared");
    const int result = WithTmpfs(shared, "size=1m,mode=1777", [&] {
        if (!writeFile(shared + "/victim.exe", "keep") ||
            ::chmod(QByteArray(shared + "/victim.exe").constData(), 0444) != 0)
            return 10;
        if (!AsOtherUser([&] {
                return ::symlink(shared.constData(), QByteArray(shared + "/stick").constData()) ==
                           0 &&
                       writeFile(shared + "/autorun.inf", "[AutoRun]\r\nopen=victim.exe\r\n");
            }))
            return 11;
        const QString stick = QFile::decodeName(shared + "/stick");
        LinuxHost host(onlyFolders({{stick, host::DRIVE_REMOVABLE}}));
        monitor_testing::RecordingView view;
        monitor::SweepDrives(host, view);
        monitor::SweepDrives(host, view);
        cleaner_tests::RecordedControls controls;
        cleaner::SweepAllDrives(host, controls);
        if (!exists(shared + "/victim.exe") || !exists(shared + "/autorun.inf"))
            return 12;
        const QString refused =
            stick + QStringLiteral("/无法访问：") + stick + QStringLiteral(" is a symbolic link");
        if (view.log != QStringList{refused})
            return 13;
        const QString unreachable = QStringLiteral("驱动器") + stick +
                                    QStringLiteral("/无法读取,未能检测");
        return controls.driveLines == QStringList{unreachable} ? 0 : 14;
    });
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10, 11: arranging; 12: a file was deleted; 13: plugwatch's log; "
                            "14: wormsweep's list";
}

// A parent folder that belongs to another user is refused at once; after
// that user swaps it for a link to a folder of the victim's, the root is
// still refused (for the link now) and the victim's files stay.
TEST_F(DriveRootTest, AParentOfAnotherUserIsRefusedBeforeAndAfterASwap)
{
    const QByteArray shared = path("shared");
    const int result = WithTmpfs(shared, "size=1m,mode=1777", [&] {
        const QByteArray victim = shared + "/home/stick";
        if (!AsOtherUser(
                [&] { return ::mkdir(QByteArray(shared + "/parent").constData(), 0755) == 0; }) ||
            ::mkdir(QByteArray(shared + "/parent/stick").constData(), 0755) != 0 ||
            ::mkdir(QByteArray(shared + "/home").constData(), 0755) != 0 ||
            ::mkdir(victim.constData(), 0755) != 0 ||
            !writeFile(victim + "/autorun.inf", "[AutoRun]\r\nopen=victim.exe\r\n") ||
            !writeFile(victim + "/victim.exe", "keep"))
            return 10;
        const QString stick = QFile::decodeName(shared + "/parent/stick");
        LinuxHost host(onlyFolders({{stick, host::DRIVE_REMOVABLE}}));
        monitor_testing::RecordingView view;
        monitor::SweepDrives(host, view);
        if (!AsOtherUser([&] {
                return ::rename(QByteArray(shared + "/parent").constData(),
                                QByteArray(shared + "/old").constData()) == 0 &&
                       ::symlink(QByteArray(shared + "/home").constData(),
                                 QByteArray(shared + "/parent").constData()) == 0;
            }))
            return 11;
        monitor::SweepDrives(host, view);
        if (!exists(victim + "/victim.exe") || !exists(victim + "/autorun.inf"))
            return 12;
        const QString parent = QFile::decodeName(shared + "/parent");
        const QString refused = stick + QStringLiteral("/无法访问：") + parent;
        return view.log == QStringList{refused + QStringLiteral(" belongs to another user"),
                                       refused + QStringLiteral(" is a symbolic link")}
                   ? 0
                   : 13;
    });
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10, 11: arranging; 12: a file was deleted; 13: the log";
}

// Owner and mode of the root and of its parent, and whether the root is
// opened: another user's folder, or one that group or others may write
// without the sticky bit, anywhere on the way, is refused.
struct OwnerCase
{
    const char *name;
    const char *folder; // "parent" or "parent/stick"
    uid_t owner;
    mode_t mode;
    bool reached;
};

class RootOwnerTest : public DriveRootTest, public ::testing::WithParamInterface<OwnerCase>
{
};

TEST_P(RootOwnerTest, OnlyFoldersSafeFromOtherUsersAreOpened)
{
    const OwnerCase &c = GetParam();
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a folder to another user";
    const QByteArray stick = path("parent/stick");
    ASSERT_TRUE(QDir().mkpath(QFile::decodeName(stick)));
    const QByteArray folder = path(c.folder);
    ASSERT_EQ(::chown(folder.constData(), c.owner, c.owner), 0);
    ASSERT_EQ(::chmod(folder.constData(), c.mode), 0);
    LinuxHost host(onlyFolders({{QFile::decodeName(stick), host::DRIVE_REMOVABLE}}));
    const QString root = QFile::decodeName(stick) + u'/';
    ASSERT_EQ(host.GetLogicalDriveStringsA(), QStringList{root});
    const host::DriveSession session(host, root);
    EXPECT_EQ(session.Access().reached, c.reached) << session.Access().problem.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RootOwnerTest,
    ::testing::Values(OwnerCase{"Plain", "parent", 0, 0755, true},
                      OwnerCase{"StickyForAll", "parent", 0, 01777, true},
                      OwnerCase{"WritableForAll", "parent", 0, 0777, false},
                      OwnerCase{"WritableForTheGroup", "parent", 0, 0775, false},
                      OwnerCase{"ParentOfAnother", "parent", Other, 0755, false},
                      OwnerCase{"StickOfAnother", "parent/stick", Other, 0755, false},
                      OwnerCase{"StickWritableForAll", "parent/stick", 0, 0757, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A root from the mount table is opened only as the root of the mount that
// the table names: not under another mount ID, not as a folder inside it.
TEST_F(DriveRootTest, AMountRootIsCheckedAgainstTheMountTable)
{
    const QByteArray stick = path("stick");
    const int result = WithTmpfs(stick, "size=1m", [&] {
        if (::mkdir(QByteArray(stick + "/inner").constData(), 0755) != 0)
            return 10;
        const std::uint64_t id = mountIdOf(stick);
        const auto opens = [](const QByteArray &dir, std::uint64_t mountId) {
            DriveRoot root(RootSource{QFile::decodeName(dir) + u'/', dir, mountId, false});
            return root.Begin().pin != nullptr;
        };
        if (id == 0 || !opens(stick, id))
            return 11;
        if (opens(stick, id + 1000))
            return 12;
        return opens(stick + "/inner", id) ? 13 : 0;
    });
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10: arranging; 11: the mount itself refused; 12: another ID "
                            "accepted; 13: a folder inside accepted";
}

// A removable stick mounted on a folder whose name is not UTF-8 is purged,
// and one whose mount point no longer holds the mount the table names is
// reported, once, rather than passed over.
TEST_F(DriveRootTest, MountPointsAreBytesAndAnUnreachableOneIsReported)
{
    testing_support::SysfsFixture fixture;
    fixture.BuildDesktop();
    const QByteArray cafe = local(temp.path()) + QByteArray("/caf\xe9");
    const QByteArray gone = path("gone");
    const int result = WithTmpfs(cafe, "size=1m", [&] {
        if (::mkdir(gone.constData(), 0755) != 0 ||
            !writeFile(cafe + "/autorun.inf", "[AutoRun]\r\nopen=virus.exe\r\n") ||
            !writeFile(cafe + "/virus.exe", "MZ"))
            return 10;
        const QByteArray id = QByteArray::number(mountIdOf(cafe));
        fixture.SetMountInfo(id + " 1 8:17 / " + cafe + " rw - ext4 /dev/sdb1 rw\n" +
                             "999999 1 8:18 / " + gone + " rw - ext4 /dev/sdb2 rw\n");
        LinuxHostOptions options;
        options.mountTable = fixture.Paths();
        options.headless = true;
        LinuxHost host(options);
        monitor_testing::RecordingView view;
        monitor::SweepDrives(host, view);
        monitor::SweepDrives(host, view);
        if (exists(cafe + "/autorun.inf") || exists(cafe + "/virus.exe"))
            return 11;
        const QString goneRoot = QFile::decodeName(gone) + u'/';
        const QStringList unreachable = view.log.filter(QStringLiteral("无法访问"));
        if (unreachable.size() != 1 || !unreachable.front().startsWith(goneRoot))
            return 12;
        return 0;
    });
    ::rmdir(cafe.constData()); // a name the temporary folder cannot remove as text
    if (result == NoMountNamespace)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    EXPECT_EQ(result, 0) << "10: arranging; 11: the stick was not purged; 12: the "
                            "unreachable drive was not reported once";
}

} // namespace
