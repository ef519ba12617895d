// The volume behind a mount source: its UUID and label, as libblkid probes
// them, or (where the device cannot be read by this user) as udev names the
// device under /dev/disk/by-uuid and /dev/disk/by-label.
#pragma once

#include <QString>

namespace host::linuxfs {

struct VolumeIdentity
{
    QString uuid;
    QString label;
};

// Empty fields for a source that is not a block device or has neither.
VolumeIdentity ProbeVolume(const QString &source);

} // namespace host::linuxfs
