// Both sweeps over the Linux host on real folders given as drive roots, with
// the stick's contents and its surroundings arranged as an attacker would:
// a parent folder of the root swapped for a link in the middle of a sweep, a
// drive mounted inside the stick, a file hard-linked to one outside. Nothing
// outside the swept drive may change. Last, the worm sweep on a real NTFS
// volume, whose folder attributes live in an extended attribute.
#include "cleaner/WormSweep.h"
#include "host/linux/LinuxHost.h"
#include "monitor/DriveSweep.h"
#include "tests/cleaner/SweepTestHost.h"
#include "tests/host/linux/MountNamespace.h"
#include "tests/monitor/MonitorFakes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using host::linuxfs::LinuxHost;
using host::linuxfs::LinuxHostOptions;

QByteArray local(const QString &path)
{
    return QFile::encodeName(path);
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(path.left(path.lastIndexOf(u'/')));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(local(path).constData(), &st) == 0 ? st.st_mode & 07777 : 0;
}

LinuxHostOptions onlyFolders(std::vector<LinuxHostOptions::ExtraRoot> roots)
{
    LinuxHostOptions options;
    options.includeMountedVolumes = false;
    options.headless = true;
    options.extraRoots = std::move(roots);
    return options;
}

// A host that runs `afterRead` once, right after the first autorun.inf read
// or root listing returns: the moment an attacker watching the file with
// inotify would strike.
class StrikingHost : public LinuxHost
{
public:
    using LinuxHost::LinuxHost;
    std::function<void()> afterRead;

    std::optional<QStringList> ReadLines(const host::DrivePath &path, int maxLines) override
    {
        auto lines = LinuxHost::ReadLines(path, maxLines);
        strike();
        return lines;
    }

    bool ListDirectory(const host::DrivePath &path,
                       const std::function<bool(const host::DirEntry &)> &visit) override
    {
        const bool listed = LinuxHost::ListDirectory(path, visit);
        strike();
        return listed;
    }

private:
    void strike()
    {
        if (afterRead)
            std::exchange(afterRead, nullptr)();
    }
};

class DriveAttackTest : public ::testing::Test
{
protected:
    QTemporaryDir temp;
    QString path(const char *relative) const { return temp.filePath(QString::fromUtf8(relative)); }

    // parent/stick is the drive; elsewhere/stick holds the user's files of the
    // same names, and `link` points at elsewhere, ready to trade places with
    // parent.
    void ArrangeSwap()
    {
        QDir().mkpath(path("parent/stick"));
        QDir().mkpath(path("elsewhere/stick"));
        ASSERT_EQ(::symlink(local(path("elsewhere")).constData(), local(path("link")).constData()),
                  0);
    }
    bool Swap()
    {
        return ::renameat2(AT_FDCWD, local(path("parent")).constData(), AT_FDCWD,
                           local(path("link")).constData(), RENAME_EXCHANGE) == 0;
    }
};

TEST_F(DriveAttackTest, ParentSwappedAfterTheAutorunReadLeavesTheOtherTreeAlone)
{
    ArrangeSwap();
    const QByteArray autorun = "[AutoRun]\r\nopen=virus.exe\r\n";
    for (const char *dir : {"parent/stick", "elsewhere/stick"}) {
        writeFile(path(dir) + QStringLiteral("/autorun.inf"), autorun);
        writeFile(path(dir) + QStringLiteral("/virus.exe"), "MZ");
    }
    ASSERT_EQ(::chmod(local(path("elsewhere/stick/virus.exe")).constData(), 0444), 0);
    StrikingHost host(onlyFolders({{path("parent/stick"), host::DRIVE_REMOVABLE}}));
    bool swapped = false;
    host.afterRead = [&] { swapped = Swap(); };
    monitor_testing::RecordingView view;

    monitor::SweepDrives(host, view);

    ASSERT_TRUE(swapped);
    // The stick (now reached as link/stick) is purged, the other tree untouched.
    EXPECT_FALSE(QFile::exists(path("link/stick/virus.exe")));
    EXPECT_FALSE(QFile::exists(path("link/stick/autorun.inf")));
    EXPECT_TRUE(QFile::exists(path("elsewhere/stick/virus.exe")));
    EXPECT_TRUE(QFile::exists(path("elsewhere/stick/autorun.inf")));
    EXPECT_EQ(modeOf(path("elsewhere/stick/virus.exe")), 0444u);
    const QString root = path("parent/stick") + u'/';
    EXPECT_EQ(view.log, (QStringList{root + QStringLiteral("autorun.inf发现"),
                                     root + QStringLiteral("autorun.inf 删除成功"),
                                     root + QStringLiteral("virus.exe删除成功")}));

    // The next drive list finds a link on the way to the root: the drive is
    // listed and refused, and the other tree is never reached through it.
    EXPECT_EQ(host.GetLogicalDriveStringsA(), QStringList{root});
    EXPECT_FALSE(host::DriveSession(host, root).Access().reached);
    EXPECT_FALSE(host.PathFileExistsA(host::DrivePath(root, QStringLiteral("virus.exe"))));
}

TEST_F(DriveAttackTest, ParentSwappedAfterTheListingLeavesTheOtherTreeAlone)
{
    ArrangeSwap();
    for (const char *dir : {"parent/stick", "elsewhere/stick"}) {
        QDir().mkpath(path(dir) + QStringLiteral("/Photos"));
        writeFile(path(dir) + QStringLiteral("/Photos.exe"),
                  QByteArray(static_cast<qsizetype>(cleaner::WormCopyLength), 'x'));
    }
    ASSERT_EQ(::chmod(local(path("parent/stick/Photos")).constData(), 0555), 0);
    ASSERT_EQ(::chmod(local(path("elsewhere/stick/Photos")).constData(), 0555), 0);
    StrikingHost host(onlyFolders({{path("parent/stick"), host::DRIVE_FIXED}}));
    bool swapped = false;
    host.afterRead = [&] { swapped = Swap(); };
    cleaner_tests::RecordedControls controls;

    EXPECT_EQ(cleaner::SweepAllDrives(host, controls), 1);

    ASSERT_TRUE(swapped);
    EXPECT_FALSE(QFile::exists(path("link/stick/Photos.exe")));
    EXPECT_EQ(modeOf(path("link/stick/Photos")), 0755u);
    EXPECT_TRUE(QFile::exists(path("elsewhere/stick/Photos.exe")));
    EXPECT_EQ(modeOf(path("elsewhere/stick/Photos")), 0555u);
}

// A drive mounted inside the stick, and listed as a drive of its own, is out
// of the stick's reach: its autorun.inf names a file on the inner drive.
TEST_F(DriveAttackTest, AnAutorunEntryDoesNotReachADriveMountedInsideTheStick)
{
    const QString stick = path("stick");
    const QString inner = stick + QStringLiteral("/inner");
    QDir().mkpath(inner);
    writeFile(stick + QStringLiteral("/autorun.inf"), "[AutoRun]\r\nopen=inner/victim.exe\r\n");

    QStringList log;
    const int result = testing_support::RunInOwnMountNamespace([&] {
        if (::mount("tmpfs", local(inner).constData(), "tmpfs", 0, "size=1m") != 0)
            return testing_support::NoMountNamespace;
        FILE *victim = std::fopen(local(inner + QStringLiteral("/victim.exe")).constData(), "w");
        if (!victim)
            return 10;
        std::fclose(victim);
        LinuxHost host(
            onlyFolders({{stick, host::DRIVE_REMOVABLE}, {inner, host::DRIVE_REMOVABLE}}));
        monitor_testing::RecordingView view;
        monitor::SweepDrives(host, view);
        const QString root = stick + u'/';
        if (view.log != QStringList{root + QStringLiteral("inner/victim.exe不存在"),
                                    root + QStringLiteral("autorun.inf 删除成功")})
            return 11;
        return QFile::exists(inner + QStringLiteral("/victim.exe")) ? 0 : 12;
    });
    if (result == testing_support::NoMountNamespace)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(result, 0) << "10: no victim; 11: the log; 12: the inner drive's file was deleted";
}

// The stick's program is a second name of a read-only file elsewhere on the
// same filesystem: its name is deleted, the other file keeps its mode.
TEST_F(DriveAttackTest, AHardLinkedTargetIsDeletedWithoutItsModeChanging)
{
    const QString stick = path("stick");
    writeFile(stick + QStringLiteral("/autorun.inf"), "[AutoRun]\r\nopen=virus.exe\r\n");
    writeFile(path("outside/keep.exe"), "MZ");
    ASSERT_EQ(::chmod(local(path("outside/keep.exe")).constData(), 0444), 0);
    ASSERT_EQ(::link(local(path("outside/keep.exe")).constData(),
                     local(stick + QStringLiteral("/virus.exe")).constData()),
              0);
    LinuxHost host(onlyFolders({{stick, host::DRIVE_REMOVABLE}}));
    EXPECT_FALSE(host.SetAttr(stick + QStringLiteral("/virus.exe"), 0));

    monitor_testing::RecordingView view;
    monitor::SweepDrives(host, view);

    EXPECT_FALSE(QFile::exists(stick + QStringLiteral("/virus.exe")));
    EXPECT_EQ(modeOf(path("outside/keep.exe")), 0444u);
    EXPECT_EQ(view.log.last(), stick + QStringLiteral("/virus.exe删除成功"));
}

// An NTFS image made by mkntfs and mounted through ntfs-3g in a mount
// namespace of the test's own (with a umask: a root that others may write
// to is refused): the hidden, system folder is restored and its
// copy deleted, as the attributes read back from the volume show.
TEST_F(DriveAttackTest, WormSweepOnAnNtfsVolume)
{
    constexpr int CannotMount = 70;
    const QString image = path("ntfs.img");
    const QString mountPoint = path("ntfs");
    QDir().mkpath(mountPoint);
    const auto attributeOf = [](const QString &file) -> std::uint32_t {
        unsigned char bytes[4] = {};
        if (::getxattr(local(file).constData(), "system.ntfs_attrib_be", bytes, 4) != 4)
            return 0xFFFFFFFFu;
        return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 |
               std::uint32_t(bytes[2]) << 8 | bytes[3];
    };
    const auto setAttribute = [](const QString &file, std::uint32_t bits) {
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(bits >> 24), static_cast<unsigned char>(bits >> 16),
            static_cast<unsigned char>(bits >> 8), static_cast<unsigned char>(bits)};
        return ::setxattr(local(file).constData(), "system.ntfs_attrib_be", bytes, 4, 0) == 0;
    };

    const int result = testing_support::RunInOwnMountNamespace([&]() -> int {
        const QByteArray make = "truncate -s 8M '" + local(image) + "' && mkntfs -F -Q -q '" +
                                local(image) + "' >/dev/null 2>&1 && ntfs-3g -o umask=022 '" +
                                local(image) + "' '" + local(mountPoint) + "' >/dev/null 2>&1";
        if (std::system(make.constData()) != 0)
            return CannotMount;
        const QString photos = mountPoint + QStringLiteral("/Photos");
        int failures = 0;
        QDir().mkpath(photos);
        QFile copy(photos + QStringLiteral(".exe"));
        if (!copy.open(QIODevice::WriteOnly) ||
            copy.write(QByteArray(static_cast<qsizetype>(cleaner::WormCopyLength), 'x')) !=
                cleaner::WormCopyLength)
            failures |= 1;
        copy.close();
        // Directory (0x10) with hidden and system; the copy hidden, system, archive.
        if (!setAttribute(photos, 0x16) || !setAttribute(photos + QStringLiteral(".exe"), 0x26))
            failures |= 2;
        if (failures == 0) {
            LinuxHost host(onlyFolders({{mountPoint, host::DRIVE_FIXED}}));
            cleaner_tests::RecordedControls controls;
            failures |= cleaner::SweepAllDrives(host, controls) == 1 ? 0 : 4;
            failures |= attributeOf(photos) == 0x10 ? 0 : 8;
            failures |= QFile::exists(photos + QStringLiteral(".exe")) ? 16 : 0;
            failures |= QDir(photos).exists() ? 0 : 32;
        }
        ::umount2(local(mountPoint).constData(), MNT_DETACH);
        return failures;
    });
    if (result == testing_support::NoMountNamespace || result == CannotMount)
        GTEST_SKIP() << "cannot make and mount an NTFS image here (mkntfs, ntfs-3g, /dev/fuse)";
    EXPECT_EQ(result, 0) << "1, 2: arranging; 4: the count; 8: the folder's attributes; "
                            "16: the copy stayed; 32: the folder went";
}

} // namespace
