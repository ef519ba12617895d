// The Linux backend beyond the drive list: extra roots, the autostart entry,
// starting programs and file attributes (through the seams for FAT and NTFS,
// on real temporary folders for the mode bits). Nothing here touches the
// real autostart folder or the clock.
#include "tests/host/linux/SysfsFixture.h"

#include "host/ShownText.h"
#include "host/linux/Attributes.h"
#include "host/linux/Journal.h"
#include "host/linux/LinuxHost.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <map>
#include <sys/stat.h>
#include <unistd.h>

using namespace host::linuxfs;
using testing_support::LocalPath;
using testing_support::ReadFile;
using testing_support::WriteFile;

namespace {

// Shorthand for the result every successful RegWrite below is compared with.
constexpr auto Written = host::RegWriteResult::Written;

// What a started program reported at `path`, waiting up to ten seconds for
// the report to be moved in place there; empty when none came.
QByteArray reportAt(const QString &path)
{
    // Polls every 10 ms for at most 10000 ms. The started programs write to a ".part" file and
    // then move it into place, so once the path exists the report is complete and is never read
    // half written.
    QElapsedTimer waited;
    waited.start();
    while (!QFile::exists(path) && waited.elapsed() < 10000)
        QThread::msleep(10);
    // When no report came in time, the open fails and an empty array is returned. The caller's
    // comparison then fails instead of the test hanging.
    QFile report(path);
    return report.open(QIODevice::ReadOnly) ? report.readAll() : QByteArray();
}

// Uses lstat, so a link reports its own mode and not its target's. Returns 0 when the path cannot
// be read, and 0 matches none of the modes the tests expect after masking with 0777.
mode_t modeOf(const QString &path)
{
    struct stat st
    {
    };
    return ::lstat(LocalPath(path).constData(), &st) == 0 ? st.st_mode : 0;
}

class LinuxHostTest : public ::testing::Test
{
protected:
    // Every host built here reads an empty fixture mount table and writes autostart entries below
    // the temporary folder, so only the given extra roots are drives and the real autostart folder
    // is never touched.
    LinuxHostOptions optionsWith(std::vector<LinuxHostOptions::ExtraRoot> extraRoots)
    {
        LinuxHostOptions options;
        options.mountTable = fixture.Paths(); // no mounted volumes
        options.extraRoots = std::move(extraRoots);
        options.autostartDir = temp.filePath(QStringLiteral("autostart"));
        options.headless = true;
        return options;
    }

    testing_support::SysfsFixture fixture;
    QTemporaryDir temp;
};

// The stick folder does not exist yet when the host is built. It becomes a drive as soon as it is
// made and stops being one once it is removed, so the list is evaluated on each call.
TEST_F(LinuxHostTest, ExtraRootsAreDrivesWhileTheirFoldersExist)
{
    const QString stick = temp.filePath(QStringLiteral("stick"));
    const QString disk = temp.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    LinuxHost host(optionsWith({{stick, host::DRIVE_REMOVABLE}, {disk, host::DRIVE_FIXED}}));

    EXPECT_EQ(host.GetLogicalDriveStringsA(), QStringList{disk + u'/'});
    QDir().mkpath(stick);
    // Listing follows the order of the extra roots as given, not the order in which their folders
    // came to exist.
    EXPECT_EQ(host.GetLogicalDriveStringsA(), (QStringList{stick + u'/', disk + u'/'}));
    EXPECT_EQ(host.GetDriveTypeA(stick + u'/'), host::DRIVE_REMOVABLE);
    EXPECT_EQ(host.GetDriveTypeA(disk + u'/'), host::DRIVE_FIXED);
    // The drive type is found with or without the trailing slash.
    EXPECT_EQ(host.GetDriveTypeA(disk), host::DRIVE_FIXED);

    WriteFile(stick + QStringLiteral("/Autorun.inf"), "[autorun]\r\nopen=x.exe\r\n");
    EXPECT_EQ(host::ReadFileLine(host, 2, stick + QStringLiteral("/autorun.inf")),
              QStringLiteral("open=x.exe"));

    ASSERT_TRUE(QDir(stick).removeRecursively());
    EXPECT_EQ(host.GetLogicalDriveStringsA(), QStringList{disk + u'/'});
    EXPECT_EQ(host.GetDriveTypeA(stick + u'/'), host::DRIVE_NO_ROOT_DIR);
    EXPECT_FALSE(host.PathFileExistsA(stick + QStringLiteral("/autorun.inf")));
}

// A folder given as a link, or replaced by one later, is listed (so that a
// pass reports it) and refused: nothing is done through it.
TEST_F(LinuxHostTest, AnExtraRootThatIsOrBecomesALinkIsRefused)
{
    // "given" is a link to the real stick folder, so both names lead to the same place, but only
    // the real folder may be reached.
    const QString stick = temp.filePath(QStringLiteral("stick"));
    const QString home = temp.filePath(QStringLiteral("home"));
    const QString given = temp.filePath(QStringLiteral("given"));
    QDir().mkpath(stick);
    WriteFile(home + QStringLiteral("/setup.exe"), "keep");
    ASSERT_EQ(::symlink(LocalPath(stick).constData(), LocalPath(given).constData()), 0);
    LinuxHost host(optionsWith({{stick, host::DRIVE_REMOVABLE}, {given, host::DRIVE_FIXED}}));
    const QStringList both{stick + u'/', given + u'/'};
    // The link root is still listed, so that a pass sees it and reports the refusal instead of
    // passing over it in silence.
    EXPECT_EQ(host.GetLogicalDriveStringsA(), both);
    EXPECT_TRUE(host::DriveSession(host, stick + u'/').Access().reached);
    const host::DriveSession link(host, given + u'/');
    EXPECT_FALSE(link.Access().reached);
    EXPECT_EQ(link.Access().problem, given + QStringLiteral(" is a symbolic link"));

    // Swapping the stick folder for a link to "home" after the host was built must also be caught,
    // because the check is made again on each access and not only when the host is built.
    ASSERT_TRUE(QDir(stick).removeRecursively());
    ASSERT_EQ(::symlink(LocalPath(home).constData(), LocalPath(stick).constData()), 0);
    EXPECT_EQ(host.GetLogicalDriveStringsA(), both);
    EXPECT_FALSE(host::DriveSession(host, stick + u'/').Access().reached);
    // Kill through either linked root fails, and home's setup.exe is still there afterwards.
    EXPECT_FALSE(host.Kill(stick + QStringLiteral("/setup.exe")));
    EXPECT_FALSE(host.Kill(given + QStringLiteral("/setup.exe")));
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/setup.exe")));
}

// The desktop fixture gives 13 mounted volumes here, since 14 roots minus the one extra root
// leaves 13. The root file system comes first and the extra root comes last.
TEST_F(LinuxHostTest, MountedVolumesComeFirstThenTheExtraRoots)
{
    fixture.BuildDesktop();
    const QString disk = temp.filePath(QStringLiteral("disk"));
    QDir().mkpath(disk);
    LinuxHost host(optionsWith({{disk, host::DRIVE_FIXED}}));
    const QStringList roots = host.GetLogicalDriveStringsA();
    ASSERT_EQ(roots.size(), 14);
    EXPECT_EQ(roots.front(), QStringLiteral("/"));
    EXPECT_EQ(roots.back(), disk + u'/');
    EXPECT_EQ(host.GetDriveTypeA(QStringLiteral("/media/alice/MY STICK/")), host::DRIVE_REMOVABLE);
    EXPECT_EQ(host.GetDriveTypeA(QStringLiteral("/mnt/share/")), host::DRIVE_REMOTE);
}

// Each path holds something that quoting could break: a blank, a double or single quote, "$" and
// backticks, single and doubled backslashes, "%" codes, non-ASCII text, and a line end or tab.
// RegRead must give back the exact text that RegWrite was given.
TEST_F(LinuxHostTest, TheAutostartEntryKeepsAnyProgramPath)
{
    LinuxHost host(optionsWith({}));
    const char *const paths[] = {
        "/usr/local/bin/plugwatch",
        "/opt/My Apps/plugwatch",
        "/home/al\"ice/it's/plugwatch",
        "/tmp/$HOME/`id`/plugwatch",
        "/tmp/back\\slash\\\\twice/plugwatch",
        "/tmp/100%/%f/plugwatch",
        "/home/张三/工具/plugwatch",
        "/tmp/line\nbreak\ttab/plugwatch",
    };
    for (const char *path : paths) {
        SCOPED_TRACE(path);
        const QString program = QString::fromUtf8(path);
        ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), program), Written);
        EXPECT_EQ(host.RegRead(QStringLiteral("plugwatch")), program);
    }
}

TEST_F(LinuxHostTest, TheExecLineIsQuotedAsDesktopEntriesQuoteIt)
{
    LinuxHost host(optionsWith({}));
    // The program text is /a b/"q"$\x% as its characters, which exercises every Exec escape plus
    // the "%" that forces env.
    ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/a b/\"q\"$\\x%")),
              Written);
    QFile entry(host.AutostartEntryPath(QStringLiteral("plugwatch")));
    ASSERT_EQ(entry.fileName(), temp.filePath(QStringLiteral("autostart/plugwatch.desktop")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    // Quoted for Exec ("\"", "\$", "\\", "%%"), then backslashes doubled for
    // the string value; with a "%" the program starts through env.
    EXPECT_TRUE(text.contains("\nExec=env \"/a b/\\\\\"q\\\\\"\\\\$\\\\\\\\x%%\"\n"))
        << text.constData();
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    // TryExec names the same file, so that the entry is passed over once the
    // program is gone: a string value, only escaped.
    EXPECT_TRUE(text.contains("\nTryExec=/a b/\"q\"$\\\\x%\n")) << text.constData();

    // A newline and a tab cannot appear raw in a desktop entry value, so they are written as the
    // escapes \n and \t.
    ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/tmp/line\nbreak\ttab")),
              Written);
    entry.close(); // the entry is written anew, not in place
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    EXPECT_TRUE(entry.readAll().contains("\nTryExec=/tmp/line\\nbreak\\ttab\n"));
}

// Runs a tool and returns its exit status (-1 when it could not be run).
int run(const QString &program, const QStringList &arguments, QByteArray *output = nullptr)
{
    // Merges stderr into stdout, so a tool's complaints appear in the failure message.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    // Waits up to 20 seconds. A timeout or a crash gives -1, and the output is then left unread.
    if (!process.waitForFinished(20000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    if (output)
        *output = process.readAll();
    return process.exitCode();
}

// The entry written for a program in a folder with a tab, a line end, a
// blank, quotes, "$" or "%" in its name validates, and a desktop's launcher
// (GLib's, as `gio launch` runs it) starts that very program from it.
TEST_F(LinuxHostTest, TheAutostartEntryValidatesAndStartsTheProgram)
{
    // Both tools come from outside the project, so the test is skipped rather than failed where
    // either is not installed.
    if (QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate")).isEmpty() ||
        QStandardPaths::findExecutable(QStringLiteral("gio")).isEmpty())
        GTEST_SKIP() << "desktop-file-validate or gio is missing";
    LinuxHost host(optionsWith({}));
    const QString entry = host.AutostartEntryPath(QStringLiteral("plugwatch"));
    // Each folder name holds one kind of character that the Exec line or the launcher could
    // misread.
    const char *const folders[] = {
        "tab\there", "line\nend", "a b \"q\" $HOME `x`", "100% %f %%", "back\\slash",
    };
    for (const char *folder : folders) {
        SCOPED_TRACE(folder);
        const QString program =
            temp.filePath(QString::fromUtf8(folder) + QStringLiteral("/plugwatch"));
        // The marker is removed on each round, so a report left by the previous folder's program
        // is never taken for this one's.
        const QString marker = temp.filePath(QStringLiteral("started"));
        QFile::remove(marker);
        const QByteArray to = LocalPath(marker);
        // The script reports "$0", the path it was started as, writing first to ".part" and then
        // moving it, which is the protocol reportAt relies on.
        WriteFile(program, "#!/bin/sh\nprintf '%s' \"$0\" > '" + to + ".part' && mv '" + to +
                               ".part' '" + to + "'\n");
        ASSERT_EQ(::chmod(LocalPath(program).constData(), 0755), 0);

        ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), program), Written);
        QByteArray said;
        EXPECT_EQ(run(QStringLiteral("desktop-file-validate"), {entry}, &said), 0)
            << said.constData();
        ASSERT_EQ(run(QStringLiteral("gio"), {QStringLiteral("launch"), entry}, &said), 0)
            << said.constData();
        // Comparing with the local bytes of the program path shows that gio started this very file
        // and not some path derived from a misread Exec line.
        EXPECT_EQ(reportAt(marker), LocalPath(program));
        EXPECT_EQ(host.RegRead(QStringLiteral("plugwatch")), program);
    }
}

// A path no entry can hold is refused, and no entry is written.
TEST_F(LinuxHostTest, TheAutostartEntryRefusesPathsItCannotHold)
{
    // Each case must be refused with the given reason and must leave no entry behind.
    LinuxHost host(optionsWith({}));
    const struct
    {
        QString path;
        host::RegWriteResult result;
    } cases[] = {
        {QStringLiteral("/opt/a\x01b/plugwatch"), host::RegWriteResult::PathHasUnwritableCharacter},
        {QStringLiteral("/opt/a\x1b[2J/plugwatch"),
         host::RegWriteResult::PathHasUnwritableCharacter},
        {QStringLiteral("/opt/a\x7f/plugwatch"), host::RegWriteResult::PathHasUnwritableCharacter},
        // env would take the path for a variable to set.
        {QStringLiteral("/opt/a=b%/plugwatch"), host::RegWriteResult::PathHasUnwritableCharacter},
        {host::DecodeName("/opt/\xff/plugwatch"), host::RegWriteResult::PathNotUtf8},
        {QString(QChar(0xD800)) + QStringLiteral("/plugwatch"), host::RegWriteResult::PathNotUtf8},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(host.RegWrite(QStringLiteral("plugwatch"), c.path), c.result)
            << host::ShownName(c.path).toStdString();
        // No case before this point was written successfully, so any entry found here would have
        // been left by a refused path.
        EXPECT_FALSE(QFile::exists(host.AutostartEntryPath(QStringLiteral("plugwatch"))));
    }
    // A path with "=" but no "%" needs no env.
    EXPECT_EQ(host.RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/opt/a=b/plugwatch")),
              Written);
    EXPECT_EQ(host.RegRead(QStringLiteral("plugwatch")), QStringLiteral("/opt/a=b/plugwatch"));
}

TEST_F(LinuxHostTest, TheAutostartEntryIsWrittenFromTheMenuEntry)
{
    // With a menu entry given as a template, the autostart entry is built from its [Desktop Entry]
    // group.
    LinuxHostOptions options = optionsWith({});
    options.autostartTemplate = temp.filePath(QStringLiteral("menu.desktop"));
    QFile menu(options.autostartTemplate);
    ASSERT_TRUE(menu.open(QIODevice::WriteOnly));
    menu.write("# the menu's own\n"
               "[Desktop Entry]\n"
               "Type=Application\n"
               "Name=Plugwatch\n"
               "Name[zh_CN]=Plugwatch U\xe7\x9b\x98\n"
               "Icon=org.example.plugwatch\n"
               "TryExec=plugwatch\n"
               "Exec=plugwatch --from-the-menu\n"
               "\n"
               "[Desktop Action Stop]\n"
               "Name=Stop\n"
               "Exec=plugwatch --stop\n");
    menu.close();
    LinuxHost host(options);

    ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/usr/bin/plugwatch")),
              Written);
    QFile entry(host.AutostartEntryPath(QStringLiteral("plugwatch")));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    // The template's comment line and its Stop action group are dropped. Type, both names and the
    // icon are kept. TryExec and Exec are replaced with the given program, and the
    // autostart-enabled key is added at the end.
    EXPECT_EQ(entry.readAll().toStdString(),
              "[Desktop Entry]\nType=Application\nName=Plugwatch\n"
              "Name[zh_CN]=Plugwatch U\xe7\x9b\x98\nIcon=org.example.plugwatch\n"
              "TryExec=/usr/bin/plugwatch\nExec=\"/usr/bin/plugwatch\"\n"
              "X-GNOME-Autostart-enabled=true\n");
    EXPECT_EQ(host.RegRead(QStringLiteral("plugwatch")), QStringLiteral("/usr/bin/plugwatch"));
}

TEST_F(LinuxHostTest, AMissingAutostartEntryFailsToReadAndToDelete)
{
    LinuxHost host(optionsWith({}));
    // With no entry, RegRead gives no value and RegDelete reports failure. A delete succeeds once
    // after a write and fails again on the second try.
    EXPECT_FALSE(host.RegRead(QStringLiteral("plugwatch")).has_value());
    EXPECT_FALSE(host.RegDelete(QStringLiteral("plugwatch")));
    ASSERT_EQ(host.RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/bin/plugwatch")),
              Written);
    EXPECT_TRUE(host.RegDelete(QStringLiteral("plugwatch")));
    EXPECT_FALSE(host.RegRead(QStringLiteral("plugwatch")).has_value());
    EXPECT_FALSE(host.RegDelete(QStringLiteral("plugwatch")));

    // A folder that cannot be made: writing fails.
    LinuxHostOptions blocked = optionsWith({});
    // A regular file stands where the autostart folder's parent would be, so the folder cannot be
    // created and RegWrite gives Failed instead of Written.
    WriteFile(temp.filePath(QStringLiteral("file")), "x");
    blocked.autostartDir = temp.filePath(QStringLiteral("file/autostart"));
    EXPECT_EQ(LinuxHost(blocked).RegWrite(QStringLiteral("plugwatch"), QStringLiteral("/x")),
              host::RegWriteResult::Failed);
}

TEST_F(LinuxHostTest, StartProgramRunsAFileAndReports53ForAMissingOne)
{
    LinuxHost host(optionsWith({}));
    // A program that does not exist gives ErrorFileNotFound, the 53 of the test's name.
    EXPECT_EQ(host.StartProgram(temp.filePath(QStringLiteral("stickguard")), {}, 1),
              host::ErrorFileNotFound);

    // The script reports its argument, its ignored signals and
    // whether it leads a session of its own, then moves its report in place.
    const QString script = temp.filePath(QStringLiteral("tool dir/stickguard"));
    const QString marker = temp.filePath(QStringLiteral("started"));
    // Field 6 of /proc/$$/stat is the session ID, and it equals the shell's own PID only when the
    // shell leads a new session.
    WriteFile(script,
              "#!/bin/sh\n"
              "{ echo \"$1\"; grep -E '^SigIgn' /proc/self/status;\n"
              "  [ \"$(cut -d' ' -f6 /proc/$$/stat)\" = \"$$\" ] && echo session; } > \"$2.part\"\n"
              "mv \"$2.part\" \"$2\"\n");
    WriteFile(temp.filePath(QStringLiteral("plain")), "#!/bin/sh\n");
    // A file without execute permission fails to start with some nonzero code.
    EXPECT_NE(host.StartProgram(temp.filePath(QStringLiteral("plain")), {}, 1),
              0); // not executable
    ASSERT_EQ(::chmod(LocalPath(script).constData(), 0755), 0);

    // Whatever this process blocks or ignores, the program starts clean (the
    // mask cannot be seen here: the shell clears it for its commands).
    sigset_t usr1;
    sigset_t before;
    sigemptyset(&usr1);
    sigaddset(&usr1, SIGUSR1);
    // Blocks SIGUSR1 and ignores SIGPIPE only around the start call and restores both right after
    // it, so this process's state is back to normal for the later tests.
    ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, &usr1, &before), 0);
    const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
    const int started = host.StartProgram(script, {QStringLiteral("hello"), marker}, 2);
    std::signal(SIGPIPE, oldPipe);
    ::pthread_sigmask(SIG_SETMASK, &before, nullptr);
    EXPECT_EQ(started, 0);

    // (An ignored signal stays ignored through the shell to its commands;
    // glibc keeps two real-time signals of its own ignored: only SIGPIPE counts.)
    const QList<QByteArray> lines = reportAt(marker).split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "hello");
    ASSERT_TRUE(lines[1].startsWith("SigIgn:\t"));
    // The SigIgn value is a hexadecimal mask, and mid(8) skips the seven letters of "SigIgn:" and
    // the tab. For SIGPIPE, signal 13, the bit tested is 1 << 12, or 0x1000.
    const qulonglong ignored = lines[1].mid(8).toULongLong(nullptr, 16);
    EXPECT_EQ(ignored & (1ull << (SIGPIPE - 1)), 0u) << lines[1].constData();
    // The third line shows that the program was started in a session of its own.
    EXPECT_EQ(lines[2], "session");
}

// Two files whose names differ only in bytes that are not UTF-8, or one that
// hides its end behind a right-to-left override, read apart in the fields a
// collector selects on; the message is sent as it is.
TEST(JournalFieldsTest, TheDriveAndTheFileAreShownAsLinesShowNames)
{
    // Builds the journal fields for one notice-level "removed" line from the wormsweep tool. The
    // drive and file are given as raw bytes decoded as file names.
    const auto fields = [](const QByteArray &drive, const QByteArray &file) {
        return JournalFields({QStringLiteral("line"), host::JournalNotice,
                              QStringLiteral("removed"), host::DecodeName(drive),
                              host::DecodeName(file)},
                             QStringLiteral("wormsweep"));
    };
    // The literal is split after \xff so that the hex escape does not swallow the following "b".
    // Bytes that are not UTF-8 come out as the text "\xff", and notice priority is the syslog
    // value 5.
    EXPECT_EQ(
        fields("/media/\xff/", "/media/\xff/a\xff"
                               "b.exe"),
        (std::vector<QByteArray>{
            "MESSAGE=line", "MESSAGE_ID=" + host::linuxfs::MessageIdOf(QStringLiteral("removed")),
            "PRIORITY=5", "SYSLOG_IDENTIFIER=wormsweep", "STICKGUARD_OUTCOME=removed",
            "STICKGUARD_DRIVE=/media/\\xff/", "STICKGUARD_FILE=/media/\\xff/a\\xffb.exe"}));
    EXPECT_EQ(fields("/m/", "/m/a\xfe"
                            "b.exe")
                  .back(),
              "STICKGUARD_FILE=/m/a\\xfeb.exe");
    EXPECT_EQ(fields("/m/", "/m/photo\xe2\x80\xaegpj.exe\n").back(),
              "STICKGUARD_FILE=/m/photo\\u202egpj.exe\\n");
}

// The clock itself is never set here: only the conversion that setting uses.
TEST_F(LinuxHostTest, TheLocalTimeConvertsBackToTheRealTimeClock)
{
    LinuxHost host(optionsWith({}));
    timespec before{};
    ::clock_gettime(CLOCK_REALTIME, &before);
    const host::SYSTEMTIME now = host.GetLocalTime();
    const auto value = LocalTimeToRealtime(now);
    ASSERT_TRUE(value.has_value());
    // GetLocalTime keeps whole milliseconds, so the converted time can fall up to a millisecond
    // before the earlier clock reading. That is why the lower bound is -0.001 and not 0.
    const double difference =
        double(value->tv_sec - before.tv_sec) + double(value->tv_nsec - before.tv_nsec) / 1e9;
    EXPECT_GT(difference, -0.001);
    EXPECT_LT(difference, 2.0);
    // The nanoseconds of the result hold exactly the milliseconds that were converted.
    EXPECT_EQ(value->tv_nsec / 1000000, now.wMilliseconds);

    // Sunday is day 0 of the week.
    const host::SYSTEMTIME sunday = host::SystemTimeFromDateTime(
        QDateTime(QDate(2024, 3, 10), QTime(23, 59, 58, 999), Qt::UTC));
    EXPECT_EQ(sunday, (host::SYSTEMTIME{2024, 3, 0, 10, 23, 59, 58, 999}));

    // A month of 13, a millisecond value of 1000 and a date that does not exist are each rejected
    // rather than carried over into a nearby valid time.
    host::SYSTEMTIME invalid = now;
    invalid.wMonth = 13;
    EXPECT_FALSE(LocalTimeToRealtime(invalid).has_value());
    invalid = now;
    invalid.wMilliseconds = 1000;
    EXPECT_FALSE(LocalTimeToRealtime(invalid).has_value());
    invalid = host::SYSTEMTIME{2023, 2, 0, 29, 12, 0, 0, 0}; // no 29 February in 2023
    EXPECT_FALSE(LocalTimeToRealtime(invalid).has_value());
}

// --- attributes through the seams ---------------------------------------------

class FakeFat final : public FatIoctl
{
public:
    // Holds a reference to the test's map, so the test sees each attribute write. Get on a
    // descriptor that is not in the map gives no value, as an ioctl that cannot be answered would.
    explicit FakeFat(std::map<int, std::uint32_t> &bits) : m_bits(bits) {}
    std::optional<std::uint32_t> Get(int fd) override
    {
        const auto it = m_bits.find(fd);
        return it == m_bits.end() ? std::nullopt : std::optional(it->second);
    }
    bool Set(int fd, std::uint32_t attributes) override
    {
        // Counts calls, so a case can check that an unchanged value causes no ioctl at all.
        ++sets;
        m_bits[fd] = attributes;
        return true;
    }
    int sets = 0;

private:
    std::map<int, std::uint32_t> &m_bits;
};

TEST(AttributeSeamTest, FatSetsOnlyTheFourBitsAndKeepsTheOthers)
{
    struct Case
    {
        std::uint32_t before;
        std::uint32_t wanted;
        std::uint32_t after;
        bool ioctlCalled;
    };
    // The bits are FAT's: 0x01 read-only, 0x02 hidden, 0x04 system, 0x08 volume, 0x10 directory
    // and 0x20 archive. For example, 0x21 with 0x02 wanted clears read-only and archive and sets
    // hidden, giving 0x02.
    const Case cases[] = {
        {0x27, 0, 0x00, true},           // read-only, hidden, system, archive cleared
        {0x37, 0, 0x10, true},           // a folder keeps its directory bit
        {0x08 | 0x06, 0, 0x08, true},    // the volume bit stays
        {0x10, 0, 0x10, false},          // nothing to change: no call
        {0x21, 0x02, 0x02, true},        // hidden set, read-only and archive cleared
        {0x00, 0x10 | 0x01, 0x01, true}, // the directory bit is not the caller's to set
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.before);
        std::map<int, std::uint32_t> bits{{5, c.before}};
        auto io = std::make_unique<FakeFat>(bits);
        FakeFat *fat = io.get();
        const auto backend = MakeFatAttributes(std::move(io));
        const struct stat st
        {
        };
        // Get reports only the bits inside DosAttributeMask of whatever the ioctl holds.
        EXPECT_EQ(backend->Get(5, st, QString()), c.before & DosAttributeMask);
        EXPECT_TRUE(backend->Set(5, st, QString(), c.wanted));
        EXPECT_EQ(bits[5], c.after);
        EXPECT_EQ(fat->sets > 0, c.ioctlCalled);
    }
}

// exFAT keeps the same bits, behind the same calls from kernel 6.12 on; an
// older kernel answers ENOTTY, and the bits are then unknown: never read as
// clear, never reported as cleared.
TEST(AttributeSeamTest, FatBitsThatCannotBeReadAreUnknown)
{
    // Both names give back the same backend object, compared here by address.
    EXPECT_EQ(&AttributeBackendForFsType(QStringLiteral("exfat")),
              &AttributeBackendForFsType(QStringLiteral("vfat")));
    std::map<int, std::uint32_t> none;
    const auto backend = MakeFatAttributes(std::make_unique<FakeFat>(none));
    // Descriptor 7 is not in the empty map, so its bits cannot be read. Setting them is then
    // reported as Unknown, while descriptor -1 is reported as Failed.
    EXPECT_FALSE(backend->Get(7, {}, QString()).has_value());
    EXPECT_EQ(backend->Set(7, {}, QString(), 0).Result(), host::AttrChange::Unknown);
    EXPECT_EQ(backend->Set(-1, {}, QString(), 0).Result(), host::AttrChange::Failed);
}

class FakeXattr final : public XattrIo
{
public:
    // Values are keyed by attribute name, and the descriptor is ignored. A name that was never set
    // gives no value.
    std::optional<QByteArray> Get(int, const char *name) override
    {
        const auto it = values.find(name);
        return it == values.end() ? std::nullopt : std::optional(it->second);
    }
    bool Set(int, const char *name, const QByteArray &value) override
    {
        values[name] = value;
        return true;
    }
    std::map<std::string, QByteArray> values;
};

TEST(AttributeSeamTest, NtfsValuesOfFourAndOneBytes)
{
    struct Case
    {
        const char *name;
        QByteArray before;
        std::uint32_t wanted;
        std::uint32_t read;
        QByteArray after;
    };
    // For example, 0x10000027 read as four little-endian bytes gives 0x27. Clearing leaves
    // 0x10000000, and an 0x80 outside the four bits survives when hidden is added, giving 0x82. In
    // the one-byte form, 0x10 with 0x05 wanted becomes 0x15.
    const Case cases[] = {
        // ntfs-3g: 32 bits, little-endian; bits beyond the four are kept.
        {"system.ntfs_attrib", QByteArray("\x27\x00\x00\x10", 4), 0, 0x27,
         QByteArray("\x00\x00\x00\x10", 4)},
        {"system.ntfs_attrib", QByteArray("\x80\x00\x00\x00", 4), 0x02, 0,
         QByteArray("\x82\x00\x00\x00", 4)},
        // ntfs3: one byte.
        {"system.dos_attrib", QByteArray("\x27", 1), 0, 0x27, QByteArray("\x00", 1)},
        {"system.dos_attrib", QByteArray("\x10", 1), 0x05, 0, QByteArray("\x15", 1)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto io = std::make_unique<FakeXattr>();
        FakeXattr *xattr = io.get();
        xattr->values[c.name] = c.before;
        const auto backend = MakeNtfsAttributes(std::move(io), c.name);
        const struct stat st
        {
        };
        EXPECT_EQ(backend->Get(3, st, QString()), c.read);
        EXPECT_TRUE(backend->Set(3, st, QString(), c.wanted));
        EXPECT_EQ(xattr->values[c.name], c.after);
    }
}

// With no attribute value present, Get falls back to the mode: mode 0444 reads as read-only (0x01)
// and mode 0644 reads as nothing set.
TEST(AttributeSeamTest, NtfsWithoutTheValueFallsBackToTheModeBits)
{
    // fuseblk also serves exFAT, which has no such value.
    const auto backend = MakeNtfsAttributes(std::make_unique<FakeXattr>(), "system.ntfs_attrib");
    struct stat st
    {
    };
    st.st_mode = S_IFREG | 0444;
    EXPECT_EQ(backend->Get(-1, st, QString()), 0x01u);
    st.st_mode = S_IFREG | 0644;
    EXPECT_EQ(backend->Get(-1, st, QString()), 0u);
}

// --- real folders: mode bits, immutable files, folders and links --------------

class LinuxFilesTest : public LinuxHostTest
{
protected:
    // The host member is built before SetUp runs, so the drive folder does not yet exist then.
    // That causes no problem, because roots are looked up on each call.
    void SetUp() override
    {
        QDir().mkpath(drive);
        QDir().mkpath(outside);
    }
    QString drive = temp.filePath(QStringLiteral("drive"));
    QString outside = temp.filePath(QStringLiteral("outside"));
    // This member must stay declared after drive, since members are initialized in declaration
    // order and the host reads drive.
    LinuxHost host{optionsWith({{drive, host::DRIVE_FIXED}})};
    QString root = drive + u'/';
};

TEST_F(LinuxFilesTest, ReadOnlyIsTheOwnersWriteBit)
{
    WriteFile(drive + QStringLiteral("/setup.exe"), "x");
    ASSERT_EQ(::chmod(LocalPath(drive + QStringLiteral("/setup.exe")).constData(), 0444), 0);
    QDir().mkpath(drive + QStringLiteral("/Photos"));

    // Read-only follows the owner's write bit alone: clearing it turns 0444 into 0644, and setting
    // it turns 0644 back into 0444. The upper-case name reaches the same file.
    EXPECT_EQ(host.GetAttr(root + QStringLiteral("setup.exe")), host::FILE_ATTRIBUTE_READONLY);
    EXPECT_TRUE(host.SetAttr(root + QStringLiteral("SETUP.EXE"), 0));
    EXPECT_EQ(modeOf(drive + QStringLiteral("/setup.exe")) & 0777, 0644u);
    EXPECT_EQ(host.GetAttr(root + QStringLiteral("setup.exe")), 0u);
    EXPECT_TRUE(host.SetAttr(root + QStringLiteral("setup.exe"), host::FILE_ATTRIBUTE_READONLY));
    EXPECT_EQ(modeOf(drive + QStringLiteral("/setup.exe")) & 0777, 0444u);
    // A folder reports only the directory attribute.
    EXPECT_EQ(host.GetAttr(root + QStringLiteral("Photos")), host::FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(LinuxFilesTest, AnImmutableFileIsNotDeleted)
{
    const QString file = drive + QStringLiteral("/locked.exe");
    WriteFile(file, "x");
    const QByteArray quoted = "'" + LocalPath(file) + "'";
    // Setting the immutable flag usually needs privileges, so the test is skipped where chattr
    // fails.
    if (std::system(QByteArray("chattr +i " + quoted + " 2>/dev/null").constData()) != 0)
        GTEST_SKIP() << "chattr +i is not supported here";
    // Kill fails while the file is immutable and succeeds once the flag is cleared.
    EXPECT_FALSE(host.Kill(root + QStringLiteral("locked.exe")));
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(std::system(QByteArray("chattr -i " + quoted).constData()), 0);
    EXPECT_TRUE(host.Kill(root + QStringLiteral("locked.exe")));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(LinuxFilesTest, KillNeverRemovesAFolder)
{
    QDir().mkpath(drive + QStringLiteral("/empty"));
    QDir().mkpath(drive + QStringLiteral("/Photos.exe"));
    // Kill refuses each of these: an empty folder, a folder whose name ends in ".exe", the same
    // folder named in other case with a trailing backslash, the drive root itself (the empty name)
    // and ".".
    for (const char *path : {"empty", "Photos.exe", "photos.EXE\\", "", "."}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(host.Kill(root + QString::fromUtf8(path)));
    }
    EXPECT_TRUE(QDir(drive + QStringLiteral("/empty")).exists());
    EXPECT_TRUE(QDir(drive + QStringLiteral("/Photos.exe")).exists());
    EXPECT_TRUE(QDir(drive).exists());
}

TEST_F(LinuxFilesTest, AttributesAreNeverSetThroughALink)
{
    const QString target = outside + QStringLiteral("/keep.exe");
    WriteFile(target, "x");
    ASSERT_EQ(::chmod(LocalPath(target).constData(), 0444), 0);
    WriteFile(drive + QStringLiteral("/inside.exe"), "x");
    ASSERT_EQ(::chmod(LocalPath(drive + QStringLiteral("/inside.exe")).constData(), 0444), 0);
    // The links cover three cases: one to a file outside the drive, a relative one to a file
    // inside it, and one to a folder outside.
    ASSERT_EQ(::symlink(LocalPath(target).constData(),
                        LocalPath(drive + QStringLiteral("/out.exe")).constData()),
              0);
    ASSERT_EQ(::symlink("inside.exe", LocalPath(drive + QStringLiteral("/in.exe")).constData()), 0);
    ASSERT_EQ(::symlink(LocalPath(outside).constData(),
                        LocalPath(drive + QStringLiteral("/dir")).constData()),
              0);

    // Each SetAttr fails, including one that goes through the folder link with a backslash
    // separator. The mode checks after them show that no target was changed.
    EXPECT_FALSE(host.SetAttr(root + QStringLiteral("out.exe"), 0));
    EXPECT_FALSE(host.SetAttr(root + QStringLiteral("in.exe"), 0));
    EXPECT_FALSE(host.SetAttr(root + QStringLiteral("dir"), 0));
    EXPECT_FALSE(host.SetAttr(root + QStringLiteral("dir\\keep.exe"), 0));
    EXPECT_EQ(modeOf(target) & 0777, 0444u);
    EXPECT_EQ(modeOf(drive + QStringLiteral("/inside.exe")) & 0777, 0444u);
    EXPECT_EQ(modeOf(outside) & 0200, 0200u);
}

} // namespace
