// The mounted volumes a file manager would show as drives, read from
// mountinfo and classified through sysfs. Both paths are settable so that
// tests can point them at fixture trees.
#pragma once

#include <QString>

#include <vector>

namespace host::linuxfs {

struct MountedDrive
{
    QString root;     // mount point with one trailing "/"
    QString localDir; // mount point
    QString fsType;
    int type = 0;     // host::DriveType
};

struct MountTablePaths
{
    QString mountinfo = QStringLiteral("/proc/self/mountinfo");
    QString filesystems = QStringLiteral("/proc/filesystems");
    QString sysfs = QStringLiteral("/sys");
};

class MountTable
{
public:
    explicit MountTable(MountTablePaths paths = {});

    // Re-reads the mount table: every drive once, in mount order.
    std::vector<MountedDrive> Drives();

private:
    MountTablePaths m_paths;
};

} // namespace host::linuxfs
