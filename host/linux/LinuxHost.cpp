#include "LinuxHost.h"

#include "host/ShownText.h"
#include "host/linux/Journal.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTextStream>

#include <cerrno>
#include <climits>
#include <csignal>
#include <ctime>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char **environ;

namespace host::linuxfs {

QString FsTypeOfDir(int dir)
{
    struct statfs info
    {
    };
    if (::fstatfs(dir, &info) != 0)
        return QString();
    switch (static_cast<unsigned long>(info.f_type)) {
    case 0x4d44: // MSDOS_SUPER_MAGIC
        return QStringLiteral("vfat");
    case 0x2011bab0: // EXFAT_SUPER_MAGIC
        return QStringLiteral("exfat");
    case 0x7366746e: // ntfs3
        return QStringLiteral("ntfs3");
    case 0x65735546: // FUSE: ntfs-3g; without the NTFS value the mode bits serve
        return QStringLiteral("fuseblk");
    default:
        return QString();
    }
}

LinuxHost::LinuxHost(LinuxHostOptions options)
    : m_options(std::move(options)), m_mountTable(m_options.mountTable)
{
    // A folder given by path is taken as it is written, made absolute: it is
    // opened from "/" at each pass without following links, so a link there,
    // or one put in place of a folder above it later, is refused rather than
    // followed.
    for (const auto &extra : m_options.extraRoots) {
        const QString shown = QDir::cleanPath(QFileInfo(extra.dir).absoluteFilePath());
        MountedDrive drive;
        drive.localDir = QFile::encodeName(shown);
        drive.root = shown.endsWith(u'/') ? shown : shown + u'/';
        drive.type = extra.type;
        m_extraRoots.push_back(std::move(drive));
    }
}

void LinuxHost::refresh()
{
    // A root listed before under the same source keeps its identity and its
    // folder indexes; one no longer listed drops them.
    std::vector<RootInfo> previous = std::move(m_roots);
    m_listed = true;
    m_drives.clear();
    m_roots.clear();
    std::vector<MountedDrive> found;
    if (m_options.includeMountedVolumes)
        found = m_mountTable.Drives();
    const std::size_t mounted = found.size();
    for (const auto &extra : m_extraRoots)
        found.push_back(extra);
    for (std::size_t i = 0; i < found.size(); ++i) {
        MountedDrive &drive = found[i];
        const bool given = i >= mounted;
        RootSource source{drive.root, drive.localDir,
                          given ? std::nullopt : std::optional<std::uint64_t>(drive.mountId),
                          given};
        std::shared_ptr<DriveRoot> root;
        for (RootInfo &before : previous) {
            if (before.drive && before.drive->Source() == source) {
                root = std::move(before.drive);
                break;
            }
        }
        if (!root)
            root = std::make_shared<DriveRoot>(std::move(source));
        // A folder given by path is a drive while it is a folder; one that
        // is refused (a link, or another user's) stays listed, so that the
        // pass reports it. A mounted volume is listed as the mount table
        // says; a mount point that cannot be opened is reported by the pass.
        if (given) {
            const DriveRoot::Access probe = root->Probe();
            using Failure = WalkResult::Failure;
            if (probe.failure == Failure::Missing || probe.failure == Failure::NotDirectory)
                continue;
            drive.fsType = probe.pin ? FsTypeOfDir(probe.pin->fd.get()) : QString();
        }
        m_roots.push_back({drive.root, drive.localDir, drive.fsType, std::move(root), drive.source,
                           drive.fsRoot});
        m_drives.push_back(std::move(drive));
    }
}

QStringList LinuxHost::GetLogicalDriveStringsA()
{
    refresh();
    QStringList roots;
    roots.reserve(static_cast<qsizetype>(m_drives.size()));
    for (const auto &drive : m_drives)
        roots.append(drive.root);
    return roots;
}

int LinuxHost::GetDriveTypeA(const QString &root)
{
    // A root not in the last list is looked for once more after one refresh.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (attempt > 0)
            refresh();
        for (const auto &drive : m_drives) {
            if (drive.root == root || (drive.root.size() > 1 && drive.root.chopped(1) == root))
                return drive.type;
        }
    }
    return DRIVE_NO_ROOT_DIR;
}

std::vector<RootInfo> LinuxHost::Roots()
{
    // File operations act on the drives of the last list; before any list
    // was taken, one is taken now.
    if (!m_listed)
        refresh();
    return m_roots;
}

AttributeBackend &LinuxHost::AttributesFor(const RootInfo &root)
{
    return AttributeBackendForFsType(root.fsType);
}

std::uint64_t LinuxHost::GetTickCount()
{
    // CLOCK_BOOTTIME keeps counting while the machine sleeps, as the tick
    // count since system start does; with CLOCK_MONOTONIC the date guard would
    // set the clock back by the time slept after every resume.
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<std::uint64_t>(now.tv_sec) * 1000u +
           static_cast<std::uint64_t>(now.tv_nsec / 1000000);
}

SYSTEMTIME LinuxHost::GetLocalTime()
{
    return SystemTimeFromDateTime(QDateTime::currentDateTime());
}

std::optional<timespec> LocalTimeToRealtime(const SYSTEMTIME &time)
{
    // mktime would carry a day that the month lacks (30 February) into the
    // next month: such a time is refused, as an invalid date is.
    if (!QDate(time.wYear, time.wMonth, time.wDay).isValid() || time.wHour > 23 ||
        time.wMinute > 59 || time.wSecond > 59 || time.wMilliseconds > 999)
        return std::nullopt;
    std::tm local{};
    local.tm_year = time.wYear - 1900;
    local.tm_mon = time.wMonth - 1;
    local.tm_mday = time.wDay;
    local.tm_hour = time.wHour;
    local.tm_min = time.wMinute;
    local.tm_sec = time.wSecond;
    local.tm_isdst = -1;
    errno = 0;
    const std::time_t seconds = std::mktime(&local);
    if (seconds == static_cast<std::time_t>(-1) && errno != 0)
        return std::nullopt;
    return timespec{seconds, static_cast<long>(time.wMilliseconds) * 1000000L};
}

bool LinuxHost::SetLocalTime(const SYSTEMTIME &time)
{
    const auto value = LocalTimeToRealtime(time);
    return value && ::clock_settime(CLOCK_REALTIME, &*value) == 0;
}

QString LinuxHost::AutostartEntryPath(const QString &name) const
{
    QString dir = m_options.autostartDir;
    if (dir.isEmpty()) {
        const QString config =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (config.isEmpty())
            return QString();
        dir = config + QStringLiteral("/autostart");
    }
    return dir + u'/' + name + QStringLiteral(".desktop");
}

QString EscapeEntryValue(const QString &value)
{
    // A backslash is written twice, a line end as "\n" or "\r", a tab as
    // "\t", and a leading blank as "\s".
    QString escaped;
    escaped.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == u'\\')
            escaped += QStringLiteral("\\\\");
        else if (c == u'\n')
            escaped += QStringLiteral("\\n");
        else if (c == u'\r')
            escaped += QStringLiteral("\\r");
        else if (c == u'\t')
            escaped += QStringLiteral("\\t");
        else if (c == u' ' && i == 0)
            escaped += QStringLiteral("\\s");
        else
            escaped += c;
    }
    return escaped;
}

namespace {

// One argument of an Exec line: double-quoted, with '"', '`', '$' and '\'
// escaped by a backslash and '%' doubled (field codes).
QString QuoteExecArgument(const QString &argument)
{
    QString quoted = QStringLiteral("\"");
    for (const QChar c : argument) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
            quoted += u'\\';
        else if (c == u'%')
            quoted += u'%';
        quoted += c;
    }
    quoted += u'"';
    return quoted;
}

QString UnescapeEntryString(const QString &value)
{
    QString text;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c != u'\\' || i + 1 == value.size()) {
            text += c;
            continue;
        }
        const QChar next = value[++i];
        if (next == u's')
            text += u' ';
        else if (next == u'n')
            text += u'\n';
        else if (next == u't')
            text += u'\t';
        else if (next == u'r')
            text += u'\r';
        else if (next == u'\\')
            text += u'\\';
        else
            text += QString(u'\\') + next;
    }
    return text;
}

// The arguments of an Exec line (its string escaping undone): separated by
// blanks, each plain or double-quoted, "%%" standing for "%". Empty when a
// quote is not closed.
std::optional<QStringList> ExecArguments(const QString &line)
{
    QStringList arguments;
    qsizetype i = 0;
    for (;;) {
        while (i < line.size() && line[i] == u' ')
            ++i;
        if (i == line.size())
            return arguments;
        QString argument;
        if (line[i] != u'"') {
            while (i < line.size() && line[i] != u' ')
                argument += line[i++];
        } else {
            bool closed = false;
            for (++i; i < line.size() && !closed; ++i) {
                const QChar c = line[i];
                if (c == u'\\' && i + 1 < line.size())
                    argument += line[++i];
                else if (c == u'"')
                    closed = true;
                else
                    argument += c;
            }
            if (!closed)
                return std::nullopt;
        }
        arguments.append(argument.replace(QStringLiteral("%%"), QStringLiteral("%")));
    }
}

const QString EnvProgram = QStringLiteral("env");

} // namespace

ExecValue ExecValueFor(const QString &path)
{
    if (NameHasUndecodedBytes(path) || !path.isValidUtf16())
        return {QString(), RegWriteResult::PathNotUtf8};
    for (const QChar c : path) {
        const char16_t u = c.unicode();
        if ((u < 0x20 && u != u'\t' && u != u'\n' && u != u'\r') || u == 0x7F)
            return {QString(), RegWriteResult::PathHasUnwritableCharacter};
    }
    // Launchers look the program up by the value as written, "%%" and all,
    // and find nothing; env is found, and is given the path once the
    // doubling is undone. env takes an argument holding "=" for a variable
    // to set, so such a path has no form that starts it.
    const bool percent = path.contains(u'%');
    if (percent && path.contains(u'='))
        return {QString(), RegWriteResult::PathHasUnwritableCharacter};
    const QString quoted = QuoteExecArgument(path);
    return {EscapeEntryValue(percent ? EnvProgram + u' ' + quoted : quoted),
            RegWriteResult::Written};
}

std::optional<QString> ExecProgram(const QString &execValue)
{
    const auto arguments = ExecArguments(UnescapeEntryString(execValue).trimmed());
    if (!arguments || arguments->isEmpty())
        return std::nullopt;
    if (arguments->front() == EnvProgram && arguments->size() > 1)
        return arguments->at(1);
    return arguments->front();
}

QStringList EntryLinesWithoutExec(const QString &path)
{
    QStringList lines;
    QFile file(path);
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return lines;
    QTextStream in(&file);
    bool inMainGroup = false;
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(u'[')) {
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const QString key = line.section(u'=', 0, 0).trimmed();
        if (!inMainGroup || line.trimmed().isEmpty() || line.startsWith(u'#') ||
            key == QLatin1String("Exec") || key == QLatin1String("TryExec") ||
            key == QLatin1String("X-GNOME-Autostart-enabled"))
            continue;
        lines.append(line);
    }
    return lines;
}

std::optional<QString> LinuxHost::RegRead(const QString &name)
{
    QFile file(AutostartEntryPath(name));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return std::nullopt;
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        if (line.startsWith(QLatin1String("Exec=")))
            return ExecProgram(line.mid(5));
    }
    return std::nullopt;
}

RegWriteResult LinuxHost::RegWrite(const QString &name, const QString &programPath)
{
    const ExecValue exec = ExecValueFor(programPath);
    if (exec.refusal != RegWriteResult::Written)
        return exec.refusal;
    const QString path = AutostartEntryPath(name);
    if (path.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath()))
        return RegWriteResult::Failed;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return RegWriteResult::Failed;
    QTextStream out(&file);
    out << "[Desktop Entry]\n";
    const QStringList copied = EntryLinesWithoutExec(m_options.autostartTemplate);
    if (copied.isEmpty())
        out << "Type=Application\n"
            << "Name=" << name << '\n'
            << "Terminal=false\n";
    for (const QString &line : copied)
        out << line << '\n';
    // TryExec: once the program is gone, the desktop passes the entry over.
    out << "TryExec=" << EscapeEntryValue(programPath) << '\n'
        << "Exec=" << exec.value << '\n'
        << "X-GNOME-Autostart-enabled=true\n";
    out.flush();
    return file.commit() ? RegWriteResult::Written : RegWriteResult::Failed;
}

bool LinuxHost::RegDelete(const QString &name)
{
    const QString path = AutostartEntryPath(name);
    return !path.isEmpty() && QFile::remove(path);
}

QString LinuxHost::ApplicationDir()
{
    // The folder by its own bytes: one whose name is no UTF-8 text keeps them
    // (host::DecodeName), so the autostart entry can refuse it and the
    // programs beside this one are still found.
    char exe[PATH_MAX];
    const ssize_t length = ::readlink("/proc/self/exe", exe, sizeof exe);
    if (length <= 0 || static_cast<size_t>(length) >= sizeof exe)
        return QCoreApplication::applicationDirPath();
    const QByteArrayView path(exe, length);
    return DecodeName(path.first(std::max<qsizetype>(path.lastIndexOf('/'), 1)));
}

int LinuxHost::StartProgram(const QString &program, const QStringList &arguments, int)
{
    const QByteArray file = EncodeName(program);
    struct stat st
    {
    };
    if (::stat(file.constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? ErrorFileNotFound : errno;
    std::vector<QByteArray> storage;
    storage.push_back(file);
    for (const QString &argument : arguments)
        storage.push_back(argument.toLocal8Bit());
    std::vector<char *> argv;
    for (auto &item : storage)
        argv.push_back(item.data());
    argv.push_back(nullptr);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A session of its own, every signal unblocked and at its default (an
    // ignored SIGPIPE or a blocked SIGTERM here is not the program's business).
    sigset_t none;
    sigset_t all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes,
                             POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
    pid_t pid = 0;
    const int error =
        ::posix_spawn(&pid, file.constData(), nullptr, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    if (error != 0)
        return error == ENOENT ? ErrorFileNotFound : error;
    // The program runs on its own; a waiting thread only reaps it when it ends.
    std::thread([pid] {
        int status = 0;
        while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return 0;
}

bool LinuxHost::OpenUrl(const QString &url)
{
    // Only a window has a desktop to open it with (DesktopHost).
    (void)url;
    return false;
}

void LinuxHost::DoEvents()
{
    // Without a window nothing waits to be painted or clicked: the event
    // loop runs the timers once the work returns to it.
    if (m_options.headless)
        return;
    QCoreApplication::processEvents();
}

void LinuxHost::MsgBox(const QString &text, int style, const QString &title)
{
    // Printed: a box is shown only by a program with a window (DesktopHost).
    (void)style;
    (void)title;
    QTextStream(stdout) << text << Qt::endl;
}

void LinuxHost::Journal(const JournalRecord &record)
{
    if (!qEnvironmentVariableIsEmpty("STICKGUARD_NO_JOURNAL"))
        return;
    if (SendToJournal(record, QCoreApplication::applicationName()) && m_options.journalEcho)
        m_options.journalEcho->Journaled(record.message);
}

} // namespace host::linuxfs
