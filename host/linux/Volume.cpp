/*
 * Finds the UUID and label of the filesystem on a block device, for a kept file's record.
 * ProbeVolume requires an absolute path to a block device, asks libblkid to read the superblock's
 * UUID and LABEL, and fills each value the probe leaves empty from the udev links in
 * /dev/disk/by-uuid or /dev/disk/by-label. A link counts only when its target has the same device
 * number. A value that no step finds stays empty.
 */
#include "Volume.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <blkid/blkid.h>
#include <sys/stat.h>

namespace host::linuxfs {

namespace {

QString ProbedValue(blkid_probe probe, const char *name)
{
    const char *value = nullptr;
    if (blkid_probe_lookup_value(probe, name, &value, nullptr) != 0 || !value)
        return QString();
    return QString::fromUtf8(value);
}

// udev escapes a blank and other unsafe bytes of a label as "\xHH".
QString UnescapeUdevName(const QString &name)
{
    QByteArray bytes = QFile::encodeName(name);
    QByteArray out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // For example "MY\x20STICK" becomes "MY STICK"; a backslash not followed by x and two hex
        // digits is copied as it is.
        if (bytes[i] == '\\' && i + 3 < bytes.size() && bytes[i + 1] == 'x') {
            bool ok = false;
            const int value = bytes.mid(i + 2, 2).toInt(&ok, 16);
            if (ok) {
                out.append(static_cast<char>(value));
                i += 3;
                continue;
            }
        }
        out.append(bytes[i]);
    }
    return QString::fromUtf8(out);
}

// The name of the link in `folder` that leads to the device `rdev`.
QString LinkTo(const QString &folder, dev_t rdev)
{
    const QDir dir(folder);
    for (const QString &name : dir.entryList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        struct stat st
        {
        };
        // stat follows the link, so the device number compared is that of the block device it
        // points to.
        if (::stat(QFile::encodeName(dir.filePath(name)).constData(), &st) == 0 &&
            S_ISBLK(st.st_mode) && st.st_rdev == rdev)
            return UnescapeUdevName(name);
    }
    return QString();
}

} // namespace

VolumeIdentity ProbeVolume(const QString &source)
{
    VolumeIdentity identity;
    const QByteArray path = QFile::encodeName(source);
    struct stat st
    {
    };
    // A source that is not a block device, such as a folder given on the command line, yields an
    // empty identity.
    if (!source.startsWith(u'/') || ::stat(path.constData(), &st) != 0 || !S_ISBLK(st.st_mode))
        return identity;
    if (blkid_probe probe = blkid_new_probe_from_filename(path.constData())) {
        blkid_probe_enable_superblocks(probe, 1);
        blkid_probe_set_superblocks_flags(probe, BLKID_SUBLKS_UUID | BLKID_SUBLKS_LABEL);
        if (blkid_do_safeprobe(probe) == 0) {
            identity.uuid = ProbedValue(probe, "UUID");
            identity.label = ProbedValue(probe, "LABEL");
        }
        blkid_free_probe(probe);
    }
    if (identity.uuid.isEmpty())
        identity.uuid = LinkTo(QStringLiteral("/dev/disk/by-uuid"), st.st_rdev);
    if (identity.label.isEmpty())
        identity.label = LinkTo(QStringLiteral("/dev/disk/by-label"), st.st_rdev);
    return identity;
}

} // namespace host::linuxfs
