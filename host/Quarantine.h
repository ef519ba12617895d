// The quarantine: every file a sweep deletes is first kept here, with a record
// of where it came from, so that a wrong guess can be undone.
//
// This header holds what program logic and the windows see of it: the record
// of one item, how it is written as JSON and read back (a record read back is
// checked, since anyone who can write the store can write it), and the answer
// the host gives when asked to keep a file. The store on disk is
// host/linux/QuarantineStore.h.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

namespace host {

// Why a file was deleted, one word each (the record's "reason").
inline constexpr char ReasonAutorunTarget[] = "autorun-target"; // the program autorun.inf names
inline constexpr char ReasonAutorunInf[] = "autorun.inf";       // the autorun.inf itself
inline constexpr char ReasonWormCopy[] = "worm-copy";           // a 45056-byte copy beside a folder

// The record of one kept file.
struct QuarantineRecord
{
    QString id;      // the item's folder name in the store
    QString program; // "plugwatch" or "wormsweep"
    QString reason;  // one of the Reason* words
    // The drive as it was: its root as shown, the filesystem type, the mount
    // source and the filesystem's folder mounted there (for drives without a
    // volume UUID), and the volume's UUID and label where known.
    QString root;
    QString fsType;
    QString source;
    QString fsRoot;
    QString volumeUuid;
    QString volumeLabel;
    // The path below the root: the names' own bytes joined with "/", and as
    // the program showed it.
    QByteArray rawPath;
    QString shownPath;
    std::int64_t size = 0;
    QByteArray sha256; // 32 bytes
    QDateTime modified;
    std::optional<std::uint32_t> attributes; // read-only, hidden, system, archive
    QDateTime kept;

    QJsonObject ToJson() const;
};

// Reads a record back. Empty, with `error` set, when a field is missing or
// malformed, or the path could lead anywhere but below its root: an absolute
// path, an empty, "." or ".." component, a NUL byte.
std::optional<QuarantineRecord> QuarantineRecordFromJson(const QJsonObject &json, QString *error);

// The components of a record's raw path; empty when the path is not a plain
// relative path (see above).
std::optional<QList<QByteArray>> SafePathComponents(const QByteArray &rawPath);

// The host's answer to "keep this file before it is deleted".
struct KeptFile
{
    enum class Outcome
    {
        Off,    // keeping is turned off (or a dry run): nothing was tried
        Kept,   // the bytes and the record are in the store
        NotKept // it was tried and failed; `error` says why
    };
    Outcome outcome = Outcome::Off;
    QString reason; // as asked, to keep the file again should it change
    QString id;
    QString sha256; // hex
    QString error;
    // The file that was read, so that the one deleted is the same: its
    // device and inode, and since a file made after it was removed may get
    // the same inode, its size and modification time too.
    bool identified = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::int64_t size = 0;
    std::int64_t modifiedNs = 0;

    bool Kept() const { return outcome == Outcome::Kept; }
};

// The answer to "put this item back".
struct RestoreResult
{
    enum class Outcome
    {
        Restored,
        NeedsFolder, // the drive is not mounted, or the name is taken: ask for a folder
        Refused,     // the record or its bytes cannot be trusted
        Failed       // writing failed; the item stays
    };
    Outcome outcome = Outcome::Failed;
    QString path;  // where the file was written
    QString error; // why not
};

// The quarantine as the restore window and tool use it.
class QuarantineAccess
{
public:
    virtual ~QuarantineAccess() = default;
    // The items, oldest first.
    virtual std::vector<QuarantineRecord> Items() = 0;
    // Puts an item back at its own path, or with `toDir` into that folder.
    virtual RestoreResult Restore(const QString &id, const std::optional<QString> &toDir) = 0;
    // Removes an item for good.
    virtual bool Drop(const QString &id, QString *error) = 0;
};

} // namespace host
