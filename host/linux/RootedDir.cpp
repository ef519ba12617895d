#include "RootedDir.h"

#include <QFile>
#include <QStringDecoder>
#include <QUtf8StringView>

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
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

UniqueFd openDirectoryAt(int parent, const char *name)
{
    return UniqueFd(::openat(parent, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// The name in `dir` to use for `wanted`: itself when it exists, otherwise an
// entry that matches it without regard to case, otherwise itself.
QByteArray lookupName(int dir, const QByteArray &wanted)
{
    struct stat st
    {
    };
    if (::fstatat(dir, wanted.constData(), &st, AT_SYMLINK_NOFOLLOW) == 0 || errno != ENOENT)
        return wanted;
    UniqueFd scan(::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!scan.valid())
        return wanted;
    DirStream stream(std::move(scan));
    if (!stream.get())
        return wanted;
    const QString wantedText = QFile::decodeName(wanted);
    while (const dirent *entry = ::readdir(stream.get())) {
        if (QString::compare(QFile::decodeName(entry->d_name), wantedText, Qt::CaseInsensitive) ==
            0)
            return QByteArray(entry->d_name);
    }
    return wanted;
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

// Opens the entry itself for an attribute call: directories and regular files
// only, never a link, never a device or pipe.
UniqueFd openEntry(const Location &location, const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return openDirectoryAt(location.parent.get(), location.name.constData());
    if (S_ISREG(st.st_mode))
        return UniqueFd(::openat(location.parent.get(), location.name.constData(),
                                 O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    return UniqueFd();
}

} // namespace

QStringList NormaliseBelowRoot(QStringView rest)
{
    QStringList components;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && !isSeparator(rest[i]))
            continue;
        const QStringView part = rest.mid(start, i - start);
        start = i + 1;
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

int MatchRoot(const QString &path, const std::vector<RootInfo> &roots)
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

std::optional<Location> Resolve(const RootInfo &root, const QStringList &components)
{
    UniqueFd dir(
        ::open(QFile::encodeName(root.localDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid())
        return std::nullopt;
    struct stat rootStat
    {
    };
    if (::fstat(dir.get(), &rootStat) != 0)
        return std::nullopt;

    Location location;
    location.rootDevice = rootStat.st_dev;
    location.key = root.root;
    if (components.isEmpty()) {
        location.parent = std::move(dir);
        location.name = QByteArrayLiteral(".");
        return location;
    }
    for (qsizetype i = 0; i + 1 < components.size(); ++i) {
        const QByteArray name = lookupName(dir.get(), QFile::encodeName(components[i]));
        UniqueFd next = openDirectoryAt(dir.get(), name.constData());
        if (!next.valid())
            return std::nullopt; // missing, not a directory, or a link
        struct stat st
        {
        };
        if (::fstat(next.get(), &st) != 0 || st.st_dev != rootStat.st_dev)
            return std::nullopt; // another mount
        location.key += QFile::decodeName(name) + u'/';
        dir = std::move(next);
    }
    location.name = lookupName(dir.get(), QFile::encodeName(components.last()));
    location.key += QFile::decodeName(location.name);
    location.parent = std::move(dir);
    return location;
}

std::optional<RootedFileHost::Resolved> RootedFileHost::resolvePath(const QString &path)
{
    const auto root = RootFor(path);
    if (!root)
        return std::nullopt;
    const QStringView rest = QStringView(path).mid(std::min(path.size(), root->root.size()));
    auto location = Resolve(*root, NormaliseBelowRoot(rest));
    if (!location)
        return std::nullopt;
    return Resolved{*root, std::move(*location)};
}

namespace {

bool lstatAt(const Location &location, struct stat &st)
{
    return ::fstatat(location.parent.get(), location.name.constData(), &st, AT_SYMLINK_NOFOLLOW) ==
           0;
}

} // namespace

bool RootedFileHost::PathFileExistsA(const QString &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    return resolved && lstatAt(resolved->location, st);
}

std::optional<std::int64_t> RootedFileHost::FileLen(const QString &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    if (!resolved || !lstatAt(resolved->location, st) || !S_ISREG(st.st_mode))
        return std::nullopt;
    return static_cast<std::int64_t>(st.st_size);
}

std::optional<std::uint32_t> RootedFileHost::GetAttr(const QString &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    if (!resolved || !lstatAt(resolved->location, st))
        return std::nullopt;
    const std::uint32_t directory = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : 0u;
    if (st.st_dev != resolved->location.rootDevice)
        return directory; // a mount point below the root: its own bits are not ours to read
    const UniqueFd fd = openEntry(resolved->location, st);
    if (!fd.valid())
        return directory;
    const auto bits = AttributesFor(resolved->root).Get(fd.get(), st, resolved->location.key);
    if (!bits)
        return std::nullopt;
    return directory | *bits;
}

bool RootedFileHost::SetAttr(const QString &path, std::uint32_t attributes)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    if (!resolved || !lstatAt(resolved->location, st))
        return false;
    if (st.st_dev != resolved->location.rootDevice)
        return false;
    const UniqueFd fd = openEntry(resolved->location, st);
    if (!fd.valid())
        return false; // links, devices and pipes keep their attributes
    return AttributesFor(resolved->root).Set(fd.get(), st, resolved->location.key, attributes);
}

bool RootedFileHost::Kill(const QString &path)
{
    const auto resolved = resolvePath(path);
    struct stat st
    {
    };
    if (!resolved || !lstatAt(resolved->location, st) || S_ISDIR(st.st_mode))
        return false;
    return ::unlinkat(resolved->location.parent.get(), resolved->location.name.constData(), 0) == 0;
}

bool RootedFileHost::ListDirectory(const QString &path,
                                   const std::function<bool(const DirEntry &)> &visit)
{
    const auto resolved = resolvePath(path);
    if (!resolved)
        return false;
    UniqueFd fd =
        openDirectoryAt(resolved->location.parent.get(), resolved->location.name.constData());
    struct stat st
    {
    };
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || st.st_dev != resolved->location.rootDevice)
        return false;
    DirStream stream(std::move(fd));
    if (!stream.get())
        return false;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(stream.get());
        if (!entry)
            return errno == 0;
        const DirEntry item{QFile::decodeName(entry->d_name), kindOf(entry->d_type)};
        if (!visit(item))
            return true;
    }
}

std::optional<QStringList> RootedFileHost::ReadLines(const QString &path, int maxLines)
{
    const auto resolved = resolvePath(path);
    if (!resolved)
        return std::nullopt;
    UniqueFd fd(::openat(resolved->location.parent.get(), resolved->location.name.constData(),
                         O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    struct stat st
    {
    };
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode))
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
