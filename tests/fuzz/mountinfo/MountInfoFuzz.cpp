// The mount table reader on any mountinfo text: each line split and its
// fields decoded, then the whole table turned into drives over the fixture
// sysfs tree of a desktop (the drive tests' own).
#include "tests/host/linux/SysfsFixture.h"

#include "host/linux/DriveRoot.h"
#include "host/linux/MountTable.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

testing_support::SysfsFixture *fixture = nullptr;

void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void CheckField(std::string_view field)
{
    // An escape only ever shortens a field, and a field holds no blank.
    Check(host::linuxfs::DecodeMountField(field).size() <= field.size());
    Check(field.find(' ') == std::string_view::npos);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fixture = new testing_support::SysfsFixture;
    fixture->BuildDesktop();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char *>(data), size);
    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        host::linuxfs::MountInfoLine line;
        if (host::linuxfs::ParseMountInfoLine(text.substr(start, end - start), line)) {
            Check(!line.fsType.empty());
            for (const std::string_view field :
                 {line.device, line.root, line.mountPoint, line.fsType, line.source})
                CheckField(field);
        }
        start = end + 1;
    }

    fixture->SetMountInfo(
        QByteArray(reinterpret_cast<const char *>(data), static_cast<qsizetype>(size)));
    host::linuxfs::MountTable table(fixture->Paths());
    const auto drives = table.Drives();
    for (const auto &drive : drives) {
        Check(drive.root.endsWith(u'/'));
        const QString text = host::linuxfs::TextOfPathBytes(drive.localDir);
        Check(drive.root == text || drive.root == text + u'/');
    }
    // Read again (a plain file is read every time): the same drives.
    const auto again = table.Drives();
    Check(again.size() == drives.size());
    return 0;
}
