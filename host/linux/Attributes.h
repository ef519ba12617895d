// Read-only, hidden, system and archive bits on Linux filesystems.
//
// vfat and exfat keep them in the directory entry (FAT_IOCTL_GET/SET_ATTRIBUTES;
// exfat answers these only from kernel 6.12 on, and before that its bits are
// unknown: they are there on the stick, hidden folders included, but cannot be
// read or changed), ntfs-3g in the `system.ntfs_attrib` extended attribute,
// ntfs3 in `system.dos_attrib`; elsewhere read-only is the absence of the
// owner's write bit and the other bits read as clear. Each backend gets an
// open descriptor of the entry (never of a link) and its lstat.
#pragma once

#include "host/Host.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <memory>
#include <optional>
#include <sys/stat.h>

namespace host::linuxfs {

inline constexpr std::uint32_t DosAttributeMask = 0x01 | 0x02 | 0x04 | 0x20;

class AttributeBackend
{
public:
    virtual ~AttributeBackend() = default;
    // The read-only, hidden, system and archive bits of the entry; empty
    // when they cannot be read.
    virtual std::optional<std::uint32_t> Get(int fd, const struct stat &st, const QString &key) = 0;
    // Sets those four bits to `attributes` (other bits the filesystem keeps
    // are left as they are).
    virtual AttrChange Set(int fd, const struct stat &st, const QString &key,
                           std::uint32_t attributes) = 0;
    // True when the lstat alone shows that Set would change nothing, so the
    // entry need not be opened; false when only the entry can tell.
    virtual bool Unchanged(const struct stat &st, std::uint32_t attributes) const
    {
        (void)st;
        (void)attributes;
        return false;
    }
};

// The FAT attribute ioctls, behind a seam so that the attribute logic can be
// tested without a vfat mount.
class FatIoctl
{
public:
    virtual ~FatIoctl() = default;
    // Empty when the call fails: on an open entry of a FAT volume it does
    // not, so a failure means the driver has no such call (ENOTTY).
    virtual std::optional<std::uint32_t> Get(int fd) = 0;
    virtual bool Set(int fd, std::uint32_t attributes) = 0;
};

// The extended-attribute calls, behind the same kind of seam.
class XattrIo
{
public:
    virtual ~XattrIo() = default;
    // The value's bytes; empty when it cannot be read.
    virtual std::optional<QByteArray> Get(int fd, const char *name) = 0;
    virtual bool Set(int fd, const char *name, const QByteArray &value) = 0;
};

std::unique_ptr<FatIoctl> MakeKernelFatIoctl();
std::unique_ptr<XattrIo> MakeKernelXattrIo();

std::unique_ptr<AttributeBackend> MakeModeBitsAttributes();
std::unique_ptr<AttributeBackend> MakeFatAttributes(std::unique_ptr<FatIoctl> io);
// `name` is "system.ntfs_attrib" (4 bytes) or "system.dos_attrib" (1 byte).
std::unique_ptr<AttributeBackend> MakeNtfsAttributes(std::unique_ptr<XattrIo> io, const char *name);

// The kernel-backed backend for a filesystem type of the mount table; one
// instance per kind for the life of the program.
AttributeBackend &AttributeBackendForFsType(const QString &fsType);

} // namespace host::linuxfs
