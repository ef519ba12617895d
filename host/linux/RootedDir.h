// File operations confined to drive roots.
//
// Each drive root (see DriveRoot.h) is opened when a pass or a sweep begins
// work on it and closed when that work ends: an O_PATH descriptor of its
// directory. Every path is resolved beneath that descriptor and never by the
// root's path again, so a parent folder of the root that is swapped for a
// link meanwhile does not move the drive. An operation on a root that is not
// open opens it for that one operation.
//
// A path is split into the components below its root (see host::DrivePath:
// "\" and "/" both separate them, "." and empty ones are dropped, ".." never
// climbs above the root, trailing blanks and dots go in a path read from a
// file, and a listed name is one component as its own bytes). The components
// are then opened one by one as O_PATH descriptors, which needs the right to
// search a folder but not to read it, never following a symbolic link and
// never crossing into another mount: a folder mounted inside the drive, a
// bind mount of the same filesystem or another drive, is not entered. Where a
// name does not exist exactly, an entry that matches it without regard to
// case is used, compared only between names that are valid UTF-8. The last
// component is looked at with lstat and opened only when it is a folder or a
// regular file on the root's mount, so a pipe or a device is never opened.
// While a root is open, the last few paths resolved on it are remembered, so
// the several steps of one purge resolve its target once.
#pragma once

#include "host/Host.h"
#include "host/linux/Attributes.h"
#include "host/linux/DriveRoot.h"
#include "host/linux/QuarantineStore.h"
#include "host/linux/UniqueFd.h"
#include "host/linux/Volume.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <sys/stat.h>
#include <vector>

namespace host::linuxfs {

// A drive root as the host lists it, with the root behind it.
struct RootInfo
{
    QString root;        // as shown to the user: "E:\" or "/media/alice/STICK/"
    QByteArray localDir; // the directory on disk
    QString fsType;      // filesystem type from the mount table ("vfat", "ext4", ...)
    std::shared_ptr<DriveRoot> drive;
    // The mount source ("/dev/sdb1") and the filesystem's folder mounted
    // here ("/"); empty for a folder given on the command line.
    QString source{};
    QString fsRoot{};
};

// The components of `rest` (the part of a path after its root). A path read
// from a file (DrivePath::Source::File) loses the trailing blanks and dots of
// each component; a component left empty by that is dropped like ".".
QStringList NormaliseBelowRoot(QStringView rest,
                               DrivePath::Source source = DrivePath::Source::Program);

// The components of `path` below `root`, as the bytes of the names.
std::vector<QByteArray> PathComponents(const DrivePath &path, const RootInfo &root);

// The root of `roots` that `path` lies below: the root it was given with
// (compared exactly, also without its trailing separator), or for a full path
// text the longest root it starts with. -1 when there is none.
int RootIndexFor(const DrivePath &path, const std::vector<RootInfo> &roots);

// Index of the longest root of `roots` that `path` starts with (a root also
// matches its own path without the trailing separator); -1 when none does.
int MatchRoot(const QString &path, const std::vector<RootInfo> &roots);

// The descriptor of a folder on the way: one of its own, or the root's,
// which it keeps open while it lasts.
class DirHandle
{
public:
    DirHandle() = default;
    explicit DirHandle(UniqueFd fd) : m_owned(std::make_shared<UniqueFd>(std::move(fd))) {}
    explicit DirHandle(std::shared_ptr<const PinnedRoot> root) : m_root(std::move(root)) {}

    int get() const { return m_root ? m_root->fd.get() : m_owned ? m_owned->get() : -1; }
    bool valid() const { return get() >= 0; }

private:
    std::shared_ptr<const UniqueFd> m_owned;
    std::shared_ptr<const PinnedRoot> m_root;
};

// An entry beneath a root: the open directory that holds it and its name in
// that directory ("." for the root itself).
struct Location
{
    DirHandle parent;
    QByteArray name;
    MountIdentity rootMount;
    QString key;        // the root followed by the resolved components, "/"-joined
    QByteArray rawPath; // the resolved components' own bytes, "/"-joined
    // The folder's listing, current when the path was resolved, has no such
    // entry: it is not looked for again.
    bool absent = false;
};

// Resolves the components beneath the root's directory. Fails when the
// root cannot be opened, an intermediate component is missing, is not a directory,
// is a link or lies on another mount (a bind mount of the same filesystem
// included), or a name is empty, "." or "..", holds a "/" or a NUL character.
std::optional<Location> Resolve(const RootInfo &root, const std::vector<QByteArray> &components);

// The name in the directory `dir` to use for `wanted`: itself when an entry
// has that name, otherwise an entry that matches it without regard to case
// (both names valid UTF-8), otherwise itself. Every case-insensitive lookup
// of the host goes through here; it answers from the folder's index (see
// FolderIndex.h) while the folder is unchanged.
struct NameLookup
{
    QByteArray name;
    // The folder's current listing has neither the name nor a match, and the
    // name is not one a filesystem may find without listing it (a short
    // "NAME~1" alias, a name with trailing dots or blanks, or one a
    // normalising filesystem may spell otherwise).
    bool absent = false;
};
NameLookup LookupName(FolderIndexCache &indexes, int dir, const QByteArray &wanted);

// lstat of `name` in `dir` (the descriptor itself when name is empty), with
// the mount the entry lies on.
bool StatAt(int dir, const char *name, struct stat &st, MountIdentity &mount);

// The file half of the host, over a set of roots. Subclasses say which roots
// exist and which attribute backend serves each.
class RootedFileHost : public Host
{
public:
    bool PathFileExistsA(const DrivePath &path) override;
    std::optional<std::int64_t> FileLen(const DrivePath &path) override;
    std::optional<std::uint32_t> GetAttr(const DrivePath &path) override;
    AttrChange SetAttr(const DrivePath &path, std::uint32_t attributes) override;
    bool Kill(const DrivePath &path) override;
    using Host::ListDirectory;
    bool ListDirectory(const DrivePath &path,
                       const std::function<bool(const DirEntry &)> &visit) override;
    std::optional<QStringList> ReadLines(const DrivePath &path, int maxLines) override;
    QString FoundPath(const DrivePath &path) override;
    DriveAccess OpenDrive(const QString &root) override;
    void CloseDrive(const QString &root) override;
    KeptFile KeepFile(const DrivePath &path, const QString &reason) override;
    std::vector<KeptFile> KeepFiles(const std::vector<KeepRequest> &files) override;
    bool IsKeptFile(const DrivePath &path, const KeptFile &kept) override;
    void DropKept(const KeptFile &kept) override;
    std::optional<QByteArray> FileSha256(const DrivePath &path) override;

    // The store deleted files are kept in, and the program named in their
    // records; without a store, nothing is kept.
    void SetQuarantine(std::shared_ptr<QuarantineStore> store, const QString &program);
    const std::shared_ptr<QuarantineStore> &Quarantine() const { return m_quarantine; }

    // Longest line examined by ReadLines; longer lines are cut here.
    static constexpr qsizetype MaxLineBytes = 32 * 1024;

protected:
    // The roots of the last drive list.
    virtual std::vector<RootInfo> Roots() = 0;
    virtual AttributeBackend &AttributesFor(const RootInfo &root) = 0;
    // The volume's UUID and label, for a kept file's record.
    virtual VolumeIdentity VolumeOf(const RootInfo &root) { return ProbeVolume(root.source); }

private:
    std::shared_ptr<QuarantineStore> m_quarantine;
    QString m_program;

    struct Resolved
    {
        RootInfo root;
        Location location;
    };
    std::optional<Resolved> resolvePath(const DrivePath &path);

    // The paths resolved on the open roots, the latest last.
    void forget(const std::shared_ptr<DriveRoot> &drive);
    struct Remembered
    {
        std::shared_ptr<DriveRoot> drive;
        std::vector<QByteArray> components;
        Location location;
    };
    std::vector<Remembered> m_remembered;
    // The drives open for a pass or a sweep.
    std::vector<std::shared_ptr<DriveRoot>> m_open;
    // The regular file at `path` on its root's mount, opened to read.
    UniqueFd openRegularFile(const DrivePath &path);
    // Writes the file at `path` into the store, to be committed with others.
    QuarantineStore::Staged stage(const DrivePath &path, const QString &reason);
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
