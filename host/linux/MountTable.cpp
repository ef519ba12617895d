/*
 * Lists the mounted drives from the kernel's mount table (mountinfo). Each line is parsed, and its
 * filesystem type is sorted into network, block or skipped with the help of the kernel's list of
 * filesystems. A block device is then classed as CD, removable or fixed from sysfs, following
 * device-mapper slaves down to the disk beneath. Drives() is the entry point: while the kept-open
 * kernel table reports no change through POLLPRI it returns the last list, and otherwise it
 * rereads the table and bumps a generation counter. That counter lets the per-device type cache
 * drop entries no longer mounted. A device mounted several times yields one drive, and a later
 * mount on a mount point hides an earlier one.
 */
#include "MountTable.h"

#include "host/Host.h"
#include "host/linux/DriveRoot.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <array>
#include <cerrno>
#include <charconv>
#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/vfs.h>
#include <unistd.h>

namespace host::linuxfs {

namespace {

// Network filesystems, and the fuse servers that reach a network.
constexpr std::array NetworkTypes = {
    std::string_view("nfs"),
    std::string_view("nfs4"),
    std::string_view("cifs"),
    std::string_view("smb3"),
    std::string_view("smbfs"),
    std::string_view("ncpfs"),
    std::string_view("afs"),
    std::string_view("ceph"),
    std::string_view("davfs"),
    std::string_view("sshfs"),
    std::string_view("fuse.sshfs"),
    std::string_view("fuse.rclone"),
    std::string_view("fuse.curlftpfs"),
    std::string_view("fuse.s3fs"),
    std::string_view("fuse.glusterfs"),
    std::string_view("fuse.smbnetfs"),
    std::string_view("fuse.gcsfuse"),
    std::string_view("fuse.davfs2"),
    std::string_view("fuse.afpfs"),
    std::string_view("fuse.ftpfs"),
};

// The f_type statfs gives for procfs; readMountTable compares against it to tell the kernel's
// table, which signals changes, from a plain file.
constexpr long ProcSuperMagic = 0x9fa0;

bool isNetworkType(std::string_view type)
{
    // Whole-string match: "sshfs" and "fuse.sshfs" are both listed because a prefix does not
    // match.
    return std::find(NetworkTypes.begin(), NetworkTypes.end(), type) != NetworkTypes.end();
}

bool readAll(int fd, std::string &out)
{
    // Returns true only at a clean end of file; on a read error `out` keeps the bytes read so far
    // and false is returned. The buffer starts at its old capacity or 16 KiB, so the reused
    // m_buffer seldom reallocates. For a 20000-byte file: 16384 bytes are read, the full buffer
    // doubles to 32768, 3616 more arrive, then 0, and `out` is cut to 20000.
    std::size_t size = 0;
    out.resize(std::max<std::size_t>(out.capacity(), 16 * 1024));
    for (;;) {
        if (size == out.size())
            out.resize(out.size() * 2);
        const ssize_t n = ::read(fd, out.data() + size, out.size() - size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            out.resize(size);
            return n == 0;
        }
        size += static_cast<std::size_t>(n);
    }
}

bool readWhole(const std::string &path, std::string &out)
{
    // Cleared first, so a failed open leaves `out` empty rather than stale.
    out.clear();
    const UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    return fd.valid() && readAll(fd.get(), out);
}

std::string readLink(const std::string &path, int dir = AT_FDCWD)
{
    char buffer[1024];
    const ssize_t n = ::readlinkat(dir, path.c_str(), buffer, sizeof buffer);
    // Empty on error, or when the target fills the buffer, since readlinkat truncates silently and
    // a full buffer cannot be told from a cut one. `dir` is AT_FDCWD for a path from the working
    // directory.
    if (n <= 0 || static_cast<std::size_t>(n) == sizeof buffer)
        return std::string();
    return std::string(buffer, static_cast<std::size_t>(n));
}

// The target of a link found in `dir`, as a path without "." and ".."
// components (sysfs links are relative and name real directories).
std::string joinLink(const std::string &dir, std::string_view target)
{
    // A relative target starts from `dir`, an absolute one from nothing. For dir
    // "/sys/class/block" and target "../../devices/x/sda", each ".." drops a component, giving
    // "/sys/devices/x/sda". A ".." at the top leaves an empty path.
    std::string path = target.starts_with('/') ? std::string() : dir;
    std::size_t start = 0;
    // The `<=` lets the last component through when no slash ends the target.
    while (start <= target.size()) {
        std::size_t end = target.find('/', start);
        if (end == std::string_view::npos)
            end = target.size();
        const std::string_view part = target.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".")
            continue;
        if (part == "..") {
            const std::size_t slash = path.rfind('/');
            path.resize(slash == std::string::npos ? 0 : slash);
            continue;
        }
        path += '/';
        path += part;
    }
    return path;
}

std::string_view baseName(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::string_view parentOf(std::string_view path)
{
    const std::size_t slash = path.rfind('/');
    // Empty when there is no slash, and also for "/a".
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash);
}

bool isNumbered(std::string_view name, std::string_view prefix)
{
    // "usb1" counts for prefix "usb"; "usb" alone and "usbmon" do not.
    if (!name.starts_with(prefix) || name.size() == prefix.size())
        return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(prefix.size()), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// A USB or FireWire node on the device's path below sysfs.
bool onHotplugBus(std::string_view devicePath)
{
    std::size_t start = 0;
    while (start < devicePath.size()) {
        std::size_t end = devicePath.find('/', start);
        if (end == std::string_view::npos)
            end = devicePath.size();
        const std::string_view part = devicePath.substr(start, end - start);
        start = end + 1;
        // For ".../0000:00:14.0/usb2/2-1/..." the component "usb2" matches.
        if (isNumbered(part, "usb") || isNumbered(part, "fw") || part.starts_with("ieee1394") ||
            part.starts_with("firewire"))
            return true;
    }
    return false;
}

// The first entry of a device's "slaves" folder: the device a device-mapper
// (or md) device sits on. Empty when there is none.
std::string firstSlave(const std::string &deviceDir)
{
    const std::string slaves = deviceDir + "/slaves";
    DIR *dir = ::opendir(slaves.c_str());
    if (!dir)
        return std::string();
    std::string result;
    while (const dirent *entry = ::readdir(dir)) {
        // Skips "." and "..". Only the first readable link is used, in readdir's order.
        if (entry->d_name[0] == '.')
            continue;
        const std::string target = readLink(slaves + '/' + entry->d_name);
        if (!target.empty()) {
            result = joinLink(slaves, target);
            break;
        }
    }
    ::closedir(dir);
    return result;
}

std::string canonicalDir(const QString &path)
{
    // Links are resolved so that m_sysfs is a prefix of the paths joinLink builds. A path that
    // does not exist is kept as given.
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return QFile::encodeName(canonical.isEmpty() ? path : canonical).toStdString();
}

} // namespace

std::string DecodeMountField(std::string_view field)
{
    std::string out;
    out.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        // mountinfo writes some bytes, a blank among them, as a backslash and three octal digits:
        // "\040" gives 0*64+4*8+0 = 32, a blank. A first digit of at most 3 keeps the value within
        // a byte. Any other backslash is copied as it is.
        if (c == '\\' && i + 3 < field.size()) {
            const char a = field[i + 1], b = field[i + 2], d = field[i + 3];
            if (a >= '0' && a <= '3' && b >= '0' && b <= '7' && d >= '0' && d <= '7') {
                out += static_cast<char>((a - '0') * 64 + (b - '0') * 8 + (d - '0'));
                i += 3;
                continue;
            }
        }
        out += c;
    }
    return out;
}

bool ParseMountInfoLine(std::string_view line, MountInfoLine &out)
{
    // ID PARENT MAJ:MIN ROOT MOUNTPOINT OPTIONS [OPTIONAL...] - TYPE SOURCE SUPEROPTIONS
    std::array<std::string_view, 6> head;
    std::size_t pos = 0;
    auto next = [&]() -> std::string_view {
        while (pos < line.size() && line[pos] == ' ')
            ++pos;
        const std::size_t start = pos;
        while (pos < line.size() && line[pos] != ' ')
            ++pos;
        return line.substr(start, pos - start);
    };
    for (auto &field : head) {
        field = next();
        if (field.empty())
            return false;
    }
    // The optional fields are skipped up to "-"; a line with no "-" is refused.
    for (;;) {
        const std::string_view field = next();
        if (field.empty())
            return false;
        if (field == "-")
            break;
    }
    out.id = head[0];
    out.device = head[2];
    out.root = head[3];
    out.mountPoint = head[4];
    out.fsType = next();
    out.source = next();
    // Only the type must be present; the source may come out empty.
    return !out.fsType.empty();
}

MountTable::MountTable(MountTablePaths paths)
    : m_mountinfo(QFile::encodeName(paths.mountinfo).toStdString()),
      m_filesystems(QFile::encodeName(paths.filesystems).toStdString()),
      m_sysfs(canonicalDir(paths.sysfs))
{
}

bool MountTable::loadFilesystems()
{
    // Set before reading, so a failed read still counts as this refresh's one look; on failure the
    // old sets stay.
    m_filesystemsReadThisRefresh = true;
    std::string text;
    if (!readWhole(m_filesystems, text))
        return false;
    m_knownTypes.clear();
    m_nodevTypes.clear();
    // The unlisted types are forgotten, since the fresh list may now hold them.
    m_unlistedTypes.clear();
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string_view line(text.data() + start, end - start);
        start = end + 1;
        // Each line is "nodev<TAB>name" or "<TAB>name"; the name follows the tab.
        const bool nodev = line.starts_with("nodev");
        const std::size_t tab = line.find('\t');
        if (tab == std::string_view::npos)
            continue;
        const std::string type(line.substr(tab + 1));
        m_knownTypes.insert(type);
        if (nodev)
            m_nodevTypes.insert(type);
    }
    return true;
}

MountTable::FsKind MountTable::kindOf(const MountInfoLine &line)
{
    const std::string_view type = line.fsType;
    // Network types are tested first, so fuse.sshfs is remote and not skipped by the fuse rule
    // below.
    if (isNetworkType(type))
        return FsKind::Network;
    if (type == "squashfs")
        return FsKind::Skip;
    // A fuse filesystem on a device under /dev counts as a block drive; every other fuse mount is
    // skipped.
    if (type == "fuseblk")
        return line.source.starts_with("/dev/") ? FsKind::Block : FsKind::Skip;
    if (type == "fuse" || type.starts_with("fuse."))
        return FsKind::Skip;
    const std::string key(type);
    if (!m_knownTypes.contains(key) && !m_unlistedTypes.contains(key) &&
        !m_filesystemsReadThisRefresh) {
        // A module loaded since the last look. The list is read after the
        // mount table, so a type it lacks now will not be in it later.
        loadFilesystems();
        // A type still missing is remembered, so later refreshes do not reread the list for it
        // until a successful read clears the set.
        if (!m_knownTypes.contains(key))
            m_unlistedTypes.insert(key);
    }
    if (m_nodevTypes.contains(key))
        return FsKind::Skip;
    // Device numbers with major 0 belong to no block device.
    if (!m_knownTypes.contains(key) && line.device.starts_with("0:"))
        return FsKind::Skip; // unknown to the kernel's list and on no device
    return FsKind::Block;
}

int MountTable::classifyDevice(const std::string &deviceDir, int depth) const
{
    // A device-mapper (or md) device: the disk under it decides.
    if (depth < 8) {
        // The depth limit of 8 ends a chain of slaves that would otherwise recurse without end.
        const std::string under = firstSlave(deviceDir);
        if (!under.empty())
            return classifyDevice(under, depth + 1);
    }
    std::string disk = deviceDir;
    // A partition's sysfs folder holds a "partition" file; its parent folder is the disk, as
    // .../sda for .../sda/sda1.
    if (::access((deviceDir + "/partition").c_str(), F_OK) == 0)
        disk = std::string(parentOf(deviceDir));
    const std::string_view name = baseName(disk);
    if (isNumbered(name, "fd"))
        return DRIVE_UNKNOWN; // floppies are not listed
    if (name.starts_with("sr"))
        return DRIVE_CDROM;
    if (name.starts_with("mmcblk"))
        return DRIVE_REMOVABLE;
    std::string removable;
    if (readWhole(disk + "/removable", removable) && removable.starts_with('1'))
        return DRIVE_REMOVABLE;
    // The sysfs root is cut off first, so a "usb" component in that root's own path cannot match.
    const std::string_view below =
        std::string_view(disk).substr(disk.starts_with(m_sysfs) ? m_sysfs.size() : 0);
    if (onHotplugBus(below))
        return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

int MountTable::blockDeviceType(std::string_view device, std::string_view source)
{
    std::string base = m_sysfs + "/dev/block";
    // The /sys/dev/block folder is opened once and kept, and each device's "maj:min" link is read
    // relative to it.
    if (!m_devBlock.valid())
        m_devBlock = UniqueFd(::open(base.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    std::string target =
        m_devBlock.valid() ? readLink(std::string(device), m_devBlock.get()) : std::string();
    if (target.empty() && source.starts_with("/dev/")) {
        // No device number of its own (btrfs, for one): the source names it.
        const std::string sourcePath = DecodeMountField(source);
        base = m_sysfs + "/class/block";
        // The source's base name is looked up in /sys/class/block; failing that, a /dev link such
        // as /dev/mapper/x is followed to its device name.
        target = readLink(base + '/' + std::string(baseName(sourcePath)));
        if (target.empty()) {
            const std::string real = readLink(sourcePath); // /dev/mapper/x -> ../dm-0
            if (!real.empty())
                target = readLink(base + '/' + std::string(baseName(real)));
        }
    }
    if (target.empty())
        return DRIVE_FIXED; // a local block filesystem whose device sysfs does not show
    const std::string deviceDir = joinLink(base, target);
    std::string key;
    key.reserve(device.size() + 1 + deviceDir.size());
    // The key joins the device number and its sysfs folder, so the same number on a different
    // device misses the cache.
    key.append(device).append(1, ' ').append(deviceDir);
    const auto it = m_typeCache.find(key);
    if (it != m_typeCache.end()) {
        // A hit is stamped with this generation so that the sweep in Drives() keeps it.
        it->second.generation = m_generation;
        return it->second.type;
    }
    const int type = classifyDevice(deviceDir, 0);
    m_typeCache.emplace(std::move(key), CachedType{type, m_generation});
    return type;
}

bool MountTable::mountTableUnchanged()
{
    // Without a previous complete list the table is always reread.
    if (!m_watch.valid() || !m_haveLast)
        return false;
    pollfd watch{m_watch.get(), POLLPRI, 0};
    int ready;
    do {
        ready = ::poll(&watch, 1, 0);
    } while (ready < 0 && errno == EINTR);
    // A zero timeout only asks whether POLLPRI is pending; no event means no change, and a poll
    // error forces a reread.
    return ready == 0;
}

bool MountTable::readMountTable()
{
    if (m_watch.valid())
        return ::lseek(m_watch.get(), 0, SEEK_SET) == 0 && readAll(m_watch.get(), m_buffer);
    UniqueFd fd(::open(m_mountinfo.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.valid())
        return false;
    // The kernel's table tells a change by POLLPRI: keep it open and read it
    // again only then. A plain file (a test's table) is read every time.
    struct statfs info
    {
    };
    const bool kernelTable = ::fstatfs(fd.get(), &info) == 0 && info.f_type == ProcSuperMagic;
    m_buffer.clear();
    if (!readAll(fd.get(), m_buffer))
        return false;
    if (kernelTable)
        m_watch = std::move(fd);
    return true;
}

std::vector<MountedDrive> MountTable::Drives()
{
    if (mountTableUnchanged())
        return m_last;
    // Cleared before reading, so a refresh that fails cannot leave the old list to be returned by
    // the next call.
    m_haveLast = false;
    ++m_generation;
    m_filesystemsReadThisRefresh = false;
    std::vector<MountedDrive> drives;
    if (!readMountTable()) {
        m_watch.reset();
        return drives;
    }
    // The list is loaded here only while no type is known: on the first call or after earlier
    // reads failed.
    if (m_knownTypes.empty())
        loadFilesystems();

    struct Candidate
    {
        MountInfoLine line;
        int type;
        bool chosen;
    };
    std::vector<Candidate> candidates;
    candidates.reserve(32);
    std::size_t start = 0;
    while (start < m_buffer.size()) {
        std::size_t end = m_buffer.find('\n', start);
        if (end == std::string::npos)
            end = m_buffer.size();
        const std::string_view text(m_buffer.data() + start, end - start);
        start = end + 1;
        MountInfoLine line;
        if (!ParseMountInfoLine(text, line))
            continue;
        const FsKind kind = kindOf(line);
        if (kind == FsKind::Skip)
            continue;
        const int type =
            kind == FsKind::Network ? DRIVE_REMOTE : blockDeviceType(line.device, line.source);
        if (type == DRIVE_UNKNOWN)
            continue;
        // A device mounted more than once is listed once: the mount of its
        // filesystem's root wins over bind mounts of its folders.
        const bool fsRoot = line.root == "/";
        // For one device mounted at /mnt/a with root "/sub" and then at /mnt/b with root "/", the
        // second replaces the first. Once the root mount is chosen, bind mounts are skipped;
        // between two bind mounts the first stays.
        auto same = std::find_if(candidates.begin(), candidates.end(), [&](const Candidate &c) {
            return c.chosen && c.line.device == line.device;
        });
        if (same != candidates.end()) {
            if (same->line.root == "/" || !fsRoot)
                continue;
            same->chosen = false;
        }
        // A later mount on the same mount point hides the earlier one.
        for (Candidate &earlier : candidates) {
            if (earlier.chosen && earlier.line.mountPoint == line.mountPoint)
                earlier.chosen = false;
        }
        candidates.push_back({line, type, true});
    }
    // Cache entries for devices not seen in this refresh are dropped.
    std::erase_if(m_typeCache,
                  [this](const auto &entry) { return entry.second.generation != m_generation; });

    drives.reserve(candidates.size());
    for (const Candidate &candidate : candidates) {
        if (!candidate.chosen)
            continue;
        const std::string mountPoint = DecodeMountField(candidate.line.mountPoint);
        MountedDrive drive;
        // The mount point is carried as its bytes: a name that is not UTF-8
        // would not survive a round trip through text.
        drive.localDir = QByteArray(mountPoint.data(), static_cast<qsizetype>(mountPoint.size()));
        drive.root = TextOfPathBytes(drive.localDir);
        if (!drive.root.endsWith(u'/'))
            drive.root += u'/';
        // On text that is not a number, from_chars leaves mountId as it was.
        std::from_chars(candidate.line.id.data(),
                        candidate.line.id.data() + candidate.line.id.size(), drive.mountId);
        drive.fsType = QString::fromLatin1(candidate.line.fsType.data(),
                                           static_cast<qsizetype>(candidate.line.fsType.size()));
        drive.type = candidate.type;
        const std::string source = DecodeMountField(candidate.line.source);
        const std::string fsRoot = DecodeMountField(candidate.line.root);
        drive.source = QString::fromUtf8(source.data(), static_cast<qsizetype>(source.size()));
        drive.fsRoot = QString::fromUtf8(fsRoot.data(), static_cast<qsizetype>(fsRoot.size()));
        drives.push_back(std::move(drive));
    }
    // Kept for the calls that find the table unchanged.
    m_last = drives;
    m_haveLast = true;
    return drives;
}

} // namespace host::linuxfs
