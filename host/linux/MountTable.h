// The mounted volumes a file manager would show as drives, read from
// mountinfo and classified through sysfs. Both paths are settable so that
// tests can point them at fixture trees.
#pragma once

#include "host/linux/UniqueFd.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace host::linuxfs {

struct MountedDrive
{
    QString root;        // mount point with one trailing "/", as text (TextOfPathBytes)
    QByteArray localDir; // mount point, as its bytes
    QString fsType;
    int type = 0;              // host::DriveType
    std::uint64_t mountId = 0; // mountinfo's mount ID
    QString source{};          // the mount source ("/dev/sdb1")
    QString fsRoot{};          // the filesystem's folder mounted here ("/")
};

struct MountTablePaths
{
    QString mountinfo = QStringLiteral("/proc/self/mountinfo");
    QString filesystems = QStringLiteral("/proc/filesystems");
    QString sysfs = QStringLiteral("/sys");
};

// The fields of one mountinfo line that matter here, still escaped as the
// kernel writes them (DecodeMountField undoes that).
struct MountInfoLine
{
    std::string_view id;     // the mount ID
    std::string_view device; // "MAJ:MIN"
    std::string_view root;   // the filesystem's directory mounted here
    std::string_view mountPoint;
    std::string_view fsType;
    std::string_view source;
};

// Splits one mountinfo line; false for a line that does not have its fields.
bool ParseMountInfoLine(std::string_view line, MountInfoLine &out);

// Undoes the octal escapes ("\040" for a space) of a mountinfo field.
std::string DecodeMountField(std::string_view field);

class MountTable
{
public:
    explicit MountTable(MountTablePaths paths = {});

    // Every drive once, in mount order. The kernel's mount table is read
    // again only when it has changed since the last call; the drive types
    // come from sysfs.
    std::vector<MountedDrive> Drives();

private:
    enum class FsKind
    {
        Skip,
        Network,
        Block
    };
    FsKind kindOf(const MountInfoLine &line);
    bool loadFilesystems();
    // The drive type of a local block device, through sysfs.
    int blockDeviceType(std::string_view device, std::string_view source);
    int classifyDevice(const std::string &deviceDir, int depth) const;

    std::string m_mountinfo;
    std::string m_filesystems;
    std::string m_sysfs;
    UniqueFd m_devBlock; // sysfs dev/block, opened at first use
    // Filesystem types the kernel knows, and those of them marked nodev.
    std::unordered_set<std::string> m_knownTypes;
    std::unordered_set<std::string> m_nodevTypes;
    // Mounted types the list did not have when it was read for them.
    std::unordered_set<std::string> m_unlistedTypes;
    bool m_filesystemsReadThisRefresh = false;
    // Drive types of block devices, keyed by MAJ:MIN and the device's sysfs
    // path (which changes when another device takes the number); entries not
    // seen in a refresh are dropped.
    struct CachedType
    {
        int type;
        unsigned generation;
    };
    std::unordered_map<std::string, CachedType> m_typeCache;
    unsigned m_generation = 0;
    bool mountTableUnchanged();
    bool readMountTable();

    std::string m_buffer;
    UniqueFd m_watch; // the kernel's mountinfo, kept open to hear of changes
    std::vector<MountedDrive> m_last;
    bool m_haveLast = false;
};

} // namespace host::linuxfs
