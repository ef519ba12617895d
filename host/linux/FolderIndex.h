// The names of a folder, read once and kept while the folder is unchanged,
// for looking names up without regard to case.
//
// An index holds every name of one listing exactly and by its case-folded
// form. Each drive root has a cache of its own (see DriveRoot.h) that keeps
// the indexes of the root's folders, keyed by the folder's identity
// (device, inode and mount ID), for as long as the root is listed under the
// same identity; it checks at each use, with one statx of the folder, that
// its times, size and link count are still those it had when the listing
// was read; any entry made, removed or renamed in it changes them.
//
// Timestamps have a granularity (two seconds on FAT) and a change made in the
// same tick as the last one leaves them as they were. An index is therefore
// kept only when the folder's last change lies clearly before the listing
// was read; a folder changed just before is searched through at each use
// (FindMatching) until that holds. A folder whose times read as zero (a FAT
// root folder has none) never has its index kept: nothing would tell a
// change. The realtime clock is compared with the boot-time clock at each
// use as well: a clock set back could give a later change the times of an
// earlier one, so an index built before such a step is read again.
//
// The indexes kept by all caches of the process together take at most
// KeptBytesLimit bytes; an index that would go beyond serves the one use it
// was read for. An index costs its names' text (each name, and its folded
// form where that differs) plus 24 to 40 bytes a name for its tables, about
// 36 to 60 bytes a name for the names found on sticks: the limit holds
// about a million names.
#pragma once

#include <QByteArray>

#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace host::linuxfs {

// What a folder's times and shape were when it was looked at.
struct FolderStamp
{
    std::int64_t mtimeSec = 0, mtimeNsec = 0;
    std::int64_t ctimeSec = 0, ctimeNsec = 0;
    std::int64_t btimeSec = 0, btimeNsec = 0;
    std::uint64_t size = 0;
    std::uint32_t links = 0;

    friend bool operator==(const FolderStamp &, const FolderStamp &) = default;
};

// Which folder: device, inode and mount where the kernel tells it.
struct FolderIdentity
{
    std::uint32_t deviceMajor = 0, deviceMinor = 0;
    std::uint64_t inode = 0;
    std::uint64_t mountId = 0;
    bool hasMountId = false;

    friend bool operator==(const FolderIdentity &, const FolderIdentity &) = default;
};

// The names of one listing, in one block of text with two open-addressing
// tables over it (by name, and by folded form), so that reading a folder of
// 100,000 names costs few allocations.
class FolderIndex
{
public:
    // Reads the folder `dir` (a descriptor of it; O_PATH is enough when the
    // folder may be read). Empty when it cannot be listed.
    static std::optional<FolderIndex> Read(int dir);

    bool Contains(const QByteArray &name) const;
    // The first listed name that matches `wanted` without regard to case,
    // both valid UTF-8; empty when none does.
    QByteArray Matching(const QByteArray &wanted) const;
    std::size_t Size() const { return m_names.size(); }
    // The memory the index holds.
    std::size_t Bytes() const;

private:
    static constexpr std::uint32_t NoKey = 0xffffffffu;
    struct Name
    {
        std::uint32_t name = 0;    // offsets in m_text, each text ended by a NUL
        std::uint32_t key = NoKey; // its folded form; NoKey for a name that is not valid UTF-8
    };

    std::string_view textAt(std::uint32_t offset) const;
    void buildTables();

    std::string m_text;
    std::vector<Name> m_names; // in the listing's order
    // Slots hold an index in m_names plus one; 0 is empty.
    std::vector<std::uint32_t> m_byName;
    std::vector<std::uint32_t> m_byKey; // the first name of each folded form
};

class FolderIndexCache
{
public:
    // The clocks read as the realtime clock and the boot-time clock (the
    // real ones unless a test gives its own).
    struct Clocks
    {
        std::function<timespec()> realtime;
        std::function<timespec()> boottime;
    };

    static Clocks RealClocks();
    // The clocks of every cache made without clocks of its own (the real
    // ones unless a test sets others); kept indexes are read again after.
    static void SetDefaultClocks(Clocks clocks);

    // The most memory all kept indexes of the process may hold together.
    static constexpr std::size_t KeptBytesLimit = std::size_t(48) << 20;

    FolderIndexCache();
    explicit FolderIndexCache(Clocks clocks);
    ~FolderIndexCache();
    FolderIndexCache(const FolderIndexCache &) = delete;
    FolderIndexCache &operator=(const FolderIndexCache &) = delete;

    // What one look at a folder found: its kept index when the folder is
    // unchanged since the index was read, and the folder's state for Read.
    struct Look
    {
        std::shared_ptr<const FolderIndex> index; // null: none kept, or out of date
        FolderIdentity identity;
        FolderStamp stamp;
        bool stamped = false; // the folder's state could be read
    };

    // One statx of the folder `dir`, and the kept index when it is current.
    Look Kept(int dir);
    // Whether an index read now would be kept: the folder's last change lies
    // clearly before now, and its times are not zero.
    bool Keeps(const Look &look) const;
    // Reads the folder now and keeps the index when it can be trusted later
    // (`look` is what Kept said just before). Null when it cannot be listed.
    std::shared_ptr<const FolderIndex> Read(int dir, const Look &look);
    // The first name in the folder `dir` that matches `wanted` without
    // regard to case (both valid UTF-8), from a listing read now and kept
    // nowhere: for a folder whose index would not be kept. Empty when none
    // matches, no value when the folder cannot be read.
    std::optional<QByteArray> FindMatching(int dir, const QByteArray &wanted);
    // Kept, and Read when nothing current is kept.
    std::shared_ptr<const FolderIndex> IndexOf(int dir);

    // Reads the clocks through `clocks` from now on and forgets every index.
    void SetClocks(Clocks clocks);
    // Forgets every index.
    void Clear();

    // How many listings were read (Read and FindMatching), by this cache and
    // by all caches of the process, for tests and benchmarks.
    std::uint64_t Reads() const { return m_reads; }
    static std::uint64_t TotalReads();
    // How many indexes this cache keeps, and the bytes all caches keep.
    std::size_t KeptCount() const { return m_entries.size(); }
    static std::size_t KeptBytes();

private:
    struct Entry
    {
        FolderIdentity identity;
        FolderStamp stamp;
        std::shared_ptr<const FolderIndex> index;
        std::int64_t realtimeAheadNs = 0; // realtime less boot time at the reading
        std::size_t bytes = 0;
    };
    // The realtime clock, or the boot-time clock.
    timespec now(bool realtime) const;
    void erase(std::vector<Entry>::iterator entry);

    std::optional<Clocks> m_clocks; // none: the default clocks
    std::uint64_t m_clockGeneration = 0;
    std::vector<Entry> m_entries;
    std::uint64_t m_reads = 0;
};

} // namespace host::linuxfs
