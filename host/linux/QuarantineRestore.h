// Putting a kept file back.
//
// Without a folder given, the file goes back to its own path when its drive
// is mounted: the volume with the same UUID, or for a volume without one the
// same mount source with the same folder of it mounted, or for a folder given
// to a program as a drive root, that folder. The path is resolved beneath the
// drive's root without following links and the name must be free; otherwise
// the caller is told that a folder is needed. With a folder given, the file
// is written there under its own name. A record whose path leaves its root
// or whose bytes no longer match their hash is refused.
#pragma once

#include "host/linux/MountTable.h"
#include "host/linux/QuarantineStore.h"

#include <optional>

namespace host::linuxfs {

using RestoreResult = host::RestoreResult;

RestoreResult RestoreQuarantined(QuarantineStore &store, const QString &id,
                                 const std::optional<QString> &toDir,
                                 const std::vector<MountedDrive> &drives);

// The user's quarantine, restoring to the drives mounted at the time.
class StoreAccess final : public QuarantineAccess
{
public:
    explicit StoreAccess(QuarantineStore &store) : m_store(store) {}
    std::vector<QuarantineRecord> Items() override { return m_store.List(); }
    RestoreResult Restore(const QString &id, const std::optional<QString> &toDir) override;
    bool Drop(const QString &id, QString *error) override { return m_store.Drop(id, error); }

private:
    QuarantineStore &m_store;
};

} // namespace host::linuxfs
