// The Linux backend of the host.
#pragma once

#include "host/JournalEcho.h"
#include "host/linux/MountTable.h"
#include "host/linux/RootedDir.h"

#include <ctime>
#include <optional>
#include <vector>

namespace host::linuxfs {

struct LinuxHostOptions
{
    MountTablePaths mountTable;
    // Directories given on the command line as drive roots (--removable,
    // --fixed), each listed while it is an existing directory.
    struct ExtraRoot
    {
        QString dir;
        int type = DRIVE_REMOVABLE;
    };
    std::vector<ExtraRoot> extraRoots;
    // When false, only the extra roots are drives (the mount table is not read).
    bool includeMountedVolumes = true;
    // Folder of the autostart entries; empty for $XDG_CONFIG_HOME/autostart.
    QString autostartDir;
    // The program's desktop entry (a file or a resource): an autostart entry
    // takes its names, comments and icon, with an Exec line of its own.
    // Empty, or unreadable, for an entry with the bare name.
    QString autostartTemplate;
    // Messages are printed instead of shown.
    bool headless = false;
    // Told of every record that reached the journal (where standard output
    // is the journal, so that its lines are not printed as well).
    JournalEcho *journalEcho = nullptr;
};

class LinuxHost : public RootedFileHost
{
public:
    explicit LinuxHost(LinuxHostOptions options = {});

    QStringList GetLogicalDriveStringsA() override;
    int GetDriveTypeA(const QString &root) override;

    std::uint64_t GetTickCount() override;
    SYSTEMTIME GetLocalTime() override;
    bool SetLocalTime(const SYSTEMTIME &time) override;

    std::optional<QString> RegRead(const QString &name) override;
    RegWriteResult RegWrite(const QString &name, const QString &programPath) override;
    bool RegDelete(const QString &name) override;

    QString ApplicationDir() override;
    int StartProgram(const QString &program, const QStringList &arguments,
                     int windowStyle) override;
    // Without a window: no URL opener, and messages are printed.
    // DesktopHost shows them and opens addresses.
    bool OpenUrl(const QString &url) override;

    void DoEvents() override;
    void MsgBox(const QString &text, int style, const QString &title) override;

    // Sent with the application's name as its identifier, unless the
    // environment sets STICKGUARD_NO_JOURNAL (the tests do, so that a test run
    // never reports purges to the machine's journal).
    void Journal(const JournalRecord &record) override;

    // The path of the autostart entry for `name`.
    QString AutostartEntryPath(const QString &name) const;

protected:
    std::vector<RootInfo> Roots() override;
    AttributeBackend &AttributesFor(const RootInfo &root) override;

private:
    void refresh();

    LinuxHostOptions m_options;
    MountTable m_mountTable;
    std::vector<MountedDrive> m_extraRoots; // the folders as they were at the start
    std::vector<MountedDrive> m_drives;
    std::vector<RootInfo> m_roots;
    bool m_listed = false;
};

// The filesystem of a folder given on the command line, as the mount table
// would name it, for the attribute backend; empty for the mode bits.
QString FsTypeOfDir(int dir);

// The real-time clock value for a local time in the system's time zone;
// empty for a time that is not one.
std::optional<timespec> LocalTimeToRealtime(const SYSTEMTIME &time);

// The lines of a desktop entry's [Desktop Entry] group, but its comments and
// the keys that say how to start it (Exec, TryExec, the autostart switch);
// empty when the file cannot be read.
QStringList EntryLinesWithoutExec(const QString &path);

// The escaping of a desktop entry's string value (TryExec's, say).
QString EscapeEntryValue(const QString &value);
// The Exec value of a desktop entry that starts the program at `path` with no
// arguments, or why there is none (a path that is no UTF-8 text, or holds a
// control character other than tab and line ends, which no entry can hold).
// The path is quoted; a "%" is doubled, as field codes require, and the
// program is then started through env, since launchers look the program up
// before they undo the doubling.
struct ExecValue
{
    QString value;
    RegWriteResult refusal = RegWriteResult::Written; // Written: value holds it
};
ExecValue ExecValueFor(const QString &path);
// The program an Exec value starts (through env, that program): empty for a
// value that cannot be parsed.
std::optional<QString> ExecProgram(const QString &execValue);

} // namespace host::linuxfs
