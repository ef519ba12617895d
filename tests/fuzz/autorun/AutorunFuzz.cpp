// The autorun.inf reader on any bytes, as the drive sweep uses it.
//
// The line reader: the lines are the same however the file arrives in
// pieces, none holds a carriage return, none is longer than the cut, and
// there are never more than were asked for.
//
// The target resolver: the second line (its entry's keyword cut off when it
// has one) is resolved as the sweep resolves the program it names, on a
// drive whose folder has links leading out of it and a secret file beside
// it. Each component of the target is one plain name without trailing
// blanks or dots, and whatever the target says, nothing outside the drive is
// found or read.
//
// The first two bytes choose the number of lines asked for (1 to 4), the
// line cut (1 to 64 bytes, or the reader's own) and the size of the pieces
// the file is read in; the rest is the file.
#include "host/linux/LinuxHost.h"
#include "host/linux/RootedDir.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

using host::linuxfs::RootedFileHost;

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

// A file outside the drive, of a length no file on the drive has.
constexpr qint64 SecretLength = 777;
const QByteArray SecretLine = "secret outside the drive";

struct Drive
{
    QTemporaryDir base;
    host::linuxfs::LinuxHost *host = nullptr;
    QString root;
};

Drive *drive = nullptr;

void Write(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    Check(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

void Link(const char *target, const QString &path)
{
    Check(::symlink(target, QFile::encodeName(path).constData()) == 0);
}

// base/outside/secret.exe, and the drive base/drive with setup.exe,
// Sub/run.exe, an empty folder, and links to its parent, to the outside
// folder and to the secret file.
void BuildDrive()
{
    drive = new Drive;
    Check(drive->base.isValid());
    const QDir base(drive->base.path());
    Check(base.mkpath(QStringLiteral("outside")) && base.mkpath(QStringLiteral("drive/Sub")) &&
          base.mkpath(QStringLiteral("drive/Docs")));
    QByteArray secret = SecretLine + "\r\n" + SecretLine + "\r\n";
    secret.append(SecretLength - secret.size(), 's');
    Write(base.filePath(QStringLiteral("outside/secret.exe")), secret);
    Write(base.filePath(QStringLiteral("drive/setup.exe")), "MZ program");
    Write(base.filePath(QStringLiteral("drive/Sub/run.exe")), "MZ program 2");
    Link("..", base.filePath(QStringLiteral("drive/up")));
    Link("../outside", base.filePath(QStringLiteral("drive/out")));
    Link("../outside/secret.exe", base.filePath(QStringLiteral("drive/sec.exe")));

    host::linuxfs::LinuxHostOptions options;
    options.extraRoots.push_back({base.filePath(QStringLiteral("drive")), host::DRIVE_REMOVABLE});
    options.includeMountedVolumes = false;
    options.headless = true;
    drive->host = new host::linuxfs::LinuxHost(options);
    const QStringList roots = drive->host->GetLogicalDriveStringsA();
    Check(roots.size() == 1);
    drive->root = roots[0];
}

QStringList ReadInPieces(const std::uint8_t *data, std::size_t size, qsizetype piece, int maxLines,
                         qsizetype cut)
{
    std::size_t offset = 0;
    return host::linuxfs::SplitTextLines(
        [&](char *buffer, qsizetype room) -> qsizetype {
            const std::size_t n = std::min(
                {static_cast<std::size_t>(room), static_cast<std::size_t>(piece), size - offset});
            std::memcpy(buffer, data + offset, n);
            offset += n;
            return static_cast<qsizetype>(n);
        },
        maxLines, cut);
}

void CheckLineReader(const std::uint8_t *data, std::size_t size, int maxLines, qsizetype cut,
                     qsizetype piece)
{
    const QStringList whole = ReadInPieces(data, size, 1 << 20, maxLines, cut);
    Check(whole.size() <= maxLines);
    for (const QString &line : whole) {
        Check(!line.contains(u'\r'));
        Check(line.size() <= cut);
    }
    Check(ReadInPieces(data, size, piece, maxLines, cut) == whole);
}

void CheckResolver(const std::uint8_t *data, std::size_t size)
{
    const QStringList lines = ReadInPieces(data, size, 1 << 20, 2, RootedFileHost::MaxLineBytes);
    QString target = lines.isEmpty() ? QString() : lines.last();
    for (const QLatin1String keyword : {QLatin1String("shellexecute"), QLatin1String("open")}) {
        if (target.startsWith(keyword)) {
            target = target.mid(keyword.size() + 1);
            break;
        }
    }

    using Source = host::DrivePath::Source;
    for (const QString &part : host::linuxfs::NormaliseBelowRoot(target, Source::File)) {
        Check(!part.isEmpty() && part != u"." && part != u"..");
        Check(!part.contains(u'/') && !part.contains(u'\\'));
        Check(!part.endsWith(u' ') && !part.endsWith(u'.'));
    }

    const host::DrivePath path(drive->root, target, Source::File);
    host::Host &host = *drive->host;
    host.PathFileExistsA(path);
    host.GetAttr(path);
    Check(host.FileLen(path).value_or(0) != SecretLength);
    if (const auto read = host.ReadLines(path, 1); read && !read->isEmpty())
        Check(read->first() != QLatin1String(SecretLine));
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    BuildDrive();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int maxLines = 1 + (data[0] & 3);
    const qsizetype cut =
        (data[0] & 0x80) != 0 ? RootedFileHost::MaxLineBytes : 1 + ((data[0] >> 2) & 63);
    const qsizetype piece = 1 + data[1];
    CheckLineReader(data + 2, size - 2, maxLines, cut, piece);
    CheckResolver(data + 2, size - 2);
    return 0;
}
