/*
 * Keeps copies of files in a per-user store folder, with one subfolder per item holding its bytes
 * as "data" and its JSON record, and puts them back or removes them. Keeping takes two steps.
 * Stage checks the file, makes room by deleting the oldest items, then copies or hard-links the
 * bytes while hashing them and writes the record under a temporary name. Commit flushes a whole
 * batch to disk and only then renames each record into place, so Load and List see only finished
 * items. Identical bytes share one data file through m_bytes, a hash-to-id map, and m_total counts
 * the stored bytes once they have been listed.
 */
#include "QuarantineStore.h"

#include "host/linux/Sha256.h"

#include <QDir>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

namespace host::linuxfs {

namespace {

// Each item folder holds only these names; RemoveItem unlinks exactly these three, so any other
// entry keeps the folder from being removed.
constexpr char DataName[] = "data";
constexpr char RecordName[] = "record.json";
constexpr char RecordTempName[] = "record.json.tmp";
// A record is a few hundred bytes; a bigger one is not read.
constexpr qsizetype MaxRecordBytes = 64 * 1024;

QString ErrnoText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Loops over partial writes and retries on EINTR; any other error gives false and leaves errno for
// the caller's message.
bool WriteAll(int fd, const char *data, qsizetype size)
{
    while (size > 0) {
        const ssize_t n = ::write(fd, data, static_cast<size_t>(size));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += n;
        size -= n;
    }
    return true;
}

// Retries only on EINTR and returns the read count, 0 at end of file, or -1 with errno set.
ssize_t ReadSome(int fd, char *buffer, size_t size)
{
    for (;;) {
        const ssize_t n = ::read(fd, buffer, size);
        if (n < 0 && errno == EINTR)
            continue;
        return n;
    }
}

// Reads a whole regular file of at most MaxRecordBytes. A link, a non-regular file, a larger file,
// a read error or a file shorter than fstat reported all give nullopt; O_NONBLOCK keeps the open
// from waiting on a FIFO.
std::optional<QByteArray> ReadSmallFile(int dir, const char *name)
{
    UniqueFd fd(::openat(dir, name, O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    struct stat st
    {
    };
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > MaxRecordBytes)
        return std::nullopt;
    QByteArray bytes(static_cast<qsizetype>(st.st_size), Qt::Uninitialized);
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ReadSome(fd.get(), bytes.data() + done, bytes.size() - done);
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    return bytes;
}

// Both parts use only digits, letters and '-', so every new id passes IsQuarantineId; the 8-digit
// padding keeps every id the same length.
QString NewId(const QDateTime &kept)
{
    return kept.toUTC().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")) + u'-' +
           QString::number(QRandomGenerator::system()->generate(), 16).rightJustified(8, u'0');
}

// Removes an item's files and its folder; what is not there is passed over.
void RemoveItem(int store, const QByteArray &id)
{
    // O_NOFOLLOW with O_DIRECTORY keeps a link in an item's place from being entered; the final
    // unlinkat succeeds only once the folder is empty.
    UniqueFd item(::openat(store, id.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (item.valid()) {
        for (const char *name : {DataName, RecordName, RecordTempName})
            ::unlinkat(item.get(), name, 0);
    }
    ::unlinkat(store, id.constData(), AT_REMOVEDIR);
}

} // namespace

// Hashes fd from its current offset to the end, handing each chunk to each as it goes. A read
// error or each returning false gives nullopt; otherwise it returns the digest and the byte count.
std::optional<std::pair<QByteArray, std::int64_t>>
Sha256Of(int fd, const std::function<bool(QByteArrayView chunk)> &each)
{
    Sha256 hash;
    std::int64_t total = 0;
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ReadSome(fd, buffer, sizeof buffer);
        if (n < 0)
            return std::nullopt;
        if (n == 0)
            break;
        const QByteArrayView chunk(buffer, n);
        hash.AddData(chunk);
        total += n;
        if (each && !each(chunk))
            return std::nullopt;
    }
    return std::make_pair(hash.Result(), total);
}

QString DefaultQuarantineDir()
{
    // An unset, empty or relative XDG_STATE_HOME falls back to ~/.local/state, as the XDG base
    // directory spec does.
    QString base = qEnvironmentVariable("XDG_STATE_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/state");
    return base + QStringLiteral("/stickguard/quarantine");
}

QuarantineSettings LoadQuarantineSettings()
{
    QuarantineSettings settings;
    settings.dir = DefaultQuarantineDir();
    const QString file = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                         QStringLiteral("/stickguard/stickguard.conf");
    const QSettings stored(file, QSettings::IniFormat);
    // Keeping stays on unless the config turns it off. A limit changes only for a whole,
    // non-negative MiB count, which a shift converts: 5 gives 5 << 20 = 5242880 bytes.
    settings.enabled = stored.value(QStringLiteral("quarantine/enabled"), true).toBool();
    bool ok = false;
    const qint64 fileMiB = stored.value(QStringLiteral("quarantine/max-file-mib")).toLongLong(&ok);
    if (ok && fileMiB >= 0)
        settings.maxFileBytes = fileMiB << 20;
    const qint64 totalMiB =
        stored.value(QStringLiteral("quarantine/max-total-mib")).toLongLong(&ok);
    if (ok && totalMiB >= 0)
        settings.maxTotalBytes = totalMiB << 20;
    return settings;
}

std::shared_ptr<QuarantineStore> OpenQuarantine(bool wanted)
{
    QuarantineSettings settings = LoadQuarantineSettings();
    // A null store means nothing is kept, either because the caller did not want it or because the
    // settings turned it off.
    if (!wanted || !settings.enabled)
        return nullptr;
    return std::make_shared<QuarantineStore>(std::move(settings));
}

// SameFile compares all four values set here: device, inode, size and modification time in
// nanoseconds.
void Identify(KeptFile &kept, const struct stat &st)
{
    kept.identified = true;
    kept.device = st.st_dev;
    kept.inode = st.st_ino;
    kept.size = st.st_size;
    kept.modifiedNs = std::int64_t{st.st_mtim.tv_sec} * 1000000000 + st.st_mtim.tv_nsec;
}

bool SameFile(const KeptFile &kept, const struct stat &st)
{
    KeptFile now;
    Identify(now, st);
    return now.device == kept.device && now.inode == kept.inode && now.size == kept.size &&
           now.modifiedNs == kept.modifiedNs;
}

// Ids allow only ASCII letters, digits and '-', up to 64 characters, so an id used as a folder
// name can never be '.', '..' or contain '/'.
bool IsQuarantineId(const QString &id)
{
    if (id.isEmpty() || id.size() > 64)
        return false;
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
               c == u'-';
    });
}

QuarantineStore::QuarantineStore(QuarantineSettings settings) : m_settings(std::move(settings)) {}

// With create false it only opens the store folder; with create true it also makes the folder and
// its parents. m_made lets later calls just open the folder, and it is cleared when that open
// fails.
UniqueFd QuarantineStore::openStore(bool create) const
{
    const QByteArray path = QFile::encodeName(m_settings.dir);
    const auto open = [&] {
        return UniqueFd(::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    };
    // Made once; made again should it have gone since.
    if (create && m_made) {
        if (UniqueFd fd = open(); fd.valid())
            return fd;
        m_made = false;
    }
    if (create) {
        // The folders above are the user's; the store's own is made private.
        QDir().mkpath(QFileInfo(m_settings.dir).absolutePath());
        ::mkdir(path.constData(), 0700);
    }
    UniqueFd fd = open();
    // fchmod makes the store 0700 even when it already existed with wider modes; m_made is set
    // only if that succeeds, so a failure makes the next call try again.
    if (fd.valid() && create)
        m_made = ::fchmod(fd.get(), 0700) == 0;
    return fd;
}

// An id that fails IsQuarantineId gives an invalid descriptor without touching the filesystem.
UniqueFd QuarantineStore::openItem(int store, const QString &id) const
{
    if (!IsQuarantineId(id))
        return {};
    return UniqueFd(::openat(store, id.toLatin1().constData(),
                             O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Returns whether size more bytes fit under maxTotalBytes, deleting the oldest items first (List
// sorts by keep time) until they do. When it reads the full list it also refills m_bytes with
// every stored hash.
bool QuarantineStore::makeRoom(int store, std::int64_t size)
{
    // Listing every record costs a read of each, so it is done only when the
    // count kept in memory says the limit is reached.
    if (m_total && *m_total + size <= m_settings.maxTotalBytes)
        return true;
    const std::vector<QuarantineRecord> items = List();
    std::int64_t total = 0;
    for (const auto &item : items) {
        total += item.size;
        m_bytes.insert(item.sha256, item.id);
    }
    // For example, with a limit of 100, items of 30, 40 and 20 (90 in all) and size 25: 115 is too
    // much, the 30 goes, and 60 + 25 = 85 fits.
    for (const auto &oldest : items) {
        if (total + size <= m_settings.maxTotalBytes)
            break;
        RemoveItem(store, oldest.id.toLatin1());
        total -= oldest.size;
    }
    m_total = total;
    return total + size <= m_settings.maxTotalBytes;
}

KeptFile QuarantineStore::Keep(int fd, const struct stat &st, QuarantineRecord record)
{
    // A one-file batch, Stage then Commit, whose single answer is the front one.
    return Commit({Stage(fd, st, std::move(record))}).front();
}

QuarantineStore::Staged QuarantineStore::Stage(int fd, const struct stat &st,
                                               QuarantineRecord record)
{
    Staged staged;
    KeptFile &answer = staged.answer;
    // The answer carries the file's identity in every case, whether or not the file is kept.
    Identify(answer, st);
    if (!m_settings.enabled)
        return staged;
    answer.outcome = KeptFile::Outcome::NotKept;
    const auto fail = [&staged](const QString &why) {
        staged.answer.error = why;
        return staged;
    };
    if (!S_ISREG(st.st_mode))
        return fail(QStringLiteral("not a regular file"));
    // A file bigger than either limit is refused before the store is touched; the message names
    // the smaller of the two limits.
    if (st.st_size > m_settings.maxFileBytes || st.st_size > m_settings.maxTotalBytes)
        return fail(QStringLiteral("larger than the %1 bytes a kept file may have")
                        .arg(std::min(m_settings.maxFileBytes, m_settings.maxTotalBytes)));

    const UniqueFd store = openStore(true);
    if (!store.valid())
        return fail(QStringLiteral("the quarantine folder %1 cannot be opened: %2")
                        .arg(m_settings.dir, ErrnoText(errno)));
    if (!makeRoom(store.get(), st.st_size))
        return fail(QStringLiteral("no room in the quarantine"));

    record.kept = QDateTime::currentDateTimeUtc();
    record.id = NewId(record.kept);
    struct stat opened
    {
    };
    // The modification time comes from a fresh fstat of the open file when that works, else from
    // the given stat.
    const struct stat &times = ::fstat(fd, &opened) == 0 ? opened : st;
    record.modified = QDateTime::fromMSecsSinceEpoch(
        std::int64_t{times.st_mtim.tv_sec} * 1000 + times.st_mtim.tv_nsec / 1000000, Qt::UTC);
    const QByteArray id = record.id.toLatin1();
    // mkdirat fails rather than reusing an existing folder, so an id collision never mixes two
    // items.
    if (::mkdirat(store.get(), id.constData(), 0700) != 0)
        return fail(QStringLiteral("cannot make the item's folder: ") + ErrnoText(errno));

    // The item folder exists from here on, so every failure removes it. errno is saved first
    // because RemoveItem's calls may change it.
    const auto abandon = [&](const QString &why) {
        const int error = errno;
        RemoveItem(store.get(), id);
        return fail(why + ErrnoText(error));
    };
    const UniqueFd item = openItem(store.get(), record.id);
    if (!item.valid())
        return abandon(QStringLiteral("cannot write to the quarantine: "));
    // A file whose bytes the store already holds (a worm's copies are all
    // alike) shares them: its item's data is another link to them.
    if (const auto hashed = Sha256Of(fd)) {
        // The size is checked again because the file may have grown since st was taken.
        if (hashed->second > m_settings.maxFileBytes) {
            errno = EFBIG;
            return abandon(QStringLiteral("the file grew while it was read: "));
        }
        if (linkBytes(store.get(), item.get(), hashed->first, hashed->second)) {
            record.size = hashed->second;
            record.sha256 = hashed->first;
            return finishStage(staged, item.get(), record, abandon);
        }
    }
    // The hashing pass left the offset at the end of the file.
    if (::lseek(fd, 0, SEEK_SET) != 0)
        return abandon(QStringLiteral("cannot read the file: "));
    const UniqueFd data(
        ::openat(item.get(), DataName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!data.valid())
        return abandon(QStringLiteral("cannot write to the quarantine: "));

    std::int64_t total = 0;
    QString why = QStringLiteral("cannot read the file: ");
    // The copy is hashed as it is written, so the record's hash is of the bytes read this time;
    // why carries which side failed to abandon.
    const auto copied = Sha256Of(fd, [&](QByteArrayView chunk) {
        total += chunk.size();
        if (total > m_settings.maxFileBytes) {
            errno = EFBIG;
            why = QStringLiteral("the file grew while it was read: ");
            return false;
        }
        if (!WriteAll(data.get(), chunk.data(), chunk.size())) {
            why = QStringLiteral("cannot write to the quarantine: ");
            return false;
        }
        return true;
    });
    if (!copied)
        return abandon(why);
    // The kept bytes are made read-only; items linked to them later share this inode and its mode.
    if (::fchmod(data.get(), 0400) != 0)
        return abandon(QStringLiteral("cannot write to the quarantine: "));
    record.size = copied->second;
    record.sha256 = copied->first;
    // Registered here so the next file with the same hash links to this item's data.
    m_bytes.insert(record.sha256, record.id);
    return finishStage(staged, item.get(), record, abandon);
}

// Hard-links another item's data that holds the same bytes into the new item, provided it is still
// a regular file of the expected size. Any failure forgets that hash, so later files with it are
// copied rather than trying the same link again.
bool QuarantineStore::linkBytes(int store, int item, const QByteArray &sha256, std::int64_t size)
{
    const auto known = m_bytes.constFind(sha256);
    if (known == m_bytes.cend())
        return false;
    const QByteArray from = known->toLatin1() + '/' + DataName;
    struct stat st
    {
    };
    // The item that holds them may have been dropped since.
    if (::fstatat(store, from.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size != size || ::linkat(store, from.constData(), item, DataName, 0) != 0) {
        m_bytes.erase(known);
        return false;
    }
    return true;
}

QuarantineStore::Staged
QuarantineStore::finishStage(Staged &staged, int item, const QuarantineRecord &record,
                             const std::function<Staged(const QString &why)> &abandon)
{
    KeptFile &answer = staged.answer;
    const std::int64_t total = record.size;
    // The record waits under its temporary name: Commit syncs it with the
    // bytes, and names it only once both are on disk (a record still under
    // its temporary name leaves an unfinished item, never a record without
    // its bytes).
    const QByteArray json = QJsonDocument(record.ToJson()).toJson();
    const UniqueFd temp(
        ::openat(item, RecordTempName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    // A failed create or write abandons the whole item, its bytes included.
    if (!temp.valid() || !WriteAll(temp.get(), json.constData(), json.size()))
        return abandon(QStringLiteral("cannot write the item's record: "));

    // Counted at once, so that the next item staged makes room for this one.
    if (m_total)
        *m_total += total;
    staged.size = total;
    // Kept here means staged; Commit may still turn it into NotKept.
    answer.outcome = KeptFile::Outcome::Kept;
    answer.id = record.id;
    answer.sha256 = QString::fromLatin1(record.sha256.toHex());
    return staged;
}

// Returns one answer per staged entry, in the same order. Each step runs over the whole batch
// before the next begins. A failure at any step removes that item, marks it NotKept and takes its
// size back off m_total.
std::vector<KeptFile> QuarantineStore::Commit(std::vector<Staged> staged)
{
    const UniqueFd store = openStore(false);
    // Acts only on items still kept, so an item undone at one step is skipped by every later step
    // and never removed twice.
    const auto abandon = [&](Staged &item, const QString &why, int error) {
        if (!item.answer.Kept())
            return;
        RemoveItem(store.get(), item.answer.id.toLatin1());
        if (m_total)
            *m_total -= item.size;
        item.answer.outcome = KeptFile::Outcome::NotKept;
        item.answer.id.clear();
        item.answer.sha256.clear();
        item.answer.error = why + ErrnoText(error);
    };
    const QString notWritten = QStringLiteral("cannot write to the quarantine: ");
    const QString recordNotWritten = QStringLiteral("cannot write the item's record: ");

    // Every staged file is first sent to the disk, all are waited for, and
    // only then synced: the first sync commits the filesystem's journal for
    // all of them and the others find their part done, where syncing each
    // file in turn would cost a commit a file.
    struct Files
    {
        UniqueFd item, data, record;
    };
    // Indexed like staged; entries for items that are not kept stay empty.
    std::vector<Files> files(staged.size());
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (!staged[i].answer.Kept())
            continue;
        Files &item = files[i];
        item.item = openItem(store.get(), staged[i].answer.id);
        constexpr int flags = O_RDONLY | O_NOFOLLOW | O_CLOEXEC;
        if (item.item.valid()) {
            item.data = UniqueFd(::openat(item.item.get(), DataName, flags));
            item.record = UniqueFd(::openat(item.item.get(), RecordTempName, flags));
        }
        if (!item.data.valid() || !item.record.valid()) {
            abandon(staged[i], notWritten, errno);
            continue;
        }
        ::sync_file_range(item.data.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
        ::sync_file_range(item.record.get(), 0, 0, SYNC_FILE_RANGE_WRITE);
    }
    // The sizes of files that grew are written when their blocks are: the
    // commit waits until every block is written.
    constexpr unsigned WaitForAll =
        SYNC_FILE_RANGE_WAIT_BEFORE | SYNC_FILE_RANGE_WRITE | SYNC_FILE_RANGE_WAIT_AFTER;
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (staged[i].answer.Kept()) {
            ::sync_file_range(files[i].data.get(), 0, 0, WaitForAll);
            ::sync_file_range(files[i].record.get(), 0, 0, WaitForAll);
        }
    }
    // fdatasync makes the bytes and sizes durable, and its error decides failure; the
    // sync_file_range calls above only start and wait for the writes.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        if (staged[i].answer.Kept() &&
            (::fdatasync(files[i].data.get()) != 0 || ::fdatasync(files[i].record.get()) != 0))
            abandon(staged[i], notWritten, errno);
    }
    // Only then does a record take its name; the names reach the disk before
    // any file they keep is deleted.
    for (std::size_t i = 0; i < staged.size(); ++i) {
        const int item = files[i].item.get();
        // The rename comes only after both files are durable, so a record named record.json always
        // has its bytes on disk.
        if (staged[i].answer.Kept() && ::renameat(item, RecordTempName, item, RecordName) != 0)
            abandon(staged[i], recordNotWritten, errno);
    }
    for (std::size_t i = 0; i < staged.size(); ++i) {
        // Syncing each item folder makes its rename durable.
        if (staged[i].answer.Kept() && ::fsync(files[i].item.get()) != 0)
            abandon(staged[i], recordNotWritten, errno);
    }
    const bool any = std::any_of(staged.cbegin(), staged.cend(),
                                 [](const Staged &item) { return item.answer.Kept(); });
    // The store folder is synced so the item folders themselves are on disk; if that fails, every
    // item still kept in the batch is undone.
    if (any && ::fsync(store.get()) != 0) {
        const int error = errno;
        for (Staged &item : staged)
            abandon(item, recordNotWritten, error);
    }

    std::vector<KeptFile> answers;
    answers.reserve(staged.size());
    for (Staged &item : staged)
        answers.push_back(std::move(item.answer));
    return answers;
}

// Reads only a finished record (record.json) of capped size. It must parse as a JSON object,
// convert to a record and name this same id, so a record placed in another item's folder is
// refused.
std::optional<QuarantineRecord> QuarantineStore::Load(const QString &id, QString *error) const
{
    const auto fail = [error](const QString &why) -> std::optional<QuarantineRecord> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    const UniqueFd store = openStore(false);
    const UniqueFd item = store.valid() ? openItem(store.get(), id) : UniqueFd();
    if (!item.valid())
        return fail(QStringLiteral("no item %1 in the quarantine").arg(id));
    const auto bytes = ReadSmallFile(item.get(), RecordName);
    if (!bytes)
        return fail(QStringLiteral("item %1 has no readable record").arg(id));
    QJsonParseError parseError{};
    const QJsonDocument document = QJsonDocument::fromJson(*bytes, &parseError);
    if (!document.isObject())
        return fail(QStringLiteral("item %1: the record is not JSON: %2")
                        .arg(id, parseError.errorString()));
    QString why;
    auto record = QuarantineRecordFromJson(document.object(), &why);
    if (!record)
        return fail(QStringLiteral("item %1: %2").arg(id, why));
    if (record->id != id)
        return fail(QStringLiteral("item %1: the record names another item").arg(id));
    return record;
}

std::vector<QuarantineRecord> QuarantineStore::List(QStringList *problems) const
{
    std::vector<QuarantineRecord> items;
    UniqueFd store = openStore(false);
    if (!store.valid())
        return items;
    // fdopendir takes ownership of the duplicate, so closedir leaves store open for the openat
    // calls below.
    DIR *dir = ::fdopendir(::dup(store.get()));
    if (!dir)
        return items;
    QStringList ids;
    // Names are collected first, and the directory is closed before any item is read.
    while (const dirent *entry = ::readdir(dir)) {
        const QString name = QString::fromLatin1(entry->d_name);
        if (IsQuarantineId(name))
            ids.append(name);
    }
    ::closedir(dir);
    for (const QString &id : std::as_const(ids)) {
        UniqueFd item = openItem(store.get(), id);
        // An item whose record is not yet renamed into place is unfinished.
        if (!item.valid() || ::faccessat(item.get(), RecordName, F_OK, AT_SYMLINK_NOFOLLOW) != 0)
            continue;
        QString why;
        // Records that cannot be loaded are left out of the list and reported through problems
        // when the caller passes it.
        if (auto record = Load(id, &why))
            items.push_back(std::move(*record));
        else if (problems)
            problems->append(why);
    }
    // Oldest first, with ties broken by id; makeRoom deletes in this order.
    std::sort(items.begin(), items.end(), [](const auto &a, const auto &b) {
        return a.kept != b.kept ? a.kept < b.kept : a.id < b.id;
    });
    return items;
}

// Hashes the stored data file again in full and compares both size and digest with the record; a
// missing, non-regular or unreadable file fails too.
bool QuarantineStore::CheckBytes(const QuarantineRecord &record, QString *error) const
{
    const UniqueFd store = openStore(false);
    const UniqueFd item = store.valid() ? openItem(store.get(), record.id) : UniqueFd();
    const UniqueFd data(item.valid() ? ::openat(item.get(), DataName,
                                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)
                                     : -1);
    struct stat st
    {
    };
    const auto hashed = data.valid() && ::fstat(data.get(), &st) == 0 && S_ISREG(st.st_mode)
                            ? Sha256Of(data.get())
                            : std::nullopt;
    if (!hashed) {
        if (error)
            *error = QStringLiteral("item %1: its bytes cannot be read").arg(record.id);
        return false;
    }
    if (hashed->second != record.size || hashed->first != record.sha256) {
        if (error)
            *error = QStringLiteral("item %1: its bytes no longer match the record's SHA-256")
                         .arg(record.id);
        return false;
    }
    return true;
}

bool QuarantineStore::WriteBack(const QuarantineRecord &record, int dir, const QByteArray &name,
                                AttributeBackend *attributes, QString *error)
{
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
    // The name must be a single path component: an empty name, '.', '..', or one with a slash or a
    // NUL is refused.
    if (name.isEmpty() || name == "." || name == ".." || name.contains('/') || name.contains('\0'))
        return fail(QStringLiteral("not a file name"));
    const UniqueFd store = openStore(false);
    const UniqueFd item = store.valid() ? openItem(store.get(), record.id) : UniqueFd();
    const UniqueFd data(item.valid() ? ::openat(item.get(), DataName,
                                                O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)
                                     : -1);
    if (!data.valid())
        return fail(QStringLiteral("item %1: its bytes cannot be read").arg(record.id));

    // O_EXCL: an entry of that name, a link included, is never replaced or
    // followed.
    const UniqueFd out(
        ::openat(dir, name.constData(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (!out.valid()) {
        // EEXIST gets the fixed "already exists" ending that RestoreQuarantined checks for, so
        // that it asks for a folder instead.
        if (errno == EEXIST)
            return fail(QStringLiteral("%1 already exists").arg(QFile::decodeName(name)));
        return fail(
            QStringLiteral("cannot create %1: %2").arg(QFile::decodeName(name), ErrnoText(errno)));
    }
    // From here on, any failure removes the created file, so no partial copy stays under the name.
    const auto abandon = [&](const QString &why) {
        const int errnoValue = errno;
        ::unlinkat(dir, name.constData(), 0);
        return fail(why + ErrnoText(errnoValue));
    };
    char buffer[64 * 1024];
    for (;;) {
        const ssize_t n = ReadSome(data.get(), buffer, sizeof buffer);
        if (n < 0)
            return abandon(QStringLiteral("cannot read the kept bytes: "));
        if (n == 0)
            break;
        if (!WriteAll(out.get(), buffer, n))
            return abandon(QStringLiteral("cannot write the file: "));
    }
    // The file is synced, rewound and hashed again from disk; the copy must match the record's
    // size and SHA-256 before the item is dropped.
    if (::fsync(out.get()) != 0 || ::lseek(out.get(), 0, SEEK_SET) != 0)
        return abandon(QStringLiteral("cannot write the file: "));
    const auto written = Sha256Of(out.get());
    if (!written || written->second != record.size || written->first != record.sha256) {
        errno = EIO;
        return abandon(QStringLiteral("the written file does not match the record's SHA-256: "));
    }
    const std::int64_t ms = record.modified.toMSecsSinceEpoch();
    // The access time is left as it is (UTIME_OMIT). The record's modification time is split into
    // seconds and nanoseconds: 12345 ms gives 12 s and 345000000 ns.
    const timespec times[2] = {
        {0, UTIME_OMIT}, {static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000}};
    if (::futimens(out.get(), times) != 0)
        return abandon(QStringLiteral("cannot set the modification time: "));
    struct stat st
    {
    };
    // DOS attributes are set only when a backend is given and the record has attributes that are
    // not zero.
    if (attributes && record.attributes && *record.attributes != 0 &&
        ::fstat(out.get(), &st) == 0 &&
        !attributes->Set(out.get(), st, QFile::decodeName(name), *record.attributes))
        return abandon(QStringLiteral("cannot set the DOS attributes: "));
    // The file is whole: the item may go.
    QString dropError;
    // The restored file stays in place even when the drop fails; the answer is then false although
    // the file is already written.
    if (!Drop(record.id, &dropError))
        return fail(QStringLiteral("restored, but the item stays in the quarantine: ") + dropError);
    return true;
}

// Removes the item's known files and its folder, then checks that the folder is gone; anything
// left behind keeps it and is reported as an error.
bool QuarantineStore::Drop(const QString &id, QString *error)
{
    const UniqueFd store = openStore(false);
    const UniqueFd item = store.valid() ? openItem(store.get(), id) : UniqueFd();
    if (!item.valid()) {
        if (error)
            *error = QStringLiteral("no item %1 in the quarantine").arg(id);
        return false;
    }
    RemoveItem(store.get(), id.toLatin1());
    if (::faccessat(store.get(), id.toLatin1().constData(), F_OK, AT_SYMLINK_NOFOLLOW) == 0) {
        if (error)
            *error = QStringLiteral("item %1 cannot be removed: %2").arg(id, ErrnoText(errno));
        return false;
    }
    return true;
}

// Returns how many items kept before cutoff were removed; items whose drop fails are not counted.
int QuarantineStore::DropKeptBefore(const QDateTime &cutoff)
{
    int dropped = 0;
    for (const auto &item : List()) {
        if (item.kept < cutoff && Drop(item.id))
            ++dropped;
    }
    return dropped;
}

} // namespace host::linuxfs
