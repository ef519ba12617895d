// A mount table and a sysfs tree in a temporary directory, built the way the
// kernel lays them out: device folders under devices/, and relative links to
// them from dev/block/MAJ:MIN, class/block/NAME and a stacked device's
// slaves/ folder.
#pragma once

#include "host/linux/MountTable.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace testing_support {

class SysfsFixture
{
public:
    SysfsFixture();

    // A whole disk at `devicePath` (below sysfs, ending in the disk's name),
    // with its `removable` file.
    void AddDisk(const QString &devicePath, const QString &majMin, bool removable);
    // A partition folder inside a disk added before.
    void AddPartition(const QString &diskPath, const QString &name, const QString &majMin);
    // A device-mapper device (devices/virtual/block/NAME) over `underPath`.
    void AddMapper(const QString &name, const QString &majMin, const QString &underPath);
    // Points dev/block/MAJ:MIN elsewhere, as when another device takes the number.
    void Relink(const QString &majMin, const QString &devicePath);

    void SetMountInfo(const QByteArray &text);
    void SetFilesystems(const QByteArray &text);
    host::linuxfs::MountTablePaths Paths() const;
    QString Dir() const { return m_dir.path(); }

    // A desktop's volumes (see the .cpp) and the sysfs tree behind them.
    void BuildDesktop();
    // The desktop's mountinfo (26 mounts and one broken line).
    static QByteArray DesktopMountInfo();
    // The device folder of the desktop's USB stick (partitions sdb1 8:17, sdb2 8:18).
    static QString UsbDiskPath();

    // The kernel's own list on a desktop (nfs and cifs loaded, so marked nodev).
    static QByteArray DesktopFilesystems();

private:
    void writeFile(const QString &relative, const QByteArray &bytes);
    void link(const QString &linkRelative, const QString &targetRelative);
    void addDevice(const QString &devicePath, const QString &majMin);

    QTemporaryDir m_dir;
};

} // namespace testing_support
