#include "MountTable.h"

namespace host::linuxfs {

MountTable::MountTable(MountTablePaths paths) : m_paths(std::move(paths)) {}

std::vector<MountedDrive> MountTable::Drives()
{
    return {};
}

} // namespace host::linuxfs
