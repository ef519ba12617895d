/*
 * Reads and writes the read-only, hidden, system and archive bits in one of three ways: FAT
 * attribute ioctls, an NTFS extended attribute, or the owner's write bit.
 * AttributeBackendForFsType maps a mount-table type to one of four static backends, and callers
 * pass each one an open descriptor and its lstat. The FAT and NTFS backends read the current value
 * first and replace only the DosAttributeMask bits, so other bits survive a Set. They also skip
 * the write when nothing would change. The NTFS backend falls back to the mode bits when its
 * attribute cannot be read or decoded.
 */
#include "Attributes.h"

#include <QtEndian>

#include <cerrno>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/xattr.h>

namespace host::linuxfs {

namespace {

// This is the only bit the mode-bit backend can express; it reports every other bit as clear.
constexpr std::uint32_t ReadOnlyBit = 0x01;

class ModeBitsAttributes final : public AttributeBackend
{
public:
    std::optional<std::uint32_t> Get(int, const struct stat &st, const QString &) override
    {
        // Only the owner's write bit counts: 0444 reads as 0x01, 0644 as 0, and a 0464 file also
        // reads as 0x01.
        return (st.st_mode & S_IWUSR) ? 0u : ReadOnlyBit;
    }

    AttrChange Set(int fd, const struct stat &st, const QString &,
                   std::uint32_t attributes) override
    {
        if (Unchanged(st, attributes))
            return true;
        return ::fchmod(fd, wantedMode(st, attributes)) == 0;
    }

    bool Unchanged(const struct stat &st, std::uint32_t attributes) const override
    {
        // Only the low twelve bits are compared, so file-type bits in st_mode never make this
        // false; callers may then skip opening the entry.
        return wantedMode(st, attributes) == (st.st_mode & 07777);
    }

private:
    static mode_t wantedMode(const struct stat &st, std::uint32_t attributes)
    {
        const mode_t mode = st.st_mode & 07777;
        // Only S_IWUSR is toggled. Setting read-only on 0664 gives 0464, and clearing it on 0444
        // gives 0644.
        return (attributes & ReadOnlyBit) ? (mode & ~mode_t(S_IWUSR)) : (mode | S_IWUSR);
    }
};

// Unchanged is not overridden, so the base answers false and the entry must always be opened
// before Set.
class FatAttributes final : public AttributeBackend
{
public:
    explicit FatAttributes(std::unique_ptr<FatIoctl> io) : m_io(std::move(io)) {}

    std::optional<std::uint32_t> Get(int fd, const struct stat &, const QString &) override
    {
        const auto bits = m_io->Get(fd);
        if (!bits)
            return std::nullopt;
        // Bits outside the mask that the directory entry holds are not reported.
        return *bits & DosAttributeMask;
    }

    AttrChange Set(int fd, const struct stat &, const QString &, std::uint32_t attributes) override
    {
        // Bits that cannot be read cannot be changed either: the entry's
        // other bits would be lost.
        const auto current = m_io->Get(fd);
        if (!current)
            return fd < 0 ? AttrChange::Failed : AttrChange::Unknown;
        // Example: current 0x30 and attributes 0x03 give (0x30 & ~0x27) | 0x03 = 0x13, keeping the
        // 0x10 bit.
        const std::uint32_t wanted =
            (*current & ~DosAttributeMask) | (attributes & DosAttributeMask);
        if (wanted == *current)
            return true;
        return m_io->Set(fd, wanted);
    }

private:
    std::unique_ptr<FatIoctl> m_io;
};

class NtfsAttributes final : public AttributeBackend
{
public:
    // The name pointer is kept, not copied, so it must outlive the backend; the factory callers
    // below pass string literals.
    NtfsAttributes(std::unique_ptr<XattrIo> io, const char *name)
        : m_io(std::move(io)), m_name(name)
    {
    }

    std::optional<std::uint32_t> Get(int fd, const struct stat &st, const QString &key) override
    {
        const auto value = read(fd);
        if (!value) // not an NTFS volume after all (fuseblk also serves exFAT)
            return m_fallback->Get(fd, st, key);
        return *value & DosAttributeMask;
    }

    AttrChange Set(int fd, const struct stat &st, const QString &key,
                   std::uint32_t attributes) override
    {
        // The raw bytes are read here rather than through read() because their size decides the
        // width written back.
        const auto raw = m_io->Get(fd, m_name);
        const auto current = raw ? decode(*raw) : std::nullopt;
        if (!current)
            return m_fallback->Set(fd, st, key, attributes);
        std::uint32_t wanted = (*current & ~DosAttributeMask) | (attributes & DosAttributeMask);
        if (wanted == *current)
            return true;
        // decode accepts only 1 or 4 bytes, so the value is rewritten in that same width. The
        // one-byte form holds the low eight bits, which contain the whole mask.
        QByteArray encoded(raw->size(), '\0');
        if (raw->size() == 1) {
            encoded[0] = static_cast<char>(wanted & 0xFF);
        } else {
            qToLittleEndian<quint32>(wanted, encoded.data());
        }
        return m_io->Set(fd, m_name, encoded);
    }

private:
    static std::optional<std::uint32_t> decode(const QByteArray &raw)
    {
        // Any other size counts as unreadable and sends Get and Set to the mode-bit fallback.
        if (raw.size() == 1)
            return static_cast<std::uint8_t>(raw[0]);
        if (raw.size() == 4)
            return qFromLittleEndian<quint32>(raw.constData());
        return std::nullopt;
    }

    std::optional<std::uint32_t> read(int fd)
    {
        const auto raw = m_io->Get(fd, m_name);
        if (!raw)
            return std::nullopt;
        return decode(*raw);
    }

    std::unique_ptr<XattrIo> m_io;
    const char *m_name;
    std::unique_ptr<AttributeBackend> m_fallback = std::make_unique<ModeBitsAttributes>();
};

class KernelFatIoctl final : public FatIoctl
{
public:
    std::optional<std::uint32_t> Get(int fd) override
    {
        __u32 bits = 0;
        // A nonzero return, whatever errno says, becomes an empty result.
        if (::ioctl(fd, FAT_IOCTL_GET_ATTRIBUTES, &bits) != 0)
            return std::nullopt;
        return bits;
    }

    bool Set(int fd, std::uint32_t attributes) override
    {
        __u32 bits = attributes;
        return ::ioctl(fd, FAT_IOCTL_SET_ATTRIBUTES, &bits) == 0;
    }
};

class KernelXattrIo final : public XattrIo
{
public:
    std::optional<QByteArray> Get(int fd, const char *name) override
    {
        char buffer[16];
        // A value longer than 16 bytes makes the call fail with ERANGE, so it reads as unreadable.
        const ssize_t size = ::fgetxattr(fd, name, buffer, sizeof buffer);
        if (size < 0)
            return std::nullopt;
        return QByteArray(buffer, static_cast<qsizetype>(size));
    }

    bool Set(int fd, const char *name, const QByteArray &value) override
    {
        return ::fsetxattr(fd, name, value.constData(), static_cast<size_t>(value.size()), 0) == 0;
    }
};

} // namespace

std::unique_ptr<FatIoctl> MakeKernelFatIoctl()
{
    return std::make_unique<KernelFatIoctl>();
}
std::unique_ptr<XattrIo> MakeKernelXattrIo()
{
    return std::make_unique<KernelXattrIo>();
}

std::unique_ptr<AttributeBackend> MakeModeBitsAttributes()
{
    return std::make_unique<ModeBitsAttributes>();
}

std::unique_ptr<AttributeBackend> MakeFatAttributes(std::unique_ptr<FatIoctl> io)
{
    return std::make_unique<FatAttributes>(std::move(io));
}

std::unique_ptr<AttributeBackend> MakeNtfsAttributes(std::unique_ptr<XattrIo> io, const char *name)
{
    return std::make_unique<NtfsAttributes>(std::move(io), name);
}

// The statics are built on the first call and shared by all callers. exfat uses the FAT ioctls,
// and every FUSE-served NTFS type uses the ntfs-3g attribute name.
AttributeBackend &AttributeBackendForFsType(const QString &fsType)
{
    static const auto fat = MakeFatAttributes(MakeKernelFatIoctl());
    static const auto ntfs3g = MakeNtfsAttributes(MakeKernelXattrIo(), "system.ntfs_attrib");
    static const auto ntfs3 = MakeNtfsAttributes(MakeKernelXattrIo(), "system.dos_attrib");
    static const auto modeBits = MakeModeBitsAttributes();
    if (fsType == QLatin1String("vfat") || fsType == QLatin1String("msdos") ||
        fsType == QLatin1String("exfat"))
        return *fat;
    if (fsType == QLatin1String("fuseblk") || fsType == QLatin1String("ntfs") ||
        fsType == QLatin1String("fuse.ntfs-3g"))
        return *ntfs3g;
    if (fsType == QLatin1String("ntfs3"))
        return *ntfs3;
    return *modeBits;
}

} // namespace host::linuxfs
