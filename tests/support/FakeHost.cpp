/*
 * A test host backed by a temporary folder: each added drive is a numbered subfolder under a drive
 * root string, and host paths are mapped through the shared root lookup onto those folders.
 * Attribute bits are kept in a map keyed by each path's resolved key, and MapAttributes reads and
 * writes that same map for every root. A fake wall clock and a separate tick move under test
 * control; autostart entries, program starts, opened URLs, message boxes and yields are recorded
 * in public members for the tests to inspect or to make fail.
 */
#include "FakeHost.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace testing_support {

using host::linuxfs::AttributeBackend;
using host::linuxfs::RootInfo;

namespace {

// Keeps the bits per path in the host's map; a file that is not yet known
// reads as having none.
class MapAttributes final : public AttributeBackend
{
public:
    // Keeps a reference to the host's map rather than a copy, so bits set through the host and
    // through Set are the same bits.
    explicit MapAttributes(std::map<QString, std::uint32_t> &bits) : m_bits(bits) {}

    std::optional<std::uint32_t> Get(int, const struct stat &, const QString &key) override
    {
        const auto it = m_bits.find(key);
        // The descriptor and stat are ignored; a missing key yields 0, never nullopt, so no file
        // reads as unreadable.
        return it == m_bits.end() ? 0u : it->second;
    }

    host::AttrChange Set(int, const struct stat &, const QString &key,
                         std::uint32_t attributes) override
    {
        // Masked the same way as in SetAttributes, so bits outside DosAttributeMask never come
        // back from either side.
        m_bits[key] = attributes & host::linuxfs::DosAttributeMask;
        // Every change is reported as done.
        return true;
    }

private:
    std::map<QString, std::uint32_t> &m_bits;
};

} // namespace

FakeHost::FakeHost()
    : m_attributes(std::make_unique<MapAttributes>(m_attributeBits)),
      m_clock(QDate(2024, 3, 7), QTime(9, 4, 59, 250), Qt::UTC)
{
    // Throws instead of running with drives that have nowhere to live.
    if (!m_base.isValid())
        throw std::runtime_error("FakeHost: no temporary directory");
    m_applicationDir = m_base.filePath(QStringLiteral("app"));
    QDir().mkpath(m_applicationDir);
}

FakeHost::~FakeHost() = default;

QString FakeHost::AddDrive(const QString &root, int type)
{
    // Folder numbers only grow, so a drive added after RemoveDrive never reuses an earlier folder.
    const QString dir = m_base.filePath(QStringLiteral("drive%1").arg(m_nextDir++));
    QDir().mkpath(dir);
    const QByteArray local = QFile::encodeName(dir);
    m_drives.push_back({RootInfo{root, local, QString(),
                                 std::make_shared<host::linuxfs::DriveRoot>(
                                     host::linuxfs::RootSource{root, local, std::nullopt, false})},
                        type});
    // The local folder is returned so tests can also reach its files directly.
    return dir;
}

void FakeHost::RemoveDrive(const QString &root)
{
    // Drops every drive with that root from the list; its folder and files stay on disk.
    std::erase_if(m_drives, [&](const Drive &drive) { return drive.info.root == root; });
}

std::vector<RootInfo> FakeHost::roots() const
{
    std::vector<RootInfo> roots;
    for (const auto &drive : m_drives)
        roots.push_back(drive.info);
    return roots;
}

QString FakeHost::LocalPath(const host::DrivePath &path) const
{
    const std::vector<RootInfo> roots = this->roots();
    // A path under none of the roots throws rather than falling back to some folder.
    const int index = host::linuxfs::RootIndexFor(path, roots);
    if (index < 0)
        throw std::invalid_argument("FakeHost: path below no drive");
    const RootInfo &root = roots[static_cast<std::size_t>(index)];
    QString local = QFile::decodeName(root.localDir);
    for (const QByteArray &part : host::linuxfs::PathComponents(path, root))
        local += u'/' + QFile::decodeName(part);
    return local;
}

void FakeHost::WriteFile(const host::DrivePath &path, const QByteArray &bytes)
{
    const QString local = LocalPath(path);
    // Missing parent folders are made first, so a nested path can be written in one call.
    QDir().mkpath(QFileInfo(local).absolutePath());
    QFile file(local);
    // A failed open or a short write throws, so a test never goes on with a partly written file.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("FakeHost: cannot write a file");
}

void FakeHost::WriteFile(const host::DrivePath &path, qint64 size)
{
    // Writes size bytes of 'x', for tests that care only about the length.
    WriteFile(path, QByteArray(static_cast<qsizetype>(size), 'x'));
}

void FakeHost::MakeDir(const host::DrivePath &path)
{
    QDir().mkpath(LocalPath(path));
}

bool FakeHost::Exists(const host::DrivePath &path) const
{
    const QFileInfo info(LocalPath(path));
    // isSymLink also counts a link whose target is missing, which exists() does not, since it
    // follows the link.
    return info.exists() || info.isSymLink();
}

QString FakeHost::keyOf(const host::DrivePath &path)
{
    const std::vector<RootInfo> roots = this->roots();
    const int index = host::linuxfs::RootIndexFor(path, roots);
    if (index < 0)
        throw std::invalid_argument("FakeHost: path below no drive");
    const RootInfo &root = roots[static_cast<std::size_t>(index)];
    // The attribute map is indexed by the key of the resolved location; a path that does not
    // resolve throws.
    const auto location = host::linuxfs::Resolve(root, host::linuxfs::PathComponents(path, root));
    if (!location)
        throw std::invalid_argument("FakeHost: path cannot be resolved");
    return location->key;
}

void FakeHost::SetAttributes(const host::DrivePath &path, std::uint32_t bits)
{
    m_attributeBits[keyOf(path)] = bits & host::linuxfs::DosAttributeMask;
}

std::uint32_t FakeHost::Attributes(const host::DrivePath &path)
{
    const auto it = m_attributeBits.find(keyOf(path));
    // A path whose bits were never set reads as 0, as in MapAttributes::Get.
    return it == m_attributeBits.end() ? 0u : it->second;
}

void FakeHost::Advance(std::int64_t ms)
{
    // Advance moves both the tick and the wall clock by the same amount, while ShiftClock and
    // SetClock move only the wall clock.
    m_tick += static_cast<std::uint64_t>(ms);
    m_clock = m_clock.addMSecs(ms);
}

void FakeHost::ShiftClock(std::int64_t ms)
{
    m_clock = m_clock.addMSecs(ms);
}

void FakeHost::SetClock(const QDateTime &localTime)
{
    m_clock = localTime;
}

QStringList FakeHost::GetLogicalDriveStringsA()
{
    QStringList roots;
    for (const auto &drive : m_drives)
        roots.append(drive.info.root);
    return roots;
}

int FakeHost::GetDriveTypeA(const QString &root)
{
    for (const auto &drive : m_drives) {
        if (drive.info.root == root)
            return drive.type;
    }
    // A root that was never added, or has been removed, reports DRIVE_NO_ROOT_DIR.
    return host::DRIVE_NO_ROOT_DIR;
}

host::SYSTEMTIME FakeHost::GetLocalTime()
{
    return host::SystemTimeFromDateTime(m_clock);
}

bool FakeHost::SetLocalTime(const host::SYSTEMTIME &time)
{
    // Each call is recorded first, including refused and invalid ones.
    m_setLocalTimeCalls.push_back(time);
    if (m_refuseSetLocalTime)
        return false;
    const QDate date(time.wYear, time.wMonth, time.wDay);
    const QTime clock(time.wHour, time.wMinute, time.wSecond, time.wMilliseconds);
    // A field that is out of range, such as month 13, returns false and leaves the clock as it
    // was.
    if (!date.isValid() || !clock.isValid())
        return false;
    m_clock = QDateTime(date, clock, Qt::UTC);
    return true;
}

std::optional<QString> FakeHost::RegRead(const QString &name)
{
    const auto it = autostart.find(name);
    if (it == autostart.end())
        return std::nullopt;
    return it->second;
}

host::RegWriteResult FakeHost::RegWrite(const QString &name, const QString &programPath)
{
    // A refusal set through autostartRefusal wins over failAutostartWrites; both return before the
    // entry is stored.
    if (autostartRefusal != host::RegWriteResult::Written)
        return autostartRefusal;
    if (failAutostartWrites)
        return host::RegWriteResult::Failed;
    autostart[name] = programPath;
    return host::RegWriteResult::Written;
}

bool FakeHost::RegDelete(const QString &name)
{
    if (failAutostartWrites)
        return false;
    // True only when an entry by that name existed and was removed.
    return autostart.erase(name) > 0;
}

int FakeHost::StartProgram(const QString &program, const QStringList &arguments, int windowStyle)
{
    // A program that is not on disk gives ErrorFileNotFound and is not recorded as started.
    if (!QFileInfo::exists(program))
        return host::ErrorFileNotFound;
    programStarts.push_back({program, arguments, windowStyle});
    return 0;
}

bool FakeHost::OpenUrl(const QString &url)
{
    openedUrls.push_back(url);
    return true;
}

void FakeHost::DoEvents()
{
    // The count goes up before onYield runs, so the callback sees 1 on the first yield.
    ++yields;
    if (onYield)
        onYield(yields);
}

void FakeHost::MsgBox(const QString &text, int style, const QString &title)
{
    messages.push_back({text, style, title});
}

std::vector<RootInfo> FakeHost::Roots()
{
    return roots();
}

AttributeBackend &FakeHost::AttributesFor(const RootInfo &)
{
    // Every root shares the one map-backed backend.
    return *m_attributes;
}

} // namespace testing_support
