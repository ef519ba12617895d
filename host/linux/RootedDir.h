// File operations confined to drive roots.
//
// A path is split into its drive root and the components below it; "\" and
// "/" both separate components, empty and "." components are dropped and ".."
// never climbs above the root. The components are then opened one by one
// beneath the root's directory, never following a symbolic link and never
// crossing into another mount; where a name does not exist exactly, an entry
// that matches it without regard to case is used. Nothing outside a root can
// be reached this way, whatever the path says.
//
// Each step opens one component with O_NOFOLLOW and compares the mount ID of
// what it opened (statx) with the root's, so a bind mount of the same
// filesystem is refused as well; a walk rather than one openat2 call because
// the case-insensitive fallback has to look at each folder anyway. The last
// component is looked at with lstat and opened only when it is a folder or a
// regular file on the root's mount, so a pipe or a device is never opened.
#pragma once

#include "host/Host.h"
#include "host/linux/Attributes.h"
#include "host/linux/UniqueFd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <sys/stat.h>
#include <vector>

namespace host::linuxfs {

// The mount an entry lies on: the mount ID where the kernel tells it (so a
// bind mount of the same filesystem counts as another mount), else the device.
struct MountIdentity
{
    std::uint64_t id = 0;
    bool hasId = false;
    dev_t device = 0;

    bool sameAs(const MountIdentity &other) const
    {
        return hasId && other.hasId ? id == other.id : device == other.device;
    }
};

// A drive root as the host lists it, with the directory that stands behind it.
struct RootInfo
{
    QString root;     // as shown to the user: "E:\" or "/media/alice/STICK/"
    QString localDir; // the directory on disk
    QString fsType;   // filesystem type from the mount table ("vfat", "ext4", ...)
};

// The components of `rest` (the part of a path after its root).
QStringList NormaliseBelowRoot(QStringView rest);

// Index of the longest root of `roots` that `path` starts with (a root also
// matches its own path without the trailing separator); -1 when none does.
int MatchRoot(const QString &path, const std::vector<RootInfo> &roots);

// An entry beneath a root: the open directory that holds it and its name in
// that directory ("." for the root itself).
struct Location
{
    UniqueFd parent;
    QByteArray name;
    MountIdentity rootMount;
    QString key; // the root followed by the resolved components, "/"-joined
};

// Resolves the components beneath the root's directory. Fails when the root
// cannot be opened, an intermediate component is missing, is not a
// directory, is a link or lies on another mount (a bind mount of the same
// filesystem included), or a name holds a NUL character.
std::optional<Location> Resolve(const RootInfo &root, const QStringList &components);

// lstat of `name` in `dir` (the descriptor itself when name is empty), with
// the mount the entry lies on.
bool StatAt(int dir, const char *name, struct stat &st, MountIdentity &mount);

// The file half of the host, over a set of roots. Subclasses say which roots
// exist and which attribute backend serves each.
class RootedFileHost : public Host
{
public:
    bool PathFileExistsA(const QString &path) override;
    std::optional<std::int64_t> FileLen(const QString &path) override;
    std::optional<std::uint32_t> GetAttr(const QString &path) override;
    bool SetAttr(const QString &path, std::uint32_t attributes) override;
    bool Kill(const QString &path) override;
    bool ListDirectory(const QString &path,
                       const std::function<bool(const DirEntry &)> &visit) override;
    std::optional<QStringList> ReadLines(const QString &path, int maxLines) override;

    // Longest line examined by ReadLines; longer lines are cut here.
    static constexpr qsizetype MaxLineBytes = 32 * 1024;

protected:
    // The root that `path` lies under, if any.
    virtual std::optional<RootInfo> RootFor(const QString &path) = 0;
    virtual AttributeBackend &AttributesFor(const RootInfo &root) = 0;

private:
    struct Resolved
    {
        RootInfo root;
        Location location;
    };
    std::optional<Resolved> resolvePath(const QString &path);
};

// Splits the bytes of a text file into lines: a line ends at CR or CR LF, a
// lone LF is part of the line. At most maxLines lines are returned, a line is
// cut at maxLineBytes, and reading stops after a bounded number of bytes.
// `read` fills a buffer and returns the bytes read, 0 at the end, -1 on error.
QStringList SplitTextLines(const std::function<qsizetype(char *, qsizetype)> &read, int maxLines,
                           qsizetype maxLineBytes);

// Text of one line: UTF-8 where it is valid, otherwise the Chinese ANSI code
// page (GB18030), which is what such files are written in.
QString DecodeLine(const QByteArray &bytes);

} // namespace host::linuxfs
