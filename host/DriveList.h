// The drive list control: a snapshot of the host's drives that is re-read on
// refresh and read by position.
#pragma once

#include "host/Host.h"

namespace host {

class DriveList
{
public:
    explicit DriveList(Host &host) : m_host(host) {}

    void Refresh() { m_drives = m_host.GetLogicalDriveStringsA(); }
    int ListCount() const { return static_cast<int>(m_drives.size()); }
    QString List(int index) const { return m_drives.value(index); }
    const QStringList &Drives() const { return m_drives; }

private:
    Host &m_host;
    QStringList m_drives;
};

} // namespace host
