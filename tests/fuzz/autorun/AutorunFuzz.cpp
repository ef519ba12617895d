// The autorun.inf line reader on any bytes: the lines are the same however
// the file arrives in pieces, none holds a carriage return, none is longer
// than the cut, and there are never more than were asked for.
//
// The first two bytes choose the number of lines asked for (1 to 4), the
// line cut (1 to 64 bytes, or the reader's own) and the size of the pieces
// the file is read in; the rest is the file.
#include "host/linux/RootedDir.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void Check(bool condition)
{
    if (!condition)
        std::abort();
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

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size < 2)
        return 0;
    const int maxLines = 1 + (data[0] & 3);
    const qsizetype cut = (data[0] & 0x80) != 0 ? host::linuxfs::RootedFileHost::MaxLineBytes
                                                : 1 + ((data[0] >> 2) & 63);
    const qsizetype piece = 1 + data[1];
    data += 2;
    size -= 2;

    const QStringList whole = ReadInPieces(data, size, 1 << 20, maxLines, cut);
    Check(whole.size() <= maxLines);
    for (const QString &line : whole) {
        Check(!line.contains(u'\r'));
        Check(line.size() <= cut);
    }
    Check(ReadInPieces(data, size, piece, maxLines, cut) == whole);
    return 0;
}
