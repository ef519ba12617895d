/*
 * Builds a fake Linux mount table and sysfs tree as real files inside a temporary directory that
 * lives as long as the fixture. The constructor lays down empty link folders, a default
 * filesystems list and an empty mountinfo, so Paths() always names existing files. AddDisk,
 * AddPartition and AddMapper all go through addDevice, which writes a device folder's dev file
 * plus links to that folder by number and by name. writeFile and link create any missing parent
 * folders themselves. Failures throw std::runtime_error rather than leaving a half-built tree.
 */
#include "SysfsFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>
#include <unistd.h>

namespace testing_support {

namespace {

// Device folders relative to sys/, each ending in the kernel name that addDevice uses for the
// class/block link. Partitions are nested one level further down inside these folders.
const QString UsbDisk = QStringLiteral(
    "devices/pci0000:00/0000:00:14.0/usb2/2-1/2-1:1.0/host6/target6:0:0/6:0:0:0/block/sdb");
const QString UsbCryptDisk = QStringLiteral(
    "devices/pci0000:00/0000:00:14.0/usb2/2-2/2-2:1.0/host7/target7:0:0/7:0:0:0/block/sdc");
const QString SataDisk =
    QStringLiteral("devices/pci0000:00/0000:00:17.0/ata1/host0/target0:0:0/0:0:0:0/block/sda");
const QString CardReader = QStringLiteral(
    "devices/pci0000:00/0000:00:1d.0/0000:03:00.0/host8/target8:0:0/8:0:0:0/block/sdd");
const QString SdCard = QStringLiteral(
    "devices/pci0000:00/0000:00:1c.0/0000:02:00.0/mmc_host/mmc0/mmc0:aaaa/block/mmcblk0");
const QString Optical =
    QStringLiteral("devices/pci0000:00/0000:00:17.0/ata2/host1/target1:0:0/1:0:0:0/block/sr0");

// A desktop: the root disk with a bind mount of a folder, /home mounted after
// a bind mount of one of its folders, a USB stick with a vfat and an ntfs-3g
// partition, an SD card, a card reader, a DVD, NFS, CIFS and sshfs shares, an
// encrypted USB disk and an LVM volume on the internal disk, a btrfs volume,
// a floppy, and the pseudo filesystems a desktop mounts.
const char *const DesktopMountInfoText =
    "22 1 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw,errors=remount-ro\n"
    "23 22 0:21 / /proc rw,nosuid,nodev,noexec,relatime shared:12 - proc proc rw\n"
    "24 22 0:22 / /sys rw,nosuid,nodev,noexec,relatime shared:7 - sysfs sysfs rw\n"
    "25 22 0:5 / /dev rw,nosuid,relatime shared:2 - devtmpfs udev rw,size=8126780k\n"
    "26 22 0:25 / /run rw,nosuid,nodev,noexec,relatime shared:5 - tmpfs tmpfs rw,mode=755\n"
    "27 22 7:0 / /snap/core22/1122 ro,nodev,relatime shared:30 - squashfs /dev/loop0 ro\n"
    "28 22 8:2 /srv /mnt/srv rw,relatime shared:40 master:3 - ext4 /dev/sda2 rw\n"
    "29 22 8:2 / /home rw,relatime shared:41 - ext4 /dev/sda2 rw\n"
    "30 22 8:1 /var/data /srv/data rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
    "31 26 0:50 / /run/user/1000 rw,nosuid,nodev,relatime shared:300 - tmpfs tmpfs rw\n"
    "32 31 0:51 / /run/user/1000/gvfs rw,nosuid,nodev shared:310 - fuse.gvfsd-fuse gvfsd-fuse rw\n"
    "33 22 8:17 / /media/alice/MY\\040STICK rw,nosuid,nodev shared:400 - vfat /dev/sdb1 rw\n"
    "34 22 8:18 / /media/alice/Win\\134Data rw,nosuid,nodev shared:401 - fuseblk /dev/sdb2 rw\n"
    "35 22 179:1 / /media/alice/SD\\011CARD rw,nosuid,nodev shared:402 - exfat /dev/mmcblk0p1 rw\n"
    "36 22 11:0 / /media/alice/DVD ro,nosuid,nodev shared:403 - iso9660 /dev/sr0 ro\n"
    "37 22 0:60 / /mnt/nfs rw,relatime shared:404 - nfs4 server:/export rw,vers=4.2\n"
    "38 22 0:61 / /mnt/share rw,relatime shared:405 - cifs //server/share rw,vers=3.1.1\n"
    "39 22 0:62 / /mnt/ssh rw,nosuid,nodev shared:406 - fuse.sshfs alice@host:/home rw\n"
    "40 22 254:0 / /media/alice/secret rw,nosuid,nodev shared:407 - ext4 /dev/mapper/luks-1 rw\n"
    "41 22 254:1 / /data rw,relatime shared:408 - ext4 /dev/mapper/vg-data rw\n"
    "42 22 8:49 / /media/alice/CARD rw,nosuid,nodev shared:409 - vfat /dev/sdd1 rw\n"
    "43 22 0:45 / /btr rw,relatime shared:410 - btrfs /dev/sda4 rw\n"
    "44 22 0:71 / /mnt/portal rw,nosuid,nodev - fuseblk portal rw\n"
    "45 22 0:72 / /mnt/overlay rw - overlay overlay rw,lowerdir=/a\n"
    "47 22 2:0 / /media/floppy rw,nosuid,nodev shared:411 - vfat /dev/fd0 rw\n"
    "a broken line\n"
    "46 22 0:73 / /proc/sys/fs/binfmt_misc rw - autofs systemd-1 rw\n";

} // namespace

// The MAJ:MIN numbers given here match the third field of the mountinfo text. For example, mount
// 33 names 8:17, which resolves through dev/block to sdb1 inside UsbDisk. Mount 40 names 254:0,
// which is dm-0, and dm-0's slaves link leads on to sdc1. Mount 43 uses the anonymous 0:45, so it
// finds no sysfs device even though its source is /dev/sda4.
void SysfsFixture::BuildDesktop()
{
    AddDisk(SataDisk, QStringLiteral("8:0"), false);
    for (int i = 1; i <= 4; ++i)
        AddPartition(SataDisk, QStringLiteral("sda%1").arg(i), QStringLiteral("8:%1").arg(i));
    AddDisk(UsbDisk, QStringLiteral("8:16"), false); // a USB disk need not say removable
    AddPartition(UsbDisk, QStringLiteral("sdb1"), QStringLiteral("8:17"));
    AddPartition(UsbDisk, QStringLiteral("sdb2"), QStringLiteral("8:18"));
    AddDisk(UsbCryptDisk, QStringLiteral("8:32"), true);
    AddPartition(UsbCryptDisk, QStringLiteral("sdc1"), QStringLiteral("8:33"));
    AddDisk(CardReader, QStringLiteral("8:48"), true);
    AddPartition(CardReader, QStringLiteral("sdd1"), QStringLiteral("8:49"));
    AddDisk(SdCard, QStringLiteral("179:0"), false);
    AddPartition(SdCard, QStringLiteral("mmcblk0p1"), QStringLiteral("179:1"));
    AddDisk(Optical, QStringLiteral("11:0"), true);
    // The loop device has no partitions, and mount 27 reaches it through 7:0.
    AddDisk(QStringLiteral("devices/virtual/block/loop0"), QStringLiteral("7:0"), false);
    AddDisk(QStringLiteral("devices/platform/floppy.0/block/fd0"), QStringLiteral("2:0"), true);
    // The slave link is named sdc1 after the last component of the path and points into the
    // encrypted USB disk's folder.
    AddMapper(QStringLiteral("dm-0"), QStringLiteral("254:0"),
              UsbCryptDisk + QStringLiteral("/sdc1"));
    AddMapper(QStringLiteral("dm-1"), QStringLiteral("254:1"), SataDisk + QStringLiteral("/sda3"));
    // Written last, replacing the empty mountinfo left by the constructor.
    SetMountInfo(DesktopMountInfoText);
}

// Throws when the temporary directory could not be created, so no test runs against a missing
// root.
SysfsFixture::SysfsFixture()
{
    if (!m_dir.isValid())
        throw std::runtime_error("SysfsFixture: no temporary directory");
    // Both link folders exist even before any device is added, so a tree with no devices still has
    // them.
    QDir(m_dir.path()).mkpath(QStringLiteral("sys/dev/block"));
    QDir(m_dir.path()).mkpath(QStringLiteral("sys/class/block"));
    SetFilesystems(DesktopFilesystems());
    SetMountInfo(QByteArray());
}

// The path is relative to the temporary directory, and the parent folders are created first.
// Truncate replaces any earlier contents. An empty array writes zero bytes, matches its size of
// zero, and leaves an empty file. A short write throws just as a failed open does.
void SysfsFixture::writeFile(const QString &relative, const QByteArray &bytes)
{
    const QString path = m_dir.filePath(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("SysfsFixture: cannot write a file");
}

// The target is stored relative to the link's own folder, as the kernel does. For example, linking
// sys/dev/block/8:17 to sdb1 stores "../../devices/pci0000:00/…/block/sdb/sdb1". The target does
// not have to exist yet.
void SysfsFixture::link(const QString &linkRelative, const QString &targetRelative)
{
    const QString linkPath = m_dir.filePath(linkRelative);
    const QString linkDir = QFileInfo(linkPath).absolutePath();
    QDir().mkpath(linkDir);
    const QString target = QDir(linkDir).relativeFilePath(m_dir.filePath(targetRelative));
    // symlink fails when the link path already exists. Removing the old entry first lets Relink
    // and repeated adds replace a link.
    QFile::remove(linkPath);
    if (::symlink(QFile::encodeName(target).constData(), QFile::encodeName(linkPath).constData()) !=
        0)
        throw std::runtime_error("SysfsFixture: cannot make a link");
}

// The dev file holds "MAJ:MIN" plus a newline. The class/block link takes the folder's last
// component, so sdb1 is reachable as sys/class/block/sdb1.
void SysfsFixture::addDevice(const QString &devicePath, const QString &majMin)
{
    const QString dir = QStringLiteral("sys/") + devicePath;
    writeFile(dir + QStringLiteral("/dev"), majMin.toLatin1() + '\n');
    link(QStringLiteral("sys/dev/block/") + majMin, dir);
    link(QStringLiteral("sys/class/block/") + QFileInfo(devicePath).fileName(), dir);
}

void SysfsFixture::AddDisk(const QString &devicePath, const QString &majMin, bool removable)
{
    addDevice(devicePath, majMin);
    writeFile(QStringLiteral("sys/") + devicePath + QStringLiteral("/removable"),
              removable ? "1\n" : "0\n");
}

// The partition folder is diskPath/name, so it sits inside the disk's folder, where a reader can
// find the parent disk one level up.
void SysfsFixture::AddPartition(const QString &diskPath, const QString &name, const QString &majMin)
{
    const QString path = diskPath + u'/' + name;
    addDevice(path, majMin);
    writeFile(QStringLiteral("sys/") + path + QStringLiteral("/partition"), "1\n");
}

// The folder gets an empty dm subfolder and a removable file set to 0. Its slaves link is named
// after underPath's last component.
void SysfsFixture::AddMapper(const QString &name, const QString &majMin, const QString &underPath)
{
    const QString path = QStringLiteral("devices/virtual/block/") + name;
    addDevice(path, majMin);
    writeFile(QStringLiteral("sys/") + path + QStringLiteral("/removable"), "0\n");
    QDir(m_dir.path()).mkpath(QStringLiteral("sys/") + path + QStringLiteral("/dm"));
    link(QStringLiteral("sys/") + path + QStringLiteral("/slaves/") +
             QFileInfo(underPath).fileName(),
         QStringLiteral("sys/") + underPath);
}

// Only the dev/block link moves. The old folder's dev file and its class/block link keep pointing
// at the previous device.
void SysfsFixture::Relink(const QString &majMin, const QString &devicePath)
{
    link(QStringLiteral("sys/dev/block/") + majMin, QStringLiteral("sys/") + devicePath);
}

void SysfsFixture::SetMountInfo(const QByteArray &text)
{
    writeFile(QStringLiteral("mountinfo"), text);
}

void SysfsFixture::SetFilesystems(const QByteArray &text)
{
    writeFile(QStringLiteral("filesystems"), text);
}

QByteArray SysfsFixture::DesktopMountInfo()
{
    return DesktopMountInfoText;
}

QString SysfsFixture::UsbDiskPath()
{
    return UsbDisk;
}

// The three paths are given in the order mountinfo, filesystems, then the sysfs root.
host::linuxfs::MountTablePaths SysfsFixture::Paths() const
{
    return {m_dir.filePath(QStringLiteral("mountinfo")),
            m_dir.filePath(QStringLiteral("filesystems")), m_dir.filePath(QStringLiteral("sys"))};
}

// Each line is either "nodev" or an empty field, then a tab, then the name. fuseblk carries no
// nodev while fuse does.
QByteArray SysfsFixture::DesktopFilesystems()
{
    return "nodev\tsysfs\nnodev\ttmpfs\nnodev\tbdev\nnodev\tproc\nnodev\tcgroup2\n"
           "nodev\tdevtmpfs\nnodev\tdebugfs\nnodev\tsecurityfs\nnodev\tsockfs\nnodev\tpipefs\n"
           "nodev\tramfs\nnodev\thugetlbfs\nnodev\tdevpts\n\text3\n\text2\n\text4\n\tsquashfs\n"
           "\tvfat\n\texfat\n\tiso9660\n\tudf\n\tbtrfs\n\tfuseblk\nnodev\tfuse\nnodev\tfusectl\n"
           "nodev\toverlay\nnodev\tautofs\nnodev\tmqueue\nnodev\tnfs\nnodev\tnfs4\nnodev\tcifs\n"
           "nodev\tsmb3\nnodev\tbinfmt_misc\nnodev\tpstore\n";
}

} // namespace testing_support
