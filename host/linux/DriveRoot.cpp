/*
 * Opens a drive's root folder one path component at a time without following symbolic links,
 * optionally refusing folders that other users could change. The result is pinned together with
 * its mount's identity. DriveRoot::open does the walk, reads device, inode and mount IDs with
 * statx, and checks that the mount still matches the mount table. It clears m_indexes whenever the
 * identity changed or lasts only as long as the descriptor. Begin and End bracket a session that
 * holds one pin. PinForUse reuses that pin or opens afresh, and Probe opens without recording the
 * problem it reports.
 */
#include "DriveRoot.h"

#include <QList>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

// Linux 6.8 and later; older kernels leave it out of the answer.
#ifndef STATX_MNT_ID_UNIQUE
#define STATX_MNT_ID_UNIQUE 0x00004000U
#endif

namespace host::linuxfs {

namespace {

// This is process-wide and atomic. When false, the plain mount ID is recorded even where the
// kernel gives a unique one, so indexes never outlive a descriptor.
std::atomic<bool> useUniqueMountIds{true};

using Failure = WalkResult::Failure;

WalkResult failed(Failure failure, const QString &problem)
{
    WalkResult result;
    result.failure = failure;
    result.problem = problem;
    return result;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

int openPathAt(int dir, const char *name)
{
    for (;;) {
        // O_NOFOLLOW with O_DIRECTORY makes a symbolic link fail to open instead of being
        // followed, and O_PATH needs no read permission on the folder.
        const int fd = ::openat(dir, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (fd >= 0 || errno != EINTR)
            return fd;
    }
}

// Whether a user other than root and the caller can change the directory's
// entries: it is theirs, or writable by group or others without the sticky
// bit (which keeps them from renaming what they do not own).
std::optional<QString> unsafeBecause(const struct stat &st)
{
    // A folder of root or the caller passes here. Example: /tmp (root, 1777) passes thanks to the
    // sticky bit, while a root-owned 0775 folder fails the next test.
    if (st.st_uid != 0 && st.st_uid != ::geteuid())
        return QStringLiteral("belongs to another user");
    if ((st.st_mode & (S_IWGRP | S_IWOTH)) != 0 && (st.st_mode & S_ISVTX) == 0)
        return QStringLiteral("may be changed by other users");
    return std::nullopt;
}

} // namespace

// Decodes UTF-8 but keeps each undecodable byte as the lone low surrogate 0xDC00 plus the byte.
// For example, "a\xFFb" becomes 'a', U+DCFF, 'b', so distinct byte paths stay distinct as text.
QString TextOfPathBytes(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    const auto *data = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype size = bytes.size();
    qsizetype i = 0;
    while (i < size) {
        const unsigned char lead = data[i];
        qsizetype length = 0;
        char32_t min = 0;
        if (lead < 0x80) {
            text += QChar(char16_t(lead));
            ++i;
            continue;
        }
        if ((lead & 0xE0) == 0xC0) {
            length = 2;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            min = 0x10000;
        }
        // 0x7F >> length is the lead byte's payload mask: 0x1F for two bytes, 0x0F for three, 0x07
        // for four.
        char32_t code = length == 0 ? 0 : lead & (0x7F >> length);
        bool valid = length > 0 && i + length <= size;
        for (qsizetype k = 1; valid && k < length; ++k) {
            valid = (data[i + k] & 0xC0) == 0x80;
            code = (code << 6) | (data[i + k] & 0x3F);
        }
        // This rejects overlong forms (C0 80 decodes to 0, below 0x80), values past U+10FFFF and
        // encoded surrogates. Only the lead byte is escaped, and decoding resumes at the next
        // byte.
        valid = valid && code >= min && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
        if (!valid) {
            text += QChar(static_cast<char16_t>(0xDC00 + lead));
            ++i;
            continue;
        }
        text += QString::fromUcs4(&code, 1);
        i += length;
    }
    return text;
}

WalkResult OpenDirectoryWithoutLinks(const QByteArray &path, bool checkOwners)
{
    const QString shown = TextOfPathBytes(path);
    // The walk starts from "/", so a relative path would be resolved against the wrong folder.
    if (!path.startsWith('/'))
        return failed(Failure::Error, shown + QStringLiteral(" is not an absolute path"));
    UniqueFd dir(openPathAt(AT_FDCWD, "/"));
    if (!dir.valid())
        return failed(Failure::Error, QStringLiteral("/ cannot be opened: ") + errorText(errno));
    QByteArray reached;
    const auto check = [&](int fd) -> std::optional<WalkResult> {
        struct stat st
        {
        };
        if (::fstat(fd, &st) != 0)
            return failed(Failure::Error, TextOfPathBytes(reached.isEmpty() ? "/" : reached) +
                                              QStringLiteral(": ") + errorText(errno));
        if (!checkOwners)
            return std::nullopt;
        if (const auto why = unsafeBecause(st))
            return failed(Failure::Unsafe,
                          TextOfPathBytes(reached.isEmpty() ? "/" : reached) + u' ' + *why);
        return std::nullopt;
    };
    // The root folder is checked like every component below it.
    if (auto refusal = check(dir.get()))
        return std::move(*refusal);
    for (const QByteArray &component : path.split('/')) {
        if (component.isEmpty())
            continue;
        reached += '/' + component;
        // ".." could climb out of a folder already checked, so both dot names are refused.
        if (component == "." || component == "..")
            return failed(Failure::Error, shown + QStringLiteral(" is not a plain path"));
        UniqueFd next(openPathAt(dir.get(), component.constData()));
        if (!next.valid()) {
            // errno is saved first because fstatat may overwrite it. The no-follow fstatat then
            // tells a missing entry, a link or a non-folder apart from other open failures.
            const int error = errno;
            struct stat st
            {
            };
            const QString at = TextOfPathBytes(reached);
            if (::fstatat(dir.get(), component.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
                return errno == ENOENT
                           ? failed(Failure::Missing, at + QStringLiteral(" does not exist"))
                           : failed(Failure::Error, at + QStringLiteral(": ") + errorText(errno));
            if (S_ISLNK(st.st_mode))
                return failed(Failure::Link, at + QStringLiteral(" is a symbolic link"));
            if (!S_ISDIR(st.st_mode))
                return failed(Failure::NotDirectory, at + QStringLiteral(" is not a folder"));
            return failed(Failure::Error, at + QStringLiteral(": ") + errorText(error));
        }
        if (auto refusal = check(next.get()))
            return std::move(*refusal);
        // Each step opens relative to the previous descriptor, so renaming a checked folder higher
        // up cannot redirect the walk.
        dir = std::move(next);
    }
    WalkResult result;
    result.fd = std::move(dir);
    return result;
}

DriveRoot::DriveRoot(RootSource source) : m_source(std::move(source)) {}

void DriveRoot::UseUniqueMountIds(bool use)
{
    useUniqueMountIds = use;
}

DriveRoot::Access DriveRoot::open(bool tracked)
{
    Access access;
    WalkResult walk = OpenDirectoryWithoutLinks(m_source.localDir, m_source.checkOwners);
    auto pin = std::make_shared<PinnedRoot>();
    if (walk.fd.valid()) {
        pin->fd = std::move(walk.fd);
        // The plain mount ID (as mountinfo gives it), then the unique one.
        struct statx plain
        {
        };
        struct statx unique
        {
        };
        const int flags = AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT;
        // Two calls are made because stx_mnt_id holds the plain or the unique ID depending on the
        // mask asked for.
        if (::statx(pin->fd.get(), "", flags, STATX_TYPE | STATX_INO | STATX_MNT_ID, &plain) != 0 ||
            ::statx(pin->fd.get(), "", flags, STATX_MNT_ID_UNIQUE, &unique) != 0) {
            // A statx failure turns a successful walk into an error, and the opened descriptor is
            // dropped with the pin.
            walk = WalkResult{};
            walk.failure = Failure::Error;
            walk.problem = m_source.root + QStringLiteral(": ") + errorText(errno);
        } else {
            const dev_t device = makedev(plain.stx_dev_major, plain.stx_dev_minor);
            pin->mount =
                MountIdentity{plain.stx_mnt_id, (plain.stx_mask & STATX_MNT_ID) != 0, device};
            const bool hasUnique =
                useUniqueMountIds && (unique.stx_mask & STATX_MNT_ID_UNIQUE) != 0;
            pin->identity = RootIdentity{
                device, plain.stx_ino, hasUnique ? unique.stx_mnt_id : plain.stx_mnt_id, hasUnique};
            // The folder counts as a mount root when the kernel does not report the attribute at
            // all, or reports it set.
            const bool mountRoot = (plain.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT) == 0 ||
                                   (plain.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
            // This applies only when the source names a mount ID. The root is refused if it has no
            // ID, a different ID, or is not that mount's root, as when the mount is gone and the
            // folder beneath shows through.
            if (m_source.mountId &&
                (!pin->mount.hasId || pin->mount.id != *m_source.mountId || !mountRoot)) {
                walk.failure = Failure::Error;
                walk.problem = TextOfPathBytes(m_source.localDir) +
                               QStringLiteral(" is no longer the mount the mount table names");
            }
        }
    }
    if (walk.failure != Failure::None) {
        access.failure = walk.failure;
        access.problem = walk.problem;
        // Probe and PinForUse do not record their problem, so they do not keep a tracked caller
        // from seeing it as new.
        access.newProblem = walk.problem != m_lastProblem;
        if (tracked)
            m_lastProblem = walk.problem;
        return access;
    }
    // A success forgets the last problem, so the same failure later is reported as new again.
    if (tracked)
        m_lastProblem.clear();
    // Came back under another identity, or with no identity that lasts
    // beyond the descriptor: the indexes kept so far may be another drive's.
    if (!m_identity || *m_identity != pin->identity || !pin->identity.uniqueMountId)
        m_indexes.Clear();
    // The identity is stored only after the comparison above has decided whether to clear the
    // indexes.
    m_identity = pin->identity;
    access.pin = std::move(pin);
    return access;
}

DriveRoot::Access DriveRoot::Begin()
{
    // Ending first releases the previous pin and clears its indexes if they were tied to that
    // descriptor.
    End();
    Access access = open(true);
    // On failure the session pin is null, so PinForUse opens afresh on each call.
    m_session = access.pin;
    return access;
}

void DriveRoot::End()
{
    if (m_session && !m_session->identity.uniqueMountId)
        m_indexes.Clear(); // they last as long as the descriptor
    m_session.reset();
}

DriveRoot::Access DriveRoot::Probe()
{
    return open(false);
}

std::shared_ptr<const PinnedRoot> DriveRoot::PinForUse()
{
    if (m_session)
        return m_session;
    // Outside a session every call walks the path again and may clear m_indexes; a failure yields
    // a null pointer.
    return open(false).pin;
}

} // namespace host::linuxfs
