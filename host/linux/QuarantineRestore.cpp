/*
 * Puts a quarantined item back, either into a folder the caller names or at its own path on the
 * drive it came from. RestoreQuarantined loads the record and refuses it when its path components
 * fail the safety check or its bytes no longer match their hash. With a folder given, it opens
 * that folder and writes the file there under the last path component. Otherwise it finds the
 * original drive among the mounted drives and resolves the parent folder beneath that drive's
 * root, then writes the file there. Problems a chosen folder could get round come back as
 * NeedsFolder, and the rest come back as Failed.
 */
#include "QuarantineRestore.h"

#include "host/linux/LinuxHost.h"
#include "host/linux/RootedDir.h"
#include "host/linux/Volume.h"

#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>

namespace host::linuxfs {

namespace {

using Outcome = RestoreResult::Outcome;

// Builds a result whose path is empty except for a Restored answer, which carries the path of the
// written file.
RestoreResult Answer(Outcome outcome, const QString &error, const QString &path = QString())
{
    return RestoreResult{outcome, path, error};
}

// The filesystems whose DOS attributes are put back.
AttributeBackend *DosAttributesFor(const QString &fsType)
{
    // Only FAT and NTFS types, their FUSE mounts included, get a backend; any other type gives
    // null, and WriteBack then sets no attributes.
    static const QStringList kinds = {
        QStringLiteral("vfat"), QStringLiteral("msdos"), QStringLiteral("fuseblk"),
        QStringLiteral("ntfs"), QStringLiteral("ntfs3"), QStringLiteral("fuse.ntfs-3g"),
    };
    return kinds.contains(fsType) ? &AttributeBackendForFsType(fsType) : nullptr;
}

// The drive the record came from, as it is mounted now.
std::optional<RootInfo> OriginalDrive(const QuarantineRecord &record,
                                      const std::vector<MountedDrive> &drives)
{
    // A drive matches by UUID, probed from each drive's source, when the record has one. Otherwise
    // it must have the same source and the same folder of it mounted, so another folder of the
    // same device mounted elsewhere does not match.
    for (const MountedDrive &drive : drives) {
        bool same = false;
        if (!record.volumeUuid.isEmpty())
            same = ProbeVolume(drive.source).uuid == record.volumeUuid;
        else if (!record.source.isEmpty())
            same = drive.source == record.source && drive.fsRoot == record.fsRoot;
        if (same) {
            auto root = std::make_shared<DriveRoot>(
                RootSource{drive.root, drive.localDir, drive.mountId, false});
            // A matching drive whose root cannot be pinned is passed over, and the search goes on
            // to the next drive.
            if (root->Probe().pin)
                return RootInfo{drive.root,      drive.localDir, drive.fsType,
                                std::move(root), drive.source,   drive.fsRoot};
        }
    }
    // A folder given to a program as a drive root: it must still be safe
    // from other users, as when it was swept.
    if (record.source.isEmpty() && record.volumeUuid.isEmpty() && record.root.startsWith(u'/')) {
        const QByteArray localDir = QFile::encodeName(record.root);
        auto root = std::make_shared<DriveRoot>(RootSource{record.root, localDir, {}, true});
        // The filesystem type is read from the pinned folder itself, since no mount table entry
        // describes it; source and fsRoot stay empty.
        if (const auto pin = root->Probe().pin) {
            const QString fsType = FsTypeOfDir(pin->fd.get());
            return RootInfo{record.root, localDir, fsType, std::move(root), {}, {}};
        }
    }
    return std::nullopt;
}

QString Joined(const QString &dir, const QByteArray &name)
{
    // Adds a slash only when dir lacks one: "/media/x/" and "/media/x" both give "/media/x/a.txt"
    // for the name "a.txt".
    const QString separator = dir.endsWith(u'/') ? QString() : QStringLiteral("/");
    return dir + separator + QFile::decodeName(name);
}

} // namespace

RestoreResult RestoreQuarantined(QuarantineStore &store, const QString &id,
                                 const std::optional<QString> &toDir,
                                 const std::vector<MountedDrive> &drives)
{
    QString error;
    const auto record = store.Load(id, &error);
    if (!record)
        return Answer(Outcome::Refused, error);
    // A raw path that the check finds leaving its root gives no components and is refused before
    // any bytes are read.
    const auto components = SafePathComponents(record->rawPath);
    if (!components)
        return Answer(Outcome::Refused,
                      QStringLiteral("item %1: its path leaves its drive root").arg(id));
    // The kept bytes are hashed against the record before anything is written, so a damaged item
    // is refused rather than restored.
    if (!store.CheckBytes(*record, &error))
        return Answer(Outcome::Refused, error);

    if (toDir) {
        // The named folder is opened once and written through its descriptor, so the file is
        // created in the folder that was opened.
        const UniqueFd dir(
            ::open(QFile::encodeName(*toDir).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!dir.valid())
            return Answer(Outcome::Failed,
                          QStringLiteral("cannot open the folder %1: %2")
                              .arg(*toDir, QString::fromLocal8Bit(std::strerror(errno))));
        const QByteArray &name = components->back();
        if (!store.WriteBack(*record, dir.get(), name, DosAttributesFor(FsTypeOfDir(dir.get())),
                             &error))
            return Answer(Outcome::Failed, error);
        return Answer(Outcome::Restored, QString(), Joined(*toDir, name));
    }

    const auto root = OriginalDrive(*record, drives);
    if (!root)
        return Answer(Outcome::NeedsFolder,
                      QStringLiteral("the drive %1 is not mounted").arg(record->root));
    const std::vector<QByteArray> parts(components->cbegin(), components->cend());
    const auto location = Resolve(*root, parts);
    if (!location)
        return Answer(
            Outcome::NeedsFolder,
            QStringLiteral("the folder of %1 is missing or a link").arg(record->shownPath));
    // A present entry, possibly only a case-insensitive match, is confirmed by a stat of the name
    // before the caller is asked for a folder.
    if (!location->absent) {
        // The name, or one that differs from it only in case, is taken.
        struct stat st
        {
        };
        MountIdentity mount;
        if (StatAt(location->parent.get(), location->name.constData(), st, mount))
            return Answer(Outcome::NeedsFolder,
                          QStringLiteral("%1 already exists").arg(record->shownPath));
    }
    const QString path = root->root + QFile::decodeName(record->rawPath);
    if (!store.WriteBack(*record, location->parent.get(), location->name,
                         DosAttributesFor(root->fsType), &error)) {
        // WriteBack creates with O_EXCL, so a name taken between the check above and the write
        // comes back as "already exists" and is also answered with NeedsFolder.
        const bool taken = error.endsWith(QStringLiteral("already exists"));
        return Answer(taken ? Outcome::NeedsFolder : Outcome::Failed, error);
    }
    return Answer(Outcome::Restored, QString(), path);
}

RestoreResult StoreAccess::Restore(const QString &id, const std::optional<QString> &toDir)
{
    // The mount table is read for each restore, so the record is matched against the drives
    // mounted now.
    MountTable mounts;
    return RestoreQuarantined(m_store, id, toDir, mounts.Drives());
}

} // namespace host::linuxfs
