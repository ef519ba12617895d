#include "RootedDir.h"

#include "host/NameCase.h"
#include "host/ShownText.h"
#include "host/linux/FolderIndex.h"

#include <QFile>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <algorithm>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace host::linuxfs {

namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

QString withoutTrailingSeparator(const QString &root)
{
    QString trimmed = root;
    while (trimmed.size() > 1 && isSeparator(trimmed.back()))
        trimmed.chop(1);
    return trimmed;
}

// A descriptor for reading one directory's entries; closed with its DIR.
class DirStream
{
public:
    explicit DirStream(UniqueFd fd) : m_dir(::fdopendir(fd.get()))
    {
        if (m_dir)
            fd.release();
    }
    ~DirStream()
    {
        if (m_dir)
            ::closedir(m_dir);
    }
    DirStream(const DirStream &) = delete;
    DirStream &operator=(const DirStream &) = delete;

    DIR *get() const { return m_dir; }

private:
    DIR *m_dir;
};

int retryOpenAt(int dir, const char *name, int flags)
{
    for (;;) {
        const int fd = ::openat(dir, name, flags);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// O_DIRECTORY fails on anything but a directory before the entry is opened,
// so a FIFO or device under the name is never opened.
UniqueFd openDirectoryAt(int parent, const char *name)
{
    return UniqueFd(retryOpenAt(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// A step of a walk: the folder as a handle to look beneath, which needs only
// the right to search it.
UniqueFd openPathAt(int parent, const char *name)
{
    return UniqueFd(retryOpenAt(parent, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

DirEntry::Kind kindOf(unsigned char type)
{
    switch (type) {
    case DT_DIR:
        return DirEntry::Kind::Directory;
    case DT_REG:
        return DirEntry::Kind::RegularFile;
    case DT_LNK:
        return DirEntry::Kind::Symlink;
    case DT_UNKNOWN:
        return DirEntry::Kind::Unknown;
    default:
        return DirEntry::Kind::Other;
    }
}

bool sameEntry(const struct stat &a, const struct stat &b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           (a.st_mode & S_IFMT) == (b.st_mode & S_IFMT);
}

// Opens the entry itself for an attribute call: directories and regular files
// only, never a link, never a device or pipe, and only the entry that `st`
// describes (not one put in its place since). `opened` receives the open
// entry's own status.
UniqueFd openEntry(const Location &location, const struct stat &st, struct stat &opened)
{
    UniqueFd fd;
    if (S_ISDIR(st.st_mode))
        fd = openDirectoryAt(location.parent.get(), location.name.constData());
    else if (S_ISREG(st.st_mode))
        fd = UniqueFd(retryOpenAt(location.parent.get(), location.name.constData(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (fd.valid() && (::fstat(fd.get(), &opened) != 0 || !sameEntry(opened, st)))
        fd.reset();
    return fd;
}

UniqueFd openEntry(const Location &location, const struct stat &st)
{
    struct stat opened
    {
    };
    return openEntry(location, st, opened);
}

} // namespace

bool StatAt(int dir, const char *name, struct stat &st, MountIdentity &mount)
{
    struct statx sx
    {
    };
    const int flags = AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT | (*name ? 0 : AT_EMPTY_PATH);
    if (::statx(dir, name, flags,
                STATX_TYPE | STATX_MODE | STATX_NLINK | STATX_INO | STATX_SIZE | STATX_MNT_ID,
                &sx) != 0) {
        if (errno != ENOSYS)
            return false;
        if (::fstatat(dir, name, &st, flags) != 0)
            return false;
        mount = MountIdentity{0, false, st.st_dev};
        return true;
    }
    st = {};
    st.st_mode = sx.stx_mode;
    st.st_ino = sx.stx_ino;
    st.st_size = static_cast<off_t>(sx.stx_size);
    st.st_dev = makedev(sx.stx_dev_major, sx.stx_dev_minor);
    st.st_uid = sx.stx_uid;
    st.st_gid = sx.stx_gid;
    st.st_nlink = sx.stx_nlink;
    mount = MountIdentity{sx.stx_mnt_id, (sx.stx_mask & STATX_MNT_ID) != 0, st.st_dev};
    return true;
}

namespace {

// Names that a filesystem may find though its listing spells them otherwise
// or not at all: FAT and NTFS short aliases ("PROGRA~1"), trailing dots and
// blanks (dropped by FAT), and text beyond ASCII (which a normalising,
// case-folding filesystem compares in its own way). For these only a look
// at the name itself tells that it is missing.
bool mayBeUnlisted(const QByteArray &name)
{
    return !IsAsciiName(name) || name.contains('~') || name.endsWith('.') || name.endsWith(' ');
}

NameLookup answerFrom(const FolderIndex &index, const QByteArray &wanted)
{
    if (index.Contains(wanted))
        return {wanted, false};
    const QByteArray match = index.Matching(wanted);
    if (!match.isEmpty())
        return {match, false};
    return {wanted, !mayBeUnlisted(wanted)};
}

} // namespace

// Names in plain ASCII (nearly all on a stick) are compared without decoding;
// a name that is not valid UTF-8 matches nothing but itself, since two
// different such names would read alike once decoded. The name itself is
// looked at first: a listing kept from an earlier look never hides an entry
// that is there as it is named.
NameLookup LookupName(FolderIndexCache &cache, int dir, const QByteArray &wanted)
{
    // A name that is there as it is named costs one look, as much as asking
    // whether the folder's index is current.
    struct stat st
    {
    };
    if (::fstatat(dir, wanted.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return {wanted, false};
    const FolderIndexCache::Look look = cache.Kept(dir);
    if (look.index)
        return answerFrom(*look.index, wanted);
    // Nothing current is kept.
    if (!IsCleanName(wanted))
        return {wanted, false};
    if (cache.Keeps(look)) {
        const auto index = cache.Read(dir, look);
        if (!index)
            return {wanted, false}; // a folder that can be searched but not read
        return answerFrom(*index, wanted);
    }
    // Changed a moment ago: one look through the listing, kept nowhere.
    const auto match = cache.FindMatching(dir, wanted);
    if (!match)
        return {wanted, false};
    if (!match->isEmpty())
        return {*match, false};
    return {wanted, !mayBeUnlisted(wanted)};
}

QStringList NormaliseBelowRoot(QStringView rest, DrivePath::Source source)
{
    QStringList components;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isSeparator(rest[i]))
            continue;
        QStringView part = rest.mid(start, i - start);
        start = i + 1;
        if (source == DrivePath::Source::File && part != u"." && part != u"..") {
            while (!part.isEmpty() && (part.back() == u' ' || part.back() == u'.'))
                part.chop(1);
        }
        if (part.isEmpty() || part == u".")
            continue;
        if (part == u"..") {
            if (!components.isEmpty())
                components.removeLast();
            continue;
        }
        components.append(part.toString());
    }
    return components;
}

namespace {

int matchRootPrefix(const QString &path, const std::vector<RootInfo> &roots)
{
    int best = -1;
    qsizetype bestLength = -1;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const QString &root = roots[i].root;
        const bool matches = path.startsWith(root) || path == withoutTrailingSeparator(root);
        if (matches && root.size() > bestLength) {
            best = static_cast<int>(i);
            bestLength = root.size();
        }
    }
    return best;
}

// One name of one folder: not empty, not "." or "..", no "/" and no NUL.
bool isSingleName(const QByteArray &name)
{
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') &&
           !name.contains('\0');
}

} // namespace

std::vector<QByteArray> PathComponents(const DrivePath &path, const RootInfo &root)
{
    if (path.IsListed())
        return {path.ListedName()};
    const QStringView rest =
        path.HasRoot()
            ? QStringView(path.Rest())
            : QStringView(path.Rest()).mid(std::min(path.Rest().size(), root.root.size()));
    std::vector<QByteArray> components;
    for (const QString &part : NormaliseBelowRoot(rest, path.TextSource()))
        components.push_back(QFile::encodeName(part));
    return components;
}

int RootIndexFor(const DrivePath &path, const std::vector<RootInfo> &roots)
{
    if (!path.HasRoot())
        return matchRootPrefix(path.Rest(), roots);
    for (std::size_t i = 0; i < roots.size(); ++i) {
        const QString &root = roots[i].root;
        if (path.Root() == root || path.Root() == withoutTrailingSeparator(root))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<Location> Resolve(const RootInfo &root, const std::vector<QByteArray> &components)
{
    for (const QByteArray &component : components) {
        if (!isSingleName(component))
            return std::nullopt;
    }
    if (!root.drive)
        return std::nullopt;
    auto pin = root.drive->PinForUse();
    if (!pin)
        return std::nullopt;
    FolderIndexCache &indexes = root.drive->Indexes();
    Location location;
    location.rootMount = pin->mount;
    // The root's own descriptor serves for the names in the root.
    DirHandle dir(std::move(pin));
    location.key = root.root;
    if (components.empty()) {
        location.parent = std::move(dir);
        location.name = QByteArrayLiteral(".");
        return location;
    }
    for (std::size_t i = 0; i + 1 < components.size(); ++i) {
        const NameLookup lookup = LookupName(indexes, dir.get(), components[i]);
        if (lookup.absent)
            return std::nullopt;
        const QByteArray &name = lookup.name;
        UniqueFd next = openPathAt(dir.get(), name.constData());
        if (!next.valid())
            return std::nullopt; // missing, not a directory, or a link
        struct stat st
        {
        };
        MountIdentity mount;
        if (!StatAt(next.get(), "", st, mount) || !mount.sameAs(location.rootMount))
            return std::nullopt; // another mount
        location.key += DecodeName(name) + u'/';
        location.rawPath += name + '/';
        dir = DirHandle(std::move(next));
    }
    const NameLookup last = LookupName(indexes, dir.get(), components.back());
    location.name = last.name;
    location.absent = last.absent;
    location.key += DecodeName(location.name);
    location.rawPath += location.name;
    location.parent = std::move(dir);
    return location;
}

std::optional<RootedFileHost::Resolved> RootedFileHost::resolvePath(const DrivePath &path)
{
    const std::vector<RootInfo> roots = Roots();
    const int index = RootIndexFor(path, roots);
    if (index < 0)
        return std::nullopt;
    const RootInfo &root = roots[static_cast<std::size_t>(index)];
    std::vector<QByteArray> components = PathComponents(path, root);
    const bool open = root.drive && root.drive->Open();
    std::erase_if(m_remembered, [](const Remembered &known) { return !known.drive->Open(); });
    if (open) {
        for (const Remembered &known : m_remembered) {
            if (known.drive == root.drive && known.components == components)
                return Resolved{root, known.location};
        }
    }
    auto location = Resolve(root, components);
    if (!location)
        return std::nullopt;
    if (open) {
        constexpr std::size_t Remembers = 4;
        if (m_remembered.size() == Remembers)
            m_remembered.erase(m_remembered.begin());
        m_remembered.push_back({root.drive, std::move(components), *location});
    }
    return Resolved{root, std::move(*location)};
}

DriveAccess RootedFileHost::OpenDrive(const QString &root)
{
    CloseDrive(root);
    const std::vector<RootInfo> roots = Roots();
    const int index = RootIndexFor(DrivePath(root, QString()), roots);
    if (index < 0)
        return {false, root + QStringLiteral(" is not a drive"), true};
    const std::shared_ptr<DriveRoot> &drive = roots[static_cast<std::size_t>(index)].drive;
    const DriveRoot::Access access = drive->Begin();
    if (access.pin)
        m_open.push_back(drive);
    return {access.pin != nullptr, access.problem, access.newProblem};
}

void RootedFileHost::CloseDrive(const QString &root)
{
    // The drive opened under this root, though it may have left the list.
    const auto open = std::find_if(m_open.begin(), m_open.end(),
                                   [&](const auto &drive) { return drive->Source().root == root; });
    if (open == m_open.end())
        return;
    const std::shared_ptr<DriveRoot> drive = std::move(*open);
    m_open.erase(open);
    forget(drive);
    drive->End();
}

void RootedFileHost::forget(const std::shared_ptr<DriveRoot> &drive)
{
    std::erase_if(m_remembered, [&](const Remembered &known) { return known.drive == drive; });
}

namespace {

// lstat of the resolved entry; `onRootMount` tells whether it lies on the
// root's mount (false for a mount point below the root).
bool lstatAt(const Location &location, struct stat &st, bool *onRootMount = nullptr)
{
    if (location.absent)
        return false;
    MountIdentity mount;
    if (!StatAt(location.parent.get(), location.name.constData(), st, mount))
        return false;
    if (onRootMount)
        *onRootMount = mount.sameAs(location.rootMount);
    return true;
}

} // namespace

QString RootedFileHost::FoundPath(const DrivePath &path)
{
    const std::vector<RootInfo> roots = Roots();
    const int index = RootIndexFor(path, roots);
    if (index < 0)
        return QString();
    const RootInfo &root = roots[static_cast<std::size_t>(index)];
    // A listed name is already the drive's own: nothing to look up.
    if (path.IsListed())
        return root.root + DecodeName(path.ListedName());
    if (const auto resolved = resolvePath(path))
        return resolved->location.key;
    const std::vector<QByteArray> components = PathComponents(path, root);
    // A folder on the way is missing (or cannot be entered): the names as given.
    QStringList names;
    for (const QByteArray &component : components)
        names.append(DecodeName(component));
    return root.root + names.join(u'/');
}

bool RootedFileHost::PathFileExistsA(const DrivePath &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    return resolved && lstatAt(resolved->location, st);
}

std::optional<std::int64_t> RootedFileHost::FileLen(const DrivePath &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    if (!resolved || !lstatAt(resolved->location, st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::uint32_t> RootedFileHost::GetAttr(const DrivePath &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    bool onRootMount = false;
    if (!resolved || !lstatAt(resolved->location, st, &onRootMount))
        return std::nullopt;
    const std::uint32_t directory = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0u;
    if (!onRootMount)
        return directory; // a mount point below the root: its own bits are not ours to read
    const UniqueFd fd = openEntry(resolved->location, st);
    if (!fd.valid() && !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode))
        return directory; // links, devices and pipes: no bits of their own
    // A folder or file that cannot be opened still has its mode bits; the
    // backends that need a descriptor report failure for -1.
    const auto bits = AttributesFor(resolved->root).Get(fd.get(), st, resolved->location.key);
    if (!bits)
        return fd.valid() ? std::nullopt : std::optional<std::uint32_t>(directory);
    return directory | *bits;
}

AttrChange RootedFileHost::SetAttr(const DrivePath &path, std::uint32_t attributes)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    bool onRootMount = false;
    if (!resolved || !lstatAt(resolved->location, st, &onRootMount) || !onRootMount)
        return false;
    // A file with other names shares its bits with them, and they may lie
    // outside the drive: it keeps its bits (deleting a name needs none).
    const auto shared = [](const struct stat &entry) {
        return !S_ISDIR(entry.st_mode) && entry.st_nlink > 1;
    };
    AttributeBackend &backend = AttributesFor(resolved->root);
    // Bits that the entry's status already shows as wanted need no descriptor.
    if ((S_ISDIR(st.st_mode) || S_ISREG(st.st_mode)) && !shared(st) &&
        backend.Unchanged(st, attributes))
        return true;
    struct stat opened
    {
    };
    const UniqueFd fd = openEntry(resolved->location, st, opened);
    if (!fd.valid())
        return false; // links, devices and pipes keep their attributes
    if (shared(opened))
        return false;
    return backend.Set(fd.get(), st, resolved->location.key, attributes);
}

bool RootedFileHost::Kill(const DrivePath &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    bool onRootMount = false;
    if (!resolved || !lstatAt(resolved->location, st, &onRootMount) || !onRootMount ||
        S_ISDIR(st.st_mode))
        return false;
    // Without AT_REMOVEDIR a directory put in its place meanwhile is refused.
    return ::unlinkat(resolved->location.parent.get(), resolved->location.name.constData(), 0) == 0;
}

bool RootedFileHost::ListDirectory(const DrivePath &path,
                                   const std::function<bool(const DirEntry &)> &visit)
{
    const auto resolved = resolvePath(path);
    if (!resolved || resolved->location.absent)
        return false;
    UniqueFd fd =
        openDirectoryAt(resolved->location.parent.get(), resolved->location.name.constData());
    struct stat st
    {
    };
    MountIdentity mount;
    if (!fd.valid() || !StatAt(fd.get(), "", st, mount) ||
        !mount.sameAs(resolved->location.rootMount))
        return false;
    DirStream stream(std::move(fd));
    if (!stream.get())
        return false;
    const ListingKeep *keep = CurrentListingKeep();
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry)
            return errno == 0;
        const QByteArrayView name(entry->d_name);
        const DirEntry::Kind kind = kindOf(entry->d_type);
        if (keep && !(*keep)(name, kind))
            continue;
        const QByteArray bytes = name.toByteArray();
        if (!visit(DirEntry{DecodeName(bytes), bytes, kind}))
            return true;
    }
}

UniqueFd RootedFileHost::openRegularFile(const DrivePath &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    bool onRootMount = false;
    // Only a regular file on the root's mount is opened: never a pipe that
    // would block, a device, or a file bind-mounted in from elsewhere.
    if (!resolved || !lstatAt(resolved->location, st, &onRootMount) || !onRootMount ||
        !S_ISREG(st.st_mode))
        return {};
    return openEntry(resolved->location, st);
}

std::optional<QStringList> RootedFileHost::ReadLines(const DrivePath &path, int maxLines)
{
    const UniqueFd fd = openRegularFile(path);
    if (!fd.valid())
        return std::nullopt;
    const int raw = fd.get();
    return SplitTextLines(
        [raw](char *buffer, qsizetype size) -> qsizetype {
            for (;;) {
                const ssize_t n = ::read(raw, buffer, static_cast<size_t>(size));
                if (n < 0 && errno == EINTR)
                    continue;
                return n;
            }
        },
        maxLines, MaxLineBytes);
}

void RootedFileHost::SetQuarantine(std::shared_ptr<QuarantineStore> store, const QString &program)
{
    m_quarantine = std::move(store);
    m_program = program;
}

KeptFile RootedFileHost::KeepFile(const DrivePath &path, const QString &reason)
{
    return KeepFiles({{path, reason}}).front();
}

std::vector<KeptFile> RootedFileHost::KeepFiles(const std::vector<KeepRequest> &files)
{
    std::vector<QuarantineStore::Staged> staged;
    staged.reserve(files.size());
    for (const KeepRequest &file : files)
        staged.push_back(stage(file.path, file.reason));
    if (!m_quarantine) {
        std::vector<KeptFile> answers;
        for (auto &item : staged)
            answers.push_back(std::move(item.answer));
        return answers;
    }
    return m_quarantine->Commit(std::move(staged));
}

QuarantineStore::Staged RootedFileHost::stage(const DrivePath &path, const QString &reason)
{
    QuarantineStore::Staged staged;
    KeptFile &answer = staged.answer;
    answer.reason = reason;
    // Without a store nothing is kept, and any file at the path is deleted
    // as before.
    if (!m_quarantine || !m_quarantine->Settings().enabled)
        return staged;
    const auto notKept = [&](const QString &why) {
        answer.outcome = KeptFile::Outcome::NotKept;
        answer.error = why;
        return staged;
    };
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    bool onRootMount = false;
    if (!resolved || !lstatAt(resolved->location, st, &onRootMount))
        return notKept(QStringLiteral("the file cannot be found"));
    // What is deleted later must be this entry, whatever it is.
    Identify(answer, st);
    if (!S_ISREG(st.st_mode) || !onRootMount)
        return notKept(QStringLiteral("not a regular file on the drive"));
    const UniqueFd fd = openEntry(resolved->location, st);
    if (!fd.valid())
        return notKept(QStringLiteral("the file cannot be opened"));

    const RootInfo &root = resolved->root;
    QuarantineRecord record;
    record.program = m_program;
    record.reason = reason;
    record.root = root.root;
    record.fsType = root.fsType;
    record.source = root.source;
    record.fsRoot = root.fsRoot;
    const VolumeIdentity volume = VolumeOf(root);
    record.volumeUuid = volume.uuid;
    record.volumeLabel = volume.label;
    record.rawPath = resolved->location.rawPath;
    record.shownPath = path.Text();
    record.attributes = AttributesFor(root).Get(fd.get(), st, resolved->location.key);
    QuarantineStore::Staged written = m_quarantine->Stage(fd.get(), st, std::move(record));
    written.answer.reason = reason;
    return written;
}

bool RootedFileHost::IsKeptFile(const DrivePath &path, const KeptFile &kept)
{
    if (!kept.identified)
        return true;
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    return resolved && lstatAt(resolved->location, st) && SameFile(kept, st);
}

void RootedFileHost::DropKept(const KeptFile &kept)
{
    if (m_quarantine && kept.Kept())
        m_quarantine->Drop(kept.id);
}

std::optional<QByteArray> RootedFileHost::FileSha256(const DrivePath &path)
{
    const UniqueFd fd = openRegularFile(path);
    if (!fd.valid())
        return std::nullopt;
    const auto hashed = Sha256Of(fd.get());
    if (!hashed)
        return std::nullopt;
    return hashed->first;
}

QStringList SplitTextLines(const std::function<qsizetype(char *, qsizetype)> &read, int maxLines,
                           qsizetype maxLineBytes)
{
    QStringList lines;
    if (maxLines <= 0)
        return lines;
    // Every line may be examined up to its cut, plus its line end.
    const qsizetype budget = static_cast<qsizetype>(maxLines) * (maxLineBytes + 2);
    qsizetype consumed = 0;
    QByteArray line;
    bool lineStarted = false;
    bool afterCr = false;
    char buffer[4096];
    while (consumed < budget) {
        const qsizetype n = read(buffer, std::min<qsizetype>(sizeof buffer, budget - consumed));
        if (n <= 0)
            break;
        consumed += n;
        for (qsizetype i = 0; i < n; ++i) {
            const char c = buffer[i];
            if (afterCr) {
                afterCr = false;
                if (c == '\n')
                    continue; // the LF of a CR LF
            }
            if (c == '\r') {
                lines.append(DecodeLine(line));
                line.clear();
                lineStarted = false;
                afterCr = true;
                if (lines.size() == maxLines)
                    return lines;
                continue;
            }
            lineStarted = true;
            if (line.size() < maxLineBytes)
                line.append(c);
        }
    }
    if (lineStarted)
        lines.append(DecodeLine(line));
    return lines;
}

QString DecodeLine(const QByteArray &bytes)
{
    if (QUtf8StringView(bytes).isValidUtf8())
        return QString::fromUtf8(bytes);
    QStringDecoder gb18030("GB18030");
    if (gb18030.isValid())
        return gb18030.decode(bytes);
    return QString::fromLatin1(bytes);
}

} // namespace host::linuxfs
