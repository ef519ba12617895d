// The fake host with what the sweep tests need on top: a count of the file
// queries, Windows' refusal to delete a read-only file, deletions that fail
// for chosen paths, attributes that cannot be changed, listings that hide the entry kinds or break
// off, and controls that record what the sweep wrote.
#pragma once

#include "cleaner/WormSweep.h"
#include "tests/support/FakeHost.h"

#include <QSet>
#include <QStringList>

namespace cleaner_tests {

class SweepTestHost : public testing_support::FakeHost
{
public:
    int listings = 0;
    int attributeQueries = 0;
    int lengthQueries = 0;
    // Paths whose deletion fails, as a file in use would.
    QSet<QString> undeletable;
    // Paths whose attributes cannot be changed.
    QSet<QString> attributesLocked;
    // Paths whose attributes the filesystem keeps but cannot show or change
    // (exFAT on a kernel without the FAT attribute calls).
    QSet<QString> attributesUnknown;
    // Listings report every entry's kind as unknown.
    bool hideKinds = false;
    // Listings of this root break off after this many entries.
    QString brokenRoot;
    int brokenAfter = 0;

    std::optional<std::uint32_t> GetAttr(const host::DrivePath &path) override
    {
        ++attributeQueries;
        if (attributesUnknown.contains(path.Text()))
            return std::nullopt;
        return FakeHost::GetAttr(path);
    }

    std::optional<std::int64_t> FileLen(const host::DrivePath &path) override
    {
        ++lengthQueries;
        return FakeHost::FileLen(path);
    }

    host::AttrChange SetAttr(const host::DrivePath &path, std::uint32_t attributes) override
    {
        if (attributesLocked.contains(path.Text()))
            return false;
        if (attributesUnknown.contains(path.Text()))
            return host::AttrChange::Unknown;
        return FakeHost::SetAttr(path, attributes);
    }

    bool Kill(const host::DrivePath &path) override
    {
        if (undeletable.contains(path.Text()))
            return false;
        const auto bits = FakeHost::GetAttr(path);
        if (bits && (*bits & host::FILE_ATTRIBUTE_READONLY))
            return false;
        return FakeHost::Kill(path);
    }

    bool ListDirectory(const host::DrivePath &path,
                       const std::function<bool(const host::DirEntry &)> &visit) override
    {
        ++listings;
        int seen = 0;
        bool broke = false;
        // Every entry is counted and shown as set above; the sweep's filter
        // applies to what is passed on.
        const ListingKeep *keep = CurrentListingKeep();
        SetCurrentListingKeep(nullptr);
        const bool done = FakeHost::ListDirectory(path, [&](const host::DirEntry &entry) {
            if (path.Text() == brokenRoot && seen++ == brokenAfter) {
                broke = true;
                return false;
            }
            host::DirEntry shown = entry;
            if (hideKinds)
                shown.kind = host::DirEntry::Kind::Unknown;
            return visit(shown);
        });
        SetCurrentListingKeep(keep);
        return done && !broke;
    }

    // The names of a root's entries in listing order, "." and ".." left out.
    QStringList Names(const QString &root)
    {
        QStringList names;
        FakeHost::ListDirectory(root, [&](const host::DirEntry &entry) {
            if (entry.name != u"." && entry.name != u"..")
                names.append(entry.name);
            return true;
        });
        return names;
    }

    // A folder with the given bits and its 45056-byte companion.
    void AddWormPair(const QString &folder, std::uint32_t folderBits = 0x06)
    {
        MakeDir(folder);
        SetAttributes(folder, folderBits);
        WriteFile(folder + u".exe", cleaner::WormCopyLength);
    }
};

class RecordedControls : public cleaner::SweepControls
{
public:
    QList<bool> startEnabled;
    QStringList statuses;
    QStringList lines;
    // The lines that say how each drive went, kept apart from the others.
    QStringList driveLines;
    int max = 100;
    int value = 0;
    bool ending = false;

    void SetStartEnabled(bool enabled) override { startEnabled.append(enabled); }
    void SetStatus(const QString &caption) override { statuses.append(caption); }
    void AddListLine(const QString &line) override { lines.append(line); }
    void AddDriveLine(const QString &line) override { driveLines.append(line); }
    int ProgressMax() override { return max; }
    void SetProgressValue(int v) override { value = v; }
    bool Ending() override { return ending; }

    QString Status() const { return statuses.isEmpty() ? QString() : statuses.last(); }
};

} // namespace cleaner_tests
