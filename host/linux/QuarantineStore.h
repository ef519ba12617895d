// The quarantine on disk: $XDG_STATE_HOME/stickguard/quarantine/ (default
// ~/.local/state/stickguard/quarantine/), mode 0700, one folder per item
// holding the file's bytes ("data", mode 0400) and its record
// ("record.json"). The record is written under a temporary name, synced and
// renamed into place only after the bytes are on disk, so an item with a
// record always has its bytes; a folder without one is an unfinished item
// and is never listed.
#pragma once

#include "host/Quarantine.h"
#include "host/linux/Attributes.h"
#include "host/linux/UniqueFd.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace host::linuxfs {

struct QuarantineSettings
{
    QString dir; // the store's folder
    bool enabled = true;
    std::int64_t maxFileBytes = std::int64_t{64} << 20;
    std::int64_t maxTotalBytes = std::int64_t{1} << 30;
};

// $XDG_STATE_HOME/stickguard/quarantine, or ~/.local/state/... without it.
QString DefaultQuarantineDir();

// The defaults, changed by the user's settings file
// $XDG_CONFIG_HOME/stickguard/stickguard.conf ([quarantine] enabled=false,
// max-file-mib=N, max-total-mib=N).
QuarantineSettings LoadQuarantineSettings();

// The store the programs keep deleted files in, with the user's settings;
// null when keeping is turned off (`wanted` false for --no-quarantine, or
// the setting).
std::shared_ptr<class QuarantineStore> OpenQuarantine(bool wanted);

// SHA-256 and length of what `fd` holds from where it stands; empty on a
// read error, or when `each`, given every chunk read, answers false.
std::optional<std::pair<QByteArray, std::int64_t>>
Sha256Of(int fd, const std::function<bool(QByteArrayView chunk)> &each = {});

// What identifies the file `st` describes, for KeptFile.
void Identify(KeptFile &kept, const struct stat &st);
// Whether `st` describes the file `kept` identifies.
bool SameFile(const KeptFile &kept, const struct stat &st);

// Whether `id` can name an item: letters, digits and "-" only, so that an id
// given on a command line never names another folder.
bool IsQuarantineId(const QString &id);

class QuarantineStore
{
public:
    explicit QuarantineStore(QuarantineSettings settings);

    const QuarantineSettings &Settings() const { return m_settings; }

    // Copies the open regular file `fd` (whose fstat is `st`) into a new
    // item with `record`, which the store completes with the id, size, hash,
    // modification time and the time kept. Makes room by dropping the oldest
    // items. The answer tells whether it was kept and why not.
    KeptFile Keep(int fd, const struct stat &st, QuarantineRecord record);

    // Keep in two steps, for several files at once: Stage writes the bytes
    // and the record under its temporary name; Commit puts every staged
    // item's bytes and record on disk (about one commit of the filesystem's
    // journal for all of them), then gives the records their names and puts
    // the names on disk. Until Commit returns, a staged item is not kept.
    struct Staged
    {
        KeptFile answer; // Kept once staged; NotKept with the reason otherwise
        std::int64_t size = 0;
    };
    Staged Stage(int fd, const struct stat &st, QuarantineRecord record);
    std::vector<KeptFile> Commit(std::vector<Staged> staged);

    // The items, oldest first. Records that cannot be read are left out and
    // told in `problems`.
    std::vector<QuarantineRecord> List(QStringList *problems = nullptr) const;
    std::optional<QuarantineRecord> Load(const QString &id, QString *error) const;

    // Checks that the item's bytes still have the record's size and hash.
    bool CheckBytes(const QuarantineRecord &record, QString *error) const;

    // Writes the item's bytes as a new file `name` in the folder `dir`
    // (never replacing an entry, never through a link), with its
    // modification time and, through `attributes` where given, its DOS
    // attributes; checks the written file's hash, and only then drops the
    // item. A file that could not be written whole is removed again.
    bool WriteBack(const QuarantineRecord &record, int dir, const QByteArray &name,
                   AttributeBackend *attributes, QString *error);

    bool Drop(const QString &id, QString *error = nullptr);
    // Drops the items kept before `cutoff`; returns how many.
    int DropKeptBefore(const QDateTime &cutoff);

private:
    UniqueFd openStore(bool create) const;
    // Links the new item's data to the bytes an item already holds; false
    // when no item holds them.
    bool linkBytes(int store, int item, const QByteArray &sha256, std::int64_t size);
    // Writes the record of a staged item beside its data; `abandon` removes
    // the item and says why.
    Staged finishStage(Staged &staged, int item, const QuarantineRecord &record,
                       const std::function<Staged(const QString &why)> &abandon);
    UniqueFd openItem(int store, const QString &id) const;
    bool makeRoom(int store, std::int64_t size);

    QuarantineSettings m_settings;
    // The bytes the store holds, as last counted and kept since; counted
    // again whenever the limit looks reached.
    std::optional<std::int64_t> m_total;
    // The store's folder was made (and made private) by this object.
    mutable bool m_made = false;
    // The item that holds each hash's bytes, of the items listed or kept.
    QHash<QByteArray, QString> m_bytes;
};

} // namespace host::linuxfs
