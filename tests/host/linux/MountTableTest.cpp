// The drive list of the Linux backend on a fixture mount table and sysfs tree.
#include "tests/host/linux/MountNamespace.h"
#include "tests/host/linux/SysfsFixture.h"

#include "host/Host.h"
#include "host/linux/MountTable.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>

using host::linuxfs::MountedDrive;
using host::linuxfs::MountTable;
using testing_support::SysfsFixture;

namespace {

// Sysfs path, relative to the fixture root, of a second disk on an ATA port; it is added with
// false as its last argument and later classifies as a fixed drive.
const QString SecondSataDisk =
    QStringLiteral("devices/pci0000:00/0000:00:17.0/ata3/host2/target2:0:0/2:0:0:0/block/sde");

// One expected drive, matched to the table's list by position: its root with a trailing slash, its
// filesystem type and its host drive type.
struct Expected
{
    const char *root;
    const char *fsType;
    int type;
};

// Checks the list in order, and also that each root is localDir plus a slash, except for "/":
// localDir "/home" gives "/home/", while "/" stays "/".
void expectDrives(const std::vector<MountedDrive> &drives, const std::vector<Expected> &expected)
{
    // ASSERT_EQ leaves the helper when the counts differ, so the indexed loop never reads past the
    // end of drives.
    ASSERT_EQ(drives.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].root);
        EXPECT_EQ(drives[i].root, QString::fromUtf8(expected[i].root));
        EXPECT_EQ(QString::fromUtf8(drives[i].localDir) +
                      (drives[i].localDir == "/" ? QString() : QStringLiteral("/")),
                  drives[i].root);
        EXPECT_EQ(drives[i].fsType, QString::fromUtf8(expected[i].fsType));
        EXPECT_EQ(drives[i].type, expected[i].type);
    }
}

TEST(MountTableTest, ADesktopGivesEachDriveOnceWithItsType)
{
    SysfsFixture fixture;
    fixture.BuildDesktop();
    MountTable table(fixture.Paths());
    // The roots holding a space, a backslash and a tab show that escaped mount-point fields come
    // out decoded, and the list must keep exactly this order.
    const std::vector<Expected> expected = {
        {"/", "ext4", host::DRIVE_FIXED},
        {"/home/", "ext4", host::DRIVE_FIXED},
        {"/media/alice/MY STICK/", "vfat", host::DRIVE_REMOVABLE},
        {"/media/alice/Win\\Data/", "fuseblk", host::DRIVE_REMOVABLE},
        {"/media/alice/SD\tCARD/", "exfat", host::DRIVE_REMOVABLE},
        {"/media/alice/DVD/", "iso9660", host::DRIVE_CDROM},
        {"/mnt/nfs/", "nfs4", host::DRIVE_REMOTE},
        {"/mnt/share/", "cifs", host::DRIVE_REMOTE},
        {"/mnt/ssh/", "fuse.sshfs", host::DRIVE_REMOTE},
        {"/media/alice/secret/", "ext4", host::DRIVE_REMOVABLE},
        {"/data/", "ext4", host::DRIVE_FIXED},
        {"/media/alice/CARD/", "vfat", host::DRIVE_REMOVABLE},
        {"/btr/", "btrfs", host::DRIVE_FIXED},
    };
    expectDrives(table.Drives(), expected);
    // A second refresh (served from the cache) gives the same list.
    expectDrives(table.Drives(), expected);
}

// The device number 8:17 and the mount ID stay the same while the sysfs device behind them
// changes, so a drive's type must be worked out again on each refresh and not remembered by number
// or ID.
TEST(MountTableTest, AnotherDeviceUnderTheSameNumberIsClassifiedAfresh)
{
    SysfsFixture fixture;
    fixture.BuildDesktop();
    fixture.AddDisk(SecondSataDisk, QStringLiteral("8:64"), false);
    fixture.AddPartition(SecondSataDisk, QStringLiteral("sde1"), QStringLiteral("8:65"));
    // A table of one line: mount ID 33, parent 22, device 8:17, mount point, options, then the
    // separator "-", the filesystem type, the source and its options.
    fixture.SetMountInfo("33 22 8:17 / /media/alice/STICK rw - vfat /dev/sdb1 rw\n");
    MountTable table(fixture.Paths());
    // at(0) throws on an empty list, so a missing drive fails the test instead of reading past the
    // end.
    ASSERT_EQ(table.Drives().at(0).type, host::DRIVE_REMOVABLE);

    // The stick is pulled and an internal disk's partition gets 8:17 and
    // even the same mount ID.
    fixture.Relink(QStringLiteral("8:17"), SecondSataDisk + QStringLiteral("/sde1"));
    // The mount table text is unchanged, so only the relinked sysfs entry can turn the type to
    // fixed.
    EXPECT_EQ(table.Drives().at(0).type, host::DRIVE_FIXED);
    // Linking the number back to the USB disk must bring back removable, so the lookup follows the
    // link in both directions.
    fixture.Relink(QStringLiteral("8:17"), SysfsFixture::UsbDiskPath() + QStringLiteral("/sdb1"));
    EXPECT_EQ(table.Drives().at(0).type, host::DRIVE_REMOVABLE);
}

// Two mounts on /media/x: the later cifs mount (ID 34) covers the vfat one, so only it is listed,
// giving two drives, the first of them remote.
TEST(MountTableTest, AMountHiddenUnderAnotherIsLeftOut)
{
    SysfsFixture fixture;
    fixture.BuildDesktop();
    fixture.SetMountInfo("33 22 8:17 / /media/x rw - vfat /dev/sdb1 rw\n"
                         "34 22 0:61 / /media/x rw - cifs //server/share rw\n"
                         "35 22 8:18 / /media/y rw - fuseblk /dev/sdb2 rw\n");
    const auto drives = MountTable(fixture.Paths()).Drives();
    ASSERT_EQ(drives.size(), 2u);
    EXPECT_EQ(drives[0].root, QStringLiteral("/media/x/"));
    EXPECT_EQ(drives[0].type, host::DRIVE_REMOTE);
    EXPECT_EQ(drives[1].root, QStringLiteral("/media/y/"));
}

// The list of known filesystems is read again on each refresh, so a type that only appears later
// still makes a drive.
TEST(MountTableTest, AFilesystemModuleLoadedLaterIsRecognised)
{
    SysfsFixture fixture;
    // Lines starting "nodev" name filesystems without a block device; lines starting with a tab
    // name disk filesystems.
    fixture.SetFilesystems("nodev\tproc\n\text4\n");
    fixture.SetMountInfo("22 1 0:21 / /proc rw - proc proc rw\n");
    MountTable table(fixture.Paths());
    // Only proc is mounted and it is marked nodev, so no drive is listed.
    EXPECT_TRUE(table.Drives().empty());

    // A new filesystem's module is loaded and a volume of it mounted.
    fixture.SetFilesystems("nodev\tproc\n\text4\n\tzonefs\n");
    fixture.SetMountInfo("22 1 0:21 / /proc rw - proc proc rw\n"
                         "23 1 0:80 / /mnt/new rw - zonefs zone rw\n");
    const auto drives = table.Drives();
    ASSERT_EQ(drives.size(), 1u);
    EXPECT_EQ(drives[0].type, host::DRIVE_FIXED); // no sysfs entry: a local disk
}

// On the kernel's own table, in a child with a mount namespace of its own so
// that the system's mounts are never touched. The fixture's filesystem list
// counts tmpfs as a disk, so that a mount the test can make shows as a drive.
TEST(MountTableTest, TheKernelTableIsReadAgainWhenAMountComesOrGoes)
{
    SysfsFixture fixture;
    fixture.SetFilesystems("nodev\tproc\n\ttmpfs\n\text4\n");
    auto paths = fixture.Paths();
    // Sysfs and the filesystem list still come from the fixture, while the mount table is the
    // kernel's; in the child, "self" is the child, so it reads that namespace's mounts.
    paths.mountinfo = QStringLiteral("/proc/self/mountinfo");
    const QString volume = fixture.Dir() + QStringLiteral("/vol");
    ASSERT_TRUE(QDir().mkpath(volume));
    const QByteArray volumePath = QFile::encodeName(volume);

    // The lambda runs in the forked child and its return value becomes the exit code; the five
    // bits add up to at most 31, so a result can never be mistaken for NoMountNamespace (77).
    const int failures = testing_support::RunInOwnMountNamespace([&] {
        MountTable table(paths);
        const auto listed = [&] {
            const auto drives = table.Drives();
            return std::any_of(drives.begin(), drives.end(), [&](const MountedDrive &drive) {
                return drive.root == volume + u'/' && drive.type == host::DRIVE_FIXED;
            });
        };
        // Two refreshes before the mount: the second may be served from the cache, and neither may
        // list the volume.
        int failures = listed() ? 1 : 0;
        failures |= listed() ? 2 : 0;
        // A mount that fails, for example for lack of privilege, is reported like a missing
        // namespace, so the test is skipped rather than failed.
        if (::mount("tmpfs", volumePath.constData(), "tmpfs", 0, "size=64k") != 0)
            return testing_support::NoMountNamespace;
        // Both refreshes after the mount must list it; the second one guards against a cached,
        // stale list.
        failures |= listed() ? 0 : 4;
        failures |= listed() ? 0 : 8;
        ::umount(volumePath.constData());
        failures |= listed() ? 16 : 0;
        return failures;
    });
    if (failures == testing_support::NoMountNamespace)
        GTEST_SKIP() << "no mount namespace here";
    EXPECT_EQ(failures, 0) << "bit set per refresh that missed the change";
}

// A mount table that cannot be opened gives an empty list instead of an error.
TEST(MountTableTest, AnUnreadableMountTableGivesNoDrives)
{
    host::linuxfs::MountTablePaths paths;
    paths.mountinfo = QStringLiteral("/nonexistent/mountinfo");
    EXPECT_TRUE(MountTable(paths).Drives().empty());
}

// A backslash followed by three octal digits becomes that byte (\040 gives a space, \134 a
// backslash); an escape with a non-octal digit, or cut short at the end, is left as it stands, and
// three escapes in a row give three raw bytes.
TEST(MountTableTest, MountFieldsAreDecoded)
{
    struct Case
    {
        const char *field;
        const char *decoded;
    };
    const Case cases[] = {
        {"/media/a\\040b", "/media/a b"},
        {"/x\\011y\\012z", "/x\ty\nz"},
        {"/back\\134slash", "/back\\slash"},
        {"/not\\08", "/not\\08"},
        {"/end\\04", "/end\\04"},
        {"/\\346\\227\\245", "/\xe6\x97\xa5"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(host::linuxfs::DecodeMountField(c.field), c.decoded);
    }
}

} // namespace
