#include "FolderIndex.h"

#include "host/NameCase.h"
#include "host/linux/UniqueFd.h"

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>
#include <QUtf8StringView>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace host::linuxfs {

namespace {

// A folder changed less than this before its listing was read may have been
// changed again within the same timestamp tick (two seconds on FAT, plus the
// lag of the kernel's coarse clock), and a clock set back by less than the
// allowance below cannot give a later change an earlier change's times.
constexpr std::int64_t SettleNs = 3'000'000'000;
constexpr std::int64_t ClockStepAllowanceNs = 500'000'000;

// The tables' hash, seeded once per process with Qt's random seed: names
// chosen to fall into neighbouring slots cannot be computed in advance.
std::size_t hashOf(std::string_view text)
{
    static const std::size_t seed = QHashSeed::globalSeed();
    return qHash(QByteArrayView(text.data(), static_cast<qsizetype>(text.size())), seed);
}

std::int64_t nanoseconds(const timespec &t)
{
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

std::int64_t nanoseconds(std::int64_t sec, std::int64_t nsec)
{
    return sec * 1'000'000'000 + nsec;
}

std::int64_t lastChangeOf(const FolderStamp &stamp)
{
    return std::max(nanoseconds(stamp.mtimeSec, stamp.mtimeNsec),
                    nanoseconds(stamp.ctimeSec, stamp.ctimeNsec));
}

timespec readClock(clockid_t clock)
{
    timespec now{};
    ::clock_gettime(clock, &now);
    return now;
}

bool readStamp(int dir, FolderIdentity &identity, FolderStamp &stamp)
{
    struct statx sx
    {
    };
    const unsigned mask = STATX_TYPE | STATX_INO | STATX_SIZE | STATX_NLINK | STATX_MTIME |
                          STATX_CTIME | STATX_BTIME | STATX_MNT_ID;
    if (::statx(dir, "", AT_EMPTY_PATH | AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &sx) != 0 ||
        !S_ISDIR(sx.stx_mode) ||
        (sx.stx_mask & (STATX_MTIME | STATX_CTIME)) != (STATX_MTIME | STATX_CTIME))
        return false;
    identity = FolderIdentity{sx.stx_dev_major, sx.stx_dev_minor, sx.stx_ino, sx.stx_mnt_id,
                              (sx.stx_mask & STATX_MNT_ID) != 0};
    stamp = FolderStamp{
        sx.stx_mtime.tv_sec, sx.stx_mtime.tv_nsec, sx.stx_ctime.tv_sec, sx.stx_ctime.tv_nsec, 0, 0,
        sx.stx_size,         sx.stx_nlink};
    if (sx.stx_mask & STATX_BTIME) {
        stamp.btimeSec = sx.stx_btime.tv_sec;
        stamp.btimeNsec = sx.stx_btime.tv_nsec;
    }
    return true;
}

} // namespace

namespace {

// Calls `visit` with each name of the folder `dir` but "." and "..", until it
// returns false. False when the folder cannot be read, or not to its end.
bool forEachName(int dir, const std::function<bool(const char *)> &visit)
{
    int fd = -1;
    do {
        fd = ::openat(dir, ".", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    } while (fd < 0 && errno == EINTR);
    UniqueFd owned(fd);
    DIR *stream = owned.valid() ? ::fdopendir(owned.get()) : nullptr;
    if (!stream)
        return false; // a folder that can be searched but not read
    owned.release();
    bool complete = false;
    for (;;) {
        errno = 0;
        const dirent *entry = ::readdir(stream);
        if (!entry) {
            complete = errno == 0;
            break;
        }
        const char *name = entry->d_name;
        if (name[0] == '.' && (name[1] == '\0' || (name[1] == '.' && name[2] == '\0')))
            continue;
        if (!visit(name)) {
            complete = true;
            break;
        }
    }
    ::closedir(stream);
    return complete;
}

} // namespace

namespace {

// What all caches of the process share: their default clocks (with a count of
// the times they were set), the listings read and the bytes kept. The caches
// are used on the thread of the host that owns them; these are atomic so
// that hosts on two threads stay apart.
struct Shared
{
    std::mutex lock;
    FolderIndexCache::Clocks clocks = FolderIndexCache::RealClocks();
    std::atomic<std::uint64_t> clockGeneration{0};
    std::atomic<std::uint64_t> reads{0};
    std::atomic<std::size_t> keptBytes{0};
};

Shared &shared()
{
    static Shared state;
    return state;
}

// A FAT root folder reads as changed at the epoch; on such a folder, or one
// whose times are not kept at all, an index would never be found out of date.
bool hasTimes(const FolderStamp &stamp)
{
    return (stamp.mtimeSec != 0 || stamp.mtimeNsec != 0) &&
           (stamp.ctimeSec != 0 || stamp.ctimeNsec != 0);
}

} // namespace

std::optional<FolderIndex> FolderIndex::Read(int dir)
{
    FolderIndex index;
    const bool read = forEachName(dir, [&index](const char *raw) {
        const std::size_t size = std::strlen(raw);
        std::string &text = index.m_text;
        Name entry{static_cast<std::uint32_t>(text.size())};
        text.append(raw, size + 1);
        if (IsAsciiName(QByteArrayView(raw, static_cast<qsizetype>(size)))) {
            entry.key = entry.name;
            if (std::any_of(raw, raw + size, [](char c) { return c >= 'A' && c <= 'Z'; })) {
                entry.key = static_cast<std::uint32_t>(text.size());
                for (const char *c = raw; c != raw + size; ++c)
                    text.push_back(*c >= 'A' && *c <= 'Z' ? static_cast<char>(*c - 'A' + 'a') : *c);
                text.push_back('\0');
            }
        } else if (const QByteArray name =
                       QByteArray::fromRawData(raw, static_cast<qsizetype>(size));
                   IsCleanName(name)) {
            const QByteArray folded = FoldedName(name);
            entry.key = static_cast<std::uint32_t>(text.size());
            text.append(folded.constData(), static_cast<std::size_t>(folded.size()) + 1);
        }
        index.m_names.push_back(entry);
        return text.size() < NoKey; // a listing of 4 GiB of names is not indexed
    });
    if (!read || index.m_text.size() >= NoKey)
        return std::nullopt;
    index.buildTables();
    return index;
}

std::string_view FolderIndex::textAt(std::uint32_t offset) const
{
    return std::string_view(m_text.data() + offset);
}

void FolderIndex::buildTables()
{
    std::size_t tableSize = 16;
    while (tableSize < 2 * m_names.size())
        tableSize *= 2;
    m_byName.assign(tableSize, 0);
    m_byKey.assign(tableSize, 0);
    const std::size_t mask = tableSize - 1;
    for (std::uint32_t i = 0; i < m_names.size(); ++i) {
        const Name &entry = m_names[i];
        for (std::size_t slot = hashOf(textAt(entry.name)) & mask;; slot = (slot + 1) & mask) {
            if (m_byName[slot] == 0) {
                m_byName[slot] = i + 1;
                break;
            }
        }
        if (entry.key == NoKey)
            continue;
        const std::string_view key = textAt(entry.key);
        for (std::size_t slot = hashOf(key) & mask;; slot = (slot + 1) & mask) {
            if (m_byKey[slot] == 0) {
                m_byKey[slot] = i + 1;
                break;
            }
            if (textAt(m_names[m_byKey[slot] - 1].key) == key)
                break; // an earlier name has this folded form
        }
    }
}

bool FolderIndex::Contains(const QByteArray &name) const
{
    const std::string_view wanted(name.constData(), static_cast<std::size_t>(name.size()));
    const std::size_t mask = m_byName.size() - 1;
    for (std::size_t slot = hashOf(wanted) & mask; m_byName[slot] != 0; slot = (slot + 1) & mask) {
        if (textAt(m_names[m_byName[slot] - 1].name) == wanted)
            return true;
    }
    return false;
}

std::optional<QByteArray> FolderIndexCache::FindMatching(int dir, const QByteArray &wanted)
{
    if (!IsCleanName(wanted))
        return QByteArray();
    ++m_reads;
    ++shared().reads;
    QByteArray found;
    const bool read = forEachName(dir, [&](const char *raw) {
        const QByteArray name = QByteArray::fromRawData(raw, qstrlen(raw));
        if (IsCleanName(name) && SameNameIgnoringCase(name, wanted))
            found = QByteArray(raw);
        return found.isNull();
    });
    if (!read && found.isNull())
        return std::nullopt;
    return found;
}

QByteArray FolderIndex::Matching(const QByteArray &wanted) const
{
    if (!IsCleanName(wanted))
        return QByteArray();
    const QByteArray folded = FoldedName(wanted);
    const std::string_view key(folded.constData(), static_cast<std::size_t>(folded.size()));
    const std::size_t mask = m_byKey.size() - 1;
    for (std::size_t slot = hashOf(key) & mask; m_byKey[slot] != 0; slot = (slot + 1) & mask) {
        const Name &entry = m_names[m_byKey[slot] - 1];
        if (textAt(entry.key) != key)
            continue;
        // The folded forms are keys; the names are compared as text once more.
        const std::string_view name = textAt(entry.name);
        const QByteArray candidate(name.data(), static_cast<qsizetype>(name.size()));
        return SameNameIgnoringCase(candidate, wanted) ? candidate : QByteArray();
    }
    return QByteArray();
}

std::size_t FolderIndex::Bytes() const
{
    return sizeof(FolderIndex) + m_text.capacity() + m_names.capacity() * sizeof(Name) +
           (m_byName.capacity() + m_byKey.capacity()) * sizeof(std::uint32_t);
}

FolderIndexCache::Clocks FolderIndexCache::RealClocks()
{
    return {[] { return readClock(CLOCK_REALTIME); }, [] { return readClock(CLOCK_BOOTTIME); }};
}

void FolderIndexCache::SetDefaultClocks(Clocks clocks)
{
    Shared &state = shared();
    const std::lock_guard guard(state.lock);
    state.clocks = std::move(clocks);
    ++state.clockGeneration;
}

FolderIndexCache::FolderIndexCache() : m_clockGeneration(shared().clockGeneration) {}

FolderIndexCache::FolderIndexCache(Clocks clocks) : m_clocks(std::move(clocks)) {}

FolderIndexCache::~FolderIndexCache()
{
    Clear();
}

timespec FolderIndexCache::now(bool realtime) const
{
    const auto read = [realtime](const Clocks &clocks) {
        return realtime ? clocks.realtime() : clocks.boottime();
    };
    if (m_clocks)
        return read(*m_clocks);
    Shared &state = shared();
    const std::lock_guard guard(state.lock);
    return read(state.clocks);
}

void FolderIndexCache::SetClocks(Clocks clocks)
{
    m_clocks = std::move(clocks);
    Clear();
}

void FolderIndexCache::Clear()
{
    while (!m_entries.empty())
        erase(m_entries.end() - 1);
}

void FolderIndexCache::erase(std::vector<Entry>::iterator entry)
{
    shared().keptBytes -= entry->bytes;
    m_entries.erase(entry);
}

std::uint64_t FolderIndexCache::TotalReads()
{
    return shared().reads;
}

std::size_t FolderIndexCache::KeptBytes()
{
    return shared().keptBytes;
}

FolderIndexCache::Look FolderIndexCache::Kept(int dir)
{
    Look look;
    look.stamped = readStamp(dir, look.identity, look.stamp);
    if (!m_clocks && m_clockGeneration != shared().clockGeneration) {
        Clear(); // kept under other clocks
        m_clockGeneration = shared().clockGeneration;
    }
    if (!look.stamped)
        return look;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return entry.identity == look.identity;
    });
    if (found == m_entries.end())
        return look;
    const std::int64_t ahead = nanoseconds(now(true)) - nanoseconds(now(false));
    if (found->stamp != look.stamp || ahead < found->realtimeAheadNs - ClockStepAllowanceNs) {
        erase(found); // changed, or read before the clock was set back
        return look;
    }
    look.index = found->index;
    return look;
}

bool FolderIndexCache::Keeps(const Look &look) const
{
    return look.stamped && hasTimes(look.stamp) &&
           lastChangeOf(look.stamp) < nanoseconds(now(true)) - SettleNs;
}

std::shared_ptr<const FolderIndex> FolderIndexCache::Read(int dir, const Look &look)
{
    // The clocks are read after the folder's state and before its listing:
    // a change after this moment gets times later than those in the stamp
    // unless the stamp's lie within the settling time.
    const std::int64_t readAt = nanoseconds(now(true));
    const std::int64_t ahead = readAt - nanoseconds(now(false));
    auto listing = FolderIndex::Read(dir);
    ++m_reads;
    ++shared().reads;
    if (!listing)
        return nullptr;
    auto index = std::make_shared<const FolderIndex>(std::move(*listing));
    if (!look.stamped || !hasTimes(look.stamp) || lastChangeOf(look.stamp) >= readAt - SettleNs)
        return index; // good for this use only
    const auto old = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry &entry) {
        return entry.identity == look.identity;
    });
    if (old != m_entries.end())
        erase(old);
    const std::size_t bytes = index->Bytes();
    // The budget is shared; two hosts on two threads may each see room for
    // their index, which passes it by at most one index.
    if (shared().keptBytes + bytes > KeptBytesLimit)
        return index;
    shared().keptBytes += bytes;
    m_entries.push_back({look.identity, look.stamp, index, ahead, bytes});
    return index;
}

std::shared_ptr<const FolderIndex> FolderIndexCache::IndexOf(int dir)
{
    const Look look = Kept(dir);
    return look.index ? look.index : Read(dir, look);
}

} // namespace host::linuxfs
