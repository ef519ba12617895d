// The one interface through which plugwatch and wormsweep reach the operating
// system. Program logic holds a Host& and never calls the OS directly; the
// Linux backend lives in host/linux, the test double in tests/support.
//
// Every operation that can fail reports it in its result (false, an empty
// optional, or an error code) and never throws: the callers decide whether a
// failing step is skipped. File operations take a DrivePath: a drive root as
// GetLogicalDriveStringsA returned it and what lies below it, which can never
// reach outside that root.
#pragma once

#include "host/Quarantine.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringBuilder>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

namespace host {

// Drive type codes.
enum DriveType : int
{
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,
    DRIVE_REMOVABLE = 2,
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,
    DRIVE_CDROM = 5,
    DRIVE_RAMDISK = 6,
};

// File attribute bits.
enum FileAttribute : std::uint32_t
{
    FILE_ATTRIBUTE_READONLY = 0x01,
    FILE_ATTRIBUTE_HIDDEN = 0x02,
    FILE_ATTRIBUTE_SYSTEM = 0x04,
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,
};

// What a change of attributes came to: true when the bits are as asked.
class AttrChange
{
public:
    enum Outcome
    {
        Done,
        Failed,
        // The filesystem keeps these bits but the running kernel can neither
        // show nor change them (exFAT on kernels without the FAT attribute
        // calls): the folder may still be hidden, and nobody can tell.
        Unknown,
    };
    AttrChange(bool done) : m_outcome(done ? Done : Failed) {} // NOLINT: plain success or failure
    AttrChange(Outcome outcome) : m_outcome(outcome) {}        // NOLINT
    Outcome Result() const { return m_outcome; }
    operator bool() const { return m_outcome == Done; } // NOLINT: tested like a bool

private:
    Outcome m_outcome;
};

// Message box styles.
enum MessageBoxStyle : int
{
    MB_ICONSTOP = 16,
    MB_ICONINFORMATION = 64,
};

// Window styles for StartProgram.
enum WindowStyle : int
{
    WindowStyleNormalFocus = 1,
    WindowStyleMinimisedFocus = 2,
};

// Error code of StartProgram for a missing file.
inline constexpr int ErrorFileNotFound = 53;

// How grave a journal record is, as syslog counts it.
enum JournalPriority : int
{
    JournalWarning = 4, // something failed
    JournalNotice = 5,  // a worm found or removed, the clock corrected
    JournalInfo = 6,    // notices and other ordinary events
};

// One record for the system journal: the line as the program shows it, how
// grave it is, and the fields a collector selects on. Empty fields are left
// out.
struct JournalRecord
{
    QString message;
    int priority = JournalInfo;
    // What happened, one word from a fixed set ("deleted", "delete-failed",
    // "removed", "restore-failed", "attributes-unknown", "notice",
    // "clock-set", ...).
    QString outcome;
    // The drive root and the file or folder the record is about.
    QString drive;
    QString file;
    // The quarantine item that keeps the file, and the file's SHA-256 (hex).
    QString quarantineId{};
    QString sha256{};
    // Why a deleted file could not be kept.
    QString quarantineError{};

    friend bool operator==(const JournalRecord &, const JournalRecord &) = default;
};

// What became of writing the autostart value: written; failed (no access, no
// folder for it); or refused because the host's entry cannot hold that
// program path so that the path starts the program.
enum class RegWriteResult
{
    Written,
    Failed,
    PathHasUnwritableCharacter, // a control character, or another the entry cannot quote
    PathNotUtf8,                // bytes that are no text (host::DecodeName kept them)
};

// The local date and time record: eight 16-bit fields in this order.
struct SYSTEMTIME
{
    std::uint16_t wYear = 0;
    std::uint16_t wMonth = 0;
    std::uint16_t wDayOfWeek = 0;
    std::uint16_t wDay = 0;
    std::uint16_t wHour = 0;
    std::uint16_t wMinute = 0;
    std::uint16_t wSecond = 0;
    std::uint16_t wMilliseconds = 0;

    friend bool operator==(const SYSTEMTIME &, const SYSTEMTIME &) = default;
};

// A path below one drive root, in one of three forms:
// - a full path text ("E:\\autorun.inf"): the host takes the longest root of
//   its drive list that starts it;
// - a root and a text below it, written by the program or read from a file;
//   "\\" and "/" both separate its components, "." and empty ones are dropped
//   and ".." never climbs above the root. In a text read from a file, trailing
//   blanks and dots of each component are dropped as well, as the stick's
//   home system does ("virus.exe ." names virus.exe);
// - a root and one name from a listing, kept as its own bytes: it names that
//   entry and is never split or decoded again.
// The root of the last two forms is the drive's whole reach: a path below it
// never leads into another drive, even one mounted inside it.
class DrivePath
{
public:
    enum class Source
    {
        Program,
        File
    };

    DrivePath() = default;
    DrivePath(const QString &path) : m_rest(path) {} // NOLINT: a full path text converts
    DrivePath(const char16_t *path) : m_rest(QString::fromUtf16(path)) {} // NOLINT
    template <typename A, typename B>
    DrivePath(const QStringBuilder<A, B> &path) : m_rest(path) // NOLINT
    {
    }
    DrivePath(QString root, QString rest, Source source = Source::Program)
        : m_root(std::move(root)), m_rest(std::move(rest)), m_source(source), m_rooted(true)
    {
    }
    // One listed name below the root; `shown` is how it reads in texts.
    static DrivePath Listed(QString root, QByteArray name, QString shown)
    {
        DrivePath path(std::move(root), std::move(shown));
        path.m_listedName = std::move(name);
        path.m_listed = true;
        return path;
    }

    // The root the path was given with (empty for a full path text).
    const QString &Root() const { return m_root; }
    bool HasRoot() const { return m_rooted; }
    // The text after the root, or the shown form of a listed name.
    const QString &Rest() const { return m_rest; }
    Source TextSource() const { return m_source; }
    bool IsListed() const { return m_listed; }
    const QByteArray &ListedName() const { return m_listedName; }
    // The path as texts show it: the root followed by the rest.
    QString Text() const { return m_root + m_rest; }
    bool IsEmpty() const { return !m_rooted && m_rest.isEmpty(); }

private:
    QString m_root;
    QString m_rest;
    QByteArray m_listedName;
    Source m_source = Source::Program;
    bool m_rooted = false;
    bool m_listed = false;
};

// One entry of a directory listing. `kind` tells a folder from anything else
// when the listing already knows it, so callers can skip an attribute query.
struct DirEntry
{
    enum class Kind
    {
        Unknown,
        Directory,
        RegularFile,
        Symlink,
        Other
    };
    QString name;     // for texts, as host::DecodeName reads the bytes
    QByteArray bytes; // the name itself, to act on the entry (DrivePath::Listed)
    Kind kind = Kind::Unknown;
};

// What opening a drive for work found.
struct DriveAccess
{
    bool reached = true;
    // Why the drive could not be reached, for the user.
    QString problem;
    // The problem is new: the drive was reached, or failed otherwise, the
    // last time it was opened. A drive that stays unreachable pass after
    // pass is reported once.
    bool report = false;
};

class Host
{
public:
    virtual ~Host() = default;

    // --- drives ---------------------------------------------------------
    // The drive roots in the host's order, every one of them (no capacity).
    virtual QStringList GetLogicalDriveStringsA() = 0;
    virtual int GetDriveTypeA(const QString &root) = 0;

    // --- working on one drive ---------------------------------------------
    // A pass or a sweep opens each drive it works on and closes it when it
    // is done with it (DriveSession). While a drive is open, the operations
    // on it act on the folder it was opened as; between, the host keeps
    // nothing of it open, so that it can always be ejected. An operation on
    // a drive that is not open opens it for that one operation.
    virtual DriveAccess OpenDrive(const QString &root)
    {
        (void)root;
        return {};
    }
    virtual void CloseDrive(const QString &root) { (void)root; }

    // --- files below a drive root ---------------------------------------
    // True when a file, folder or link exists at the path.
    virtual bool PathFileExistsA(const DrivePath &path) = 0;
    // Size of a regular file; empty for anything else or on error.
    virtual std::optional<std::int64_t> FileLen(const DrivePath &path) = 0;
    // Attribute bits (FileAttribute); empty on error, and where the
    // filesystem keeps read-only, hidden, system and archive bits that the
    // kernel cannot show: such bits are unknown, never read as clear.
    virtual std::optional<std::uint32_t> GetAttr(const DrivePath &path) = 0;
    // Sets the attribute bits; 0 clears read-only, hidden, system and
    // archive. Never follows a link, and never changes a file that has other
    // links (its bits would change for the other names too, which may lie
    // outside the drive root). Where the bits are unknown nothing is changed
    // and the result says so.
    virtual AttrChange SetAttr(const DrivePath &path, std::uint32_t attributes) = 0;
    // Deletes one file (a link as a link). Never deletes a directory.
    virtual bool Kill(const DrivePath &path) = 0;
    // Lists every entry of a directory ("." and ".." included) in the host's
    // order, calling visit for each; visit returns false to stop early.
    // Returns false when the listing could not be opened or failed part-way.
    virtual bool ListDirectory(const DrivePath &path,
                               const std::function<bool(const DirEntry &)> &visit) = 0;
    // The same listing, passing on only the entries `keep` accepts, tested
    // on their bytes and kind before their names are decoded for texts: a
    // caller that keeps few entries of a large folder decodes only those.
    using ListingKeep = std::function<bool(QByteArrayView, DirEntry::Kind)>;
    bool ListDirectory(const DrivePath &path, const ListingKeep &keep,
                       const std::function<bool(const DirEntry &)> &visit)
    {
        const ListingKeep *outer = std::exchange(m_listingKeep, &keep);
        // A host that lists without looking at the filter is filtered here.
        const bool listed = ListDirectory(path, [&](const DirEntry &entry) {
            return !keep(entry.bytes, entry.kind) || visit(entry);
        });
        m_listingKeep = outer;
        return listed;
    }
    // Reads up to maxLines lines of a text file. A line ends at CR or CR LF
    // (a lone LF does not end a line); a bounded amount is read. Empty when
    // the file cannot be opened.
    virtual std::optional<QStringList> ReadLines(const DrivePath &path, int maxLines) = 0;
    // The path of the entry as the drive holds it, for records that name it:
    // the root, then each name on the way as the drive spells it (a name
    // matched without regard to case as it was found; trailing blanks and
    // dots of a path read from a file dropped), joined by "/". A name the
    // drive does not hold stays as given. Empty for a path below no drive.
    virtual QString FoundPath(const DrivePath &path) = 0;

    // --- the quarantine -----------------------------------------------------
    // Keeps a copy of a regular file that is about to be deleted, with a
    // record of the drive, the path and `reason` (one of the Reason* words of
    // host/Quarantine.h). The file is read through a descriptor opened
    // beneath its drive root, never through a link. The answer identifies the
    // file read even when keeping failed or is turned off.
    virtual KeptFile KeepFile(const DrivePath &path, const QString &reason) = 0;
    // Keeps several files, as KeepFile each, with one commit to disk for all
    // of them: a sweep that deletes many files keeps them in batches.
    struct KeepRequest
    {
        DrivePath path;
        QString reason;
    };
    virtual std::vector<KeptFile> KeepFiles(const std::vector<KeepRequest> &files)
    {
        std::vector<KeptFile> kept;
        kept.reserve(files.size());
        for (const KeepRequest &file : files)
            kept.push_back(KeepFile(file.path, file.reason));
        return kept;
    }
    // True when the entry at `path` is still the file `kept` identifies (the
    // same device, inode, size and modification time), or when it identifies
    // none.
    virtual bool IsKeptFile(const DrivePath &path, const KeptFile &kept) = 0;
    // Drops the item of a file that was kept but could not be deleted after
    // all: the file is still on the drive.
    virtual void DropKept(const KeptFile &kept) = 0;
    // SHA-256 of a regular file below a drive root; empty when it cannot be read.
    virtual std::optional<QByteArray> FileSha256(const DrivePath &path) = 0;

    // --- clock ------------------------------------------------------------
    // Milliseconds since system start, sleep included; never goes back.
    virtual std::uint64_t GetTickCount() = 0;
    virtual SYSTEMTIME GetLocalTime() = 0;
    // False when the clock could not be set (no right to change it).
    virtual bool SetLocalTime(const SYSTEMTIME &time) = 0;

    // --- the autostart value ------------------------------------------------
    // The Run value named `name`: read returns its program path, write stores
    // a program path, delete removes it. Each fails when the value or the
    // access is missing; a write also refuses a path the value cannot hold.
    virtual std::optional<QString> RegRead(const QString &name) = 0;
    virtual RegWriteResult RegWrite(const QString &name, const QString &programPath) = 0;
    virtual bool RegDelete(const QString &name) = 0;

    // --- programs -----------------------------------------------------------
    // The folder of the running program, without a trailing separator.
    virtual QString ApplicationDir() = 0;
    // Starts a program detached. Returns 0 on success, ErrorFileNotFound when
    // the file is missing, another nonzero code for other failures.
    virtual int StartProgram(const QString &program, const QStringList &arguments,
                             int windowStyle) = 0;
    // Opens an address with the desktop's URL opener.
    virtual bool OpenUrl(const QString &url) = 0;

    // --- user interface -------------------------------------------------------
    // Runs pending window events (paint, clicks, timer ticks) before returning.
    virtual void DoEvents() = 0;
    // Shows a message box (style MB_ICONSTOP or MB_ICONINFORMATION) with one
    // OK button and returns when it is closed.
    virtual void MsgBox(const QString &text, int style, const QString &title) = 0;

    // --- the system journal ----------------------------------------------------
    // Records what the program did, besides its window and standard output.
    // Without a journal the record is dropped; nothing fails.
    virtual void Journal(const JournalRecord &record) = 0;

protected:
    // The filter of the listing under way, for hosts that can apply it
    // before they decode a name; null when every entry is wanted.
    const ListingKeep *CurrentListingKeep() const { return m_listingKeep; }
    // A host that changes the entries it passes on (a test's) lists without
    // the filter, which is then applied to what it passes on.
    void SetCurrentListingKeep(const ListingKeep *keep) { m_listingKeep = keep; }

private:
    const ListingKeep *m_listingKeep = nullptr;
};

// A drive open for the lifetime of the object.
class DriveSession
{
public:
    DriveSession(Host &host, QString root)
        : m_host(host), m_root(std::move(root)), m_access(host.OpenDrive(m_root))
    {
    }
    ~DriveSession() { m_host.CloseDrive(m_root); }
    DriveSession(const DriveSession &) = delete;
    DriveSession &operator=(const DriveSession &) = delete;

    const DriveAccess &Access() const { return m_access; }

private:
    Host &m_host;
    QString m_root;
    DriveAccess m_access;
};

// The record of a date and time (the day of the week from 0 for Sunday).
SYSTEMTIME SystemTimeFromDateTime(const QDateTime &dateTime);

// False for an empty path, otherwise whether the host reports a file or folder.
bool GetFileExists(Host &host, const DrivePath &path);

// Deletes the file at `path` unless it is no longer the one `kept` read (the
// same device, inode, size and modification time). A file that changed is
// kept again and deleted where `stillWanted` says the new one is still to be
// deleted (a program the purge found, still being written), and stays
// otherwise (a worm copy swapped for another file), as does one that keeps
// changing. When the file stays, its item is dropped and `kept` no longer
// names one.
bool KillKept(Host &host, const DrivePath &path, KeptFile &kept,
              const std::function<bool(const KeptFile &)> &stillWanted = {});

// Adds the quarantine item and hash of a deleted file to its journal record;
// a file that could not be kept makes the record a warning that says why.
void NoteKept(JournalRecord &record, const KeptFile &kept);

// Line n (from 1) of the text file at path; a shorter file gives its last
// line, a file that cannot be read gives empty text.
QString ReadFileLine(Host &host, int n, const DrivePath &path);

} // namespace host
