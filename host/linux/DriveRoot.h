// A drive root: where its directory comes from, what identifies it between
// passes, the descriptor it is open as while a pass or a sweep works on it,
// and the indexes of its folders.
//
// Between passes nothing of the drive is held open, so it can always be
// unmounted; only its identity is kept: device, inode and the mount's ID.
// Where the kernel gives a mount ID that is never reused (statx's unique
// mount ID), a root opened again under another identity is a drive that went
// away and came back, and its folder indexes are dropped. Where it does not,
// a plain mount ID may be given to the next mount on the same device, so the
// indexes live only as long as the descriptor: they are dropped whenever the
// root is closed.
//
// A root is opened from "/" one component at a time, never following a link
// (see OpenDirectoryWithoutLinks). A root from the mount table must be the
// root of the mount the table named; a folder given by path must be owned,
// with every folder above it, by root or by the user running the program,
// and none may be writable by group or others without the sticky bit: another
// user must not be able to move it.
#pragma once

#include "host/linux/FolderIndex.h"
#include "host/linux/UniqueFd.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <sys/types.h>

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

// What a root's directory was when it was opened.
struct RootIdentity
{
    dev_t device = 0;
    ino_t inode = 0;
    std::uint64_t mountId = 0;
    bool uniqueMountId = false; // mountId is never given to another mount

    friend bool operator==(const RootIdentity &, const RootIdentity &) = default;
};

// The directory behind a drive root, open while a pass or a sweep works on it.
struct PinnedRoot
{
    UniqueFd fd; // O_PATH | O_DIRECTORY
    RootIdentity identity;
    MountIdentity mount; // as StatAt tells it, to compare with entries below
};

// Where a root's directory is and what opening it checks.
struct RootSource
{
    QString root;        // as shown: "/media/alice/STICK/"
    QByteArray localDir; // the absolute path of the directory, as its bytes
    // For a mount of the mount table: the ID mountinfo gives it. The
    // directory opened must be the root of that mount.
    std::optional<std::uint64_t> mountId;
    // A folder given by path: it and the folders above it must be safe from
    // other users (owner and mode).
    bool checkOwners = false;

    friend bool operator==(const RootSource &, const RootSource &) = default;
};

// The outcome of a walk from "/".
struct WalkResult
{
    enum class Failure
    {
        None,
        Missing,      // a component does not exist
        NotDirectory, // a component is a file
        Link,         // a component is a symbolic link
        Unsafe,       // a component another user can change (checkOwners)
        Error,        // anything else (no right to search, not an absolute path)
    };
    UniqueFd fd;
    Failure failure = Failure::None;
    QString problem; // for the user; empty on success
};

// Opens the directory at the absolute path `path` (no "." or ".."
// components) as an O_PATH descriptor, one component at a time from "/",
// never following a symbolic link. With `checkOwners`, every directory on the
// way, "/" and the last included, must be owned by root or by the effective
// user, and not writable by group or others unless its sticky bit is set.
WalkResult OpenDirectoryWithoutLinks(const QByteArray &path, bool checkOwners);

// The text of a path's bytes: UTF-8 where they are valid, and each byte of
// an invalid sequence as a code unit of its own (U+DC80 to U+DCFF), so that
// different bytes never read as the same text.
QString TextOfPathBytes(const QByteArray &bytes);

class DriveRoot
{
public:
    explicit DriveRoot(RootSource source);

    const RootSource &Source() const { return m_source; }

    // What opening the root found.
    struct Access
    {
        std::shared_ptr<const PinnedRoot> pin; // null when it could not be opened
        WalkResult::Failure failure = WalkResult::Failure::None;
        QString problem;
        // The problem differs from the last open's (a root that stays
        // unreachable is reported once).
        bool newProblem = false;
    };

    // Opens the root for a pass or a sweep; the file operations on it use
    // this descriptor until End. A root opened under another identity than
    // the last time drops its indexes.
    Access Begin();
    void End();
    bool Open() const { return m_session != nullptr; }

    // The descriptor to act through: the open one, or (outside a pass) one
    // opened now for a single operation. Null when the root cannot be opened.
    std::shared_ptr<const PinnedRoot> PinForUse();

    // Opens the root once, without keeping it open; applies the came-back
    // rule like Begin, and leaves the problem to report to Begin.
    Access Probe();

    FolderIndexCache &Indexes() { return m_indexes; }
    std::optional<RootIdentity> KeptIdentity() const { return m_identity; }

    // Whether the kernel's unique mount IDs are used where it gives them
    // (tests turn them off to check the fallback).
    static void UseUniqueMountIds(bool use);

private:
    // `tracked`: the problem found is the one the next report compares with.
    Access open(bool tracked);

    RootSource m_source;
    std::optional<RootIdentity> m_identity;
    std::shared_ptr<const PinnedRoot> m_session;
    FolderIndexCache m_indexes;
    QString m_lastProblem;
};

} // namespace host::linuxfs
