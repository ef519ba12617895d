// One pass of the drive sweep over fake drives with "E:\" style roots.
#include "monitor/DriveSweep.h"
#include "tests/monitor/MonitorFakes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

using monitor::SweepDrives;
using monitor_testing::RecordingView;
using monitor_testing::StrictHost;

// Root in drive-letter form; names are appended directly, so E + "setup.exe" gives "E:\setup.exe",
// the same spelling the expected log lines use.
const QString E = QStringLiteral("E:\\");
// The open= entry sits on the second line behind a CR LF, which is where the sweep looks for it.
const QByteArray OpenSetup = "[AutoRun]\r\nopen=setup.exe\r\n";
// Arbitrary bytes for a target file; the cases only check whether it is still there after the
// pass.
const QByteArray Program = "MZ program";
// Stands for the lines of an earlier purge that a pass may keep.
const QString EarlierLine = QStringLiteral("earlier line");

// Builds expected messages from UTF-8 literals, since they join a path with non-ASCII report
// words.
QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

struct PurgeCase
{
    const char *name;
    // Paths use "/" between folders, while autorun.inf entries spell them with backslashes; both
    // reach the same file, e.g. "tools\run.exe" deletes "tools/run.exe".
    std::vector<std::pair<const char *, QByteArray>> files; // below E:\ .
    // Extra folders made before the files; the ones listed in kept check that a pass leaves the
    // folder around a deleted file.
    std::vector<const char *> dirs;
    // 0 leaves files plain; HiddenSystemReadOnly checks that the pass clears attributes that
    // StrictHost would otherwise refuse to delete through.
    std::uint32_t attributes; // set on every file
    // Compared whole and in order with the view's log, which starts as {EarlierLine}: a reported
    // purge replaces it, while a drive without a matching entry leaves it as it was.
    QStringList log;          // after the pass
    std::vector<const char *> kept;
    std::vector<const char *> gone;
};

class PurgeTest : public ::testing::TestWithParam<PurgeCase>
{
};

TEST_P(PurgeTest, PassOverOneStick)
{
    const PurgeCase &c = GetParam();
    // StrictHost refuses to delete read-only files (see the test below), so a case that deletes
    // them proves the sweep cleared the attributes first.
    StrictHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    for (const char *dir : c.dirs)
        host.MakeDir(E + QString::fromUtf8(dir));
    for (const auto &[name, bytes] : c.files) {
        host.WriteFile(E + QString::fromUtf8(name), bytes);
        // Every file gets the same attributes, autorun.inf included, so the read-only case covers
        // both deletions of a purge.
        host.SetAttributes(E + QString::fromUtf8(name), c.attributes);
    }
    RecordingView view;
    // Lets a case tell a replaced log from an untouched one; an empty autorun.inf also replaces
    // it, with the single none-detected line, and keeps the file.
    view.AddLogLine(EarlierLine);

    // No stop predicate is given, so the pass runs over every drive to the end.
    SweepDrives(host, view);

    EXPECT_EQ(view.log, c.log);
    for (const char *name : c.kept)
        EXPECT_TRUE(host.Exists(E + QString::fromUtf8(name))) << name;
    for (const char *name : c.gone)
        EXPECT_FALSE(host.Exists(E + QString::fromUtf8(name))) << name;
}

// Under StrictHost, read-only alone already blocks a delete, so both files going proves all three
// bits are cleared first.
const std::uint32_t HiddenSystemReadOnly =
    host::FILE_ATTRIBUTE_HIDDEN | host::FILE_ATTRIBUTE_SYSTEM | host::FILE_ATTRIBUTE_READONLY;

// Parsing rules these cases fix: only the second line counts, and a one-line file is its own
// second line; a carriage return ends a line, with or without a line feed after it, but a lone
// line feed stays in the line. open= and shellexecute= match case-sensitively and the rest of the
// line is the target, so arguments make it missing. Names are logged as written with control
// characters escaped, while lookup drops trailing blanks and dots per component and stops ".." at
// the root. A folder or the root is reported failed, never deleted.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurgeTest,
    ::testing::Values(
        PurgeCase{
            "OpenEntry",
            {{"autorun.inf", OpenSetup}, {"setup.exe", Program}},
            {},
            0,
            {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"), S("E:\\setup.exe删除成功")},
            {},
            {"autorun.inf", "setup.exe"}},
        PurgeCase{
            "ShellExecuteEntry",
            {{"autorun.inf", "[AutoRun]\r\nshellexecute=setup.exe\r\n"}, {"setup.exe", Program}},
            {},
            0,
            {S("E:\\setup.exe发现"), S("E:\\autorun.inf 删除成功"), S("E:\\setup.exe删除成功")},
            {},
            {"autorun.inf", "setup.exe"}},
        PurgeCase{"MissingTarget",
                  {{"autorun.inf", OpenSetup}},
                  {},
                  0,
                  {S("E:\\setup.exe不存在"), S("E:\\autorun.inf 删除成功")},
                  {},
                  {"autorun.inf"}},
        PurgeCase{"ShellExecuteMissingTarget",
                  {{"autorun.inf", "[AutoRun]\rshellexecute=run.exe"}},
                  {},
                  0,
                  {S("E:\\run.exe不存在"), S("E:\\autorun.inf 删除成功")},
                  {},
                  {"autorun.inf"}},
        PurgeCase{
            "OneLineFileIsItsOwnSecondLine",
            {{"autorun.inf", "open=setup.exe"}, {"setup.exe", Program}},
            {},
            0,
            {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"), S("E:\\setup.exe删除成功")},
            {},
            {"autorun.inf", "setup.exe"}},
        // The stick's home system drops trailing blanks and dots from each
        // component, so these name virus.exe in the folder sub.
        PurgeCase{"TrailingBlanksAndDotsAreDropped",
                  {{"autorun.inf", "[AutoRun]\r\nopen=sub. \\virus.exe. . \r\n"},
                   {"sub/virus.exe", Program}},
                  {"sub"},
                  0,
                  {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
                   S("E:\\sub. \\virus.exe. . 删除成功")},
                  {"sub"},
                  {"autorun.inf", "sub/virus.exe"}},
        PurgeCase{
            "TrailingBlankOfShellExecute",
            {{"autorun.inf", "[AutoRun]\r\nshellexecute=virus.exe \r\n"}, {"virus.exe", Program}},
            {},
            0,
            {S("E:\\virus.exe 发现"), S("E:\\autorun.inf 删除成功"), S("E:\\virus.exe 删除成功")},
            {},
            {"autorun.inf", "virus.exe"}},
        PurgeCase{"KeywordIsCaseSensitive",
                  {{"autorun.inf", "[AutoRun]\r\nOpen=setup.exe\r\n"}, {"setup.exe", Program}},
                  {},
                  0,
                  {EarlierLine},
                  {"autorun.inf", "setup.exe"},
                  {}},
        PurgeCase{"SectionHeaderOnSecondLine",
                  {{"autorun.inf", "; comment\r\n[autorun]\r\nopen=setup.exe\r\n"},
                   {"setup.exe", Program}},
                  {},
                  0,
                  {EarlierLine},
                  {"autorun.inf", "setup.exe"},
                  {}},
        // A lone line feed belongs to the target, and a line break or
        // another control character in a name is shown escaped, so the name
        // cannot split its log line or forge another.
        PurgeCase{"ControlCharactersInTheTargetAreShownEscaped",
                  {{"autorun.inf", "[AutoRun]\r\nopen=a\nE:setup.exe删除成功\t\x7f.exe\r\n"},
                   {"a\nE:setup.exe删除成功\t\x7f.exe", Program}},
                  {},
                  0,
                  {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
                   S("E:\\a\\nE:setup.exe删除成功\\t\\x7f.exe删除成功")},
                  {},
                  {"autorun.inf", "a\nE:setup.exe删除成功\t\x7f.exe"}},
        PurgeCase{"LoneLineFeedDoesNotEndALine",
                  {{"autorun.inf", "[AutoRun]\nopen=setup.exe\n"}, {"setup.exe", Program}},
                  {},
                  0,
                  {EarlierLine},
                  {"autorun.inf", "setup.exe"},
                  {}},
        PurgeCase{"ArgumentsMakeTheTargetMissing",
                  {{"autorun.inf", "[AutoRun]\r\nopen=setup.exe /s\r\n"}, {"setup.exe", Program}},
                  {},
                  0,
                  {S("E:\\setup.exe /s不存在"), S("E:\\autorun.inf 删除成功")},
                  {"setup.exe"},
                  {"autorun.inf"}},
        PurgeCase{
            "TargetInSubfolder",
            {{"autorun.inf", "[AutoRun]\r\nopen=tools\\run.exe\r\n"}, {"tools/run.exe", Program}},
            {},
            0,
            {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
             S("E:\\tools\\run.exe删除成功")},
            {"tools"},
            {"autorun.inf", "tools/run.exe"}},
        PurgeCase{
            "HiddenSystemReadOnlyFiles",
            {{"autorun.inf", OpenSetup}, {"setup.exe", Program}},
            {},
            HiddenSystemReadOnly,
            {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"), S("E:\\setup.exe删除成功")},
            {},
            {"autorun.inf", "setup.exe"}},
        PurgeCase{"EmptyAutorunInf",
                  {{"autorun.inf", ""}},
                  {},
                  0,
                  {S("E:\\中没有检测到U盘病毒生成")},
                  {"autorun.inf"},
                  {}},
        PurgeCase{"NoAutorunInf", {}, {}, 0, {EarlierLine}, {}, {}},
        // The root cannot be deleted: the report says so rather than claim it.
        PurgeCase{"EmptyTargetNamesTheRoot",
                  {{"autorun.inf", "[AutoRun]\r\nopen=\r\n"}},
                  {},
                  0,
                  {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"), S("E:\\删除失败")},
                  {},
                  {"autorun.inf"}},
        PurgeCase{"FolderIsNeverDeleted",
                  {{"autorun.inf", "[AutoRun]\r\nopen=tools\r\n"}, {"tools/keep.txt", "k"}},
                  {},
                  0,
                  {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"), S("E:\\tools删除失败")},
                  {"tools", "tools/keep.txt"},
                  {"autorun.inf"}},
        PurgeCase{
            "ClimbingTargetStaysOnTheDrive",
            {{"autorun.inf", "[AutoRun]\r\nopen=..\\..\\setup.exe\r\n"}, {"setup.exe", Program}},
            {},
            0,
            {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
             S("E:\\..\\..\\setup.exe删除成功")},
            {},
            {"autorun.inf", "setup.exe"}}),
    [](const ::testing::TestParamInfo<PurgeCase> &info) { return std::string(info.param.name); });

TEST(DriveSweepTest, ReadOnlyFilesStayWhenTheirAttributesAreNotCleared)
{
    // The strict host itself: without clearing, a read-only file survives a delete.
    StrictHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    host.WriteFile(E + QStringLiteral("setup.exe"), Program);
    host.SetAttributes(E + QStringLiteral("setup.exe"), host::FILE_ATTRIBUTE_READONLY);
    // Kill is the host's delete; false shows the read-only bit alone blocks it, which is what
    // gives the HiddenSystemReadOnly case its meaning.
    EXPECT_FALSE(host.Kill(E + QStringLiteral("setup.exe")));
}

TEST(DriveSweepTest, WriteProtectedStickReportsFailedDeletions)
{
    StrictHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    host.WriteFile(E + QStringLiteral("autorun.inf"), OpenSetup);
    host.WriteFile(E + QStringLiteral("setup.exe"), Program);
    // Set after the files are written; every deletion then fails, yet the found line is still
    // logged first.
    host.writeProtected = true;
    RecordingView view;

    SweepDrives(host, view);

    EXPECT_EQ(view.log, (QStringList{S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除失败"),
                                     S("E:\\setup.exe删除失败")}));
    // Reported to the desktop as it is, failures included.
    ASSERT_EQ(view.purges.size(), 1u);
    // purges holds one (root, lines) pair per reported purge; its lines equal the log even when
    // every deletion failed.
    EXPECT_EQ(view.purges[0].second, view.log);
    EXPECT_TRUE(host.Exists(E + QStringLiteral("autorun.inf")));
    // Both files remain, matching the two failure lines.
    EXPECT_TRUE(host.Exists(E + QStringLiteral("setup.exe")));
}

// Each purge line goes to the journal with the drive, the file it names and
// the outcome; failed deletions are warnings.
struct JournalCase
{
    // Used as the test's printed name.
    const char *name;
    std::vector<std::pair<const char *, QByteArray>> files;
    // When true, every deletion fails and must be journaled as a warning.
    bool writeProtected;
    // Expected records in order: message, level, kind, drive root, and the full path of the file
    // the line names.
    std::vector<host::JournalRecord> journal;
};

class PurgeJournalTest : public ::testing::TestWithParam<JournalCase>
{
};

TEST_P(PurgeJournalTest, EveryPurgeLineIsRecorded)
{
    const JournalCase &c = GetParam();
    StrictHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    for (const auto &[name, bytes] : c.files)
        host.WriteFile(E + QString::fromUtf8(name), bytes);
    host.writeProtected = c.writeProtected;
    RecordingView view;

    SweepDrives(host, view);

    // Whole-vector equality, so order, count and every field must match; a stray extra record
    // fails the test.
    EXPECT_EQ(host.journal, c.journal);
}

// autorun.inf's own deletion is recorded under this path, while found and deleted lines about the
// target use Setup.
const QString Autorun = QStringLiteral("E:\\autorun.inf");
const QString Setup = QStringLiteral("E:\\setup.exe");

// Levels follow outcome: found and deleted are notices, a missing target is info, a failed
// deletion a warning. With shellexecute= the found record names the target, not the autorun.inf.
// An empty autorun.inf writes its log line but no record.
INSTANTIATE_TEST_SUITE_P(
    Cases, PurgeJournalTest,
    ::testing::Values(
        JournalCase{"OpenEntry",
                    {{"autorun.inf", OpenSetup}, {"setup.exe", Program}},
                    false,
                    {{S("E:\\autorun.inf发现"), host::JournalNotice, S("found"), E, Autorun},
                     {S("E:\\autorun.inf 删除成功"), host::JournalNotice, S("deleted"), E, Autorun},
                     {S("E:\\setup.exe删除成功"), host::JournalNotice, S("deleted"), E, Setup}}},
        JournalCase{
            "ShellExecuteOnAWriteProtectedStick",
            {{"autorun.inf", "[AutoRun]\r\nshellexecute=setup.exe\r\n"}, {"setup.exe", Program}},
            true,
            {{S("E:\\setup.exe发现"), host::JournalNotice, S("found"), E, Setup},
             {S("E:\\autorun.inf 删除失败"), host::JournalWarning, S("delete-failed"), E, Autorun},
             {S("E:\\setup.exe删除失败"), host::JournalWarning, S("delete-failed"), E, Setup}}},
        JournalCase{
            "ProgramMissing",
            {{"autorun.inf", OpenSetup}},
            false,
            {{S("E:\\setup.exe不存在"), host::JournalInfo, S("missing"), E, Setup},
             {S("E:\\autorun.inf 删除成功"), host::JournalNotice, S("deleted"), E, Autorun}}},
        // Written every second while the stick is in: not worth a record.
        JournalCase{"EmptyAutorunInf", {{"autorun.inf", ""}}, false, {}}),
    [](const ::testing::TestParamInfo<JournalCase> &info) { return std::string(info.param.name); });

// The records name each file by its path on the drive, spelled as the drive
// spells it, while the log keeps the autorun.inf's words; a program that is
// not there keeps the name as given, below the folders that are.
TEST(PurgeJournal, FilesAreNamedAsTheDriveHoldsThem)
{
    // A mount-path root with a trailing slash; names are joined straight onto it, so a root need
    // not be a drive letter.
    const QString root = QStringLiteral("/media/stick/");
    struct Case
    {
        const char *entry;
        std::vector<const char *> files;
        QStringList log;
        QStringList recordedFiles;
    };
    // First case: stored names differ in case from the entry and the target ends in " .", yet both
    // resolve; the log keeps the entry's spelling, the journal the drive's. Second: "SUB" resolves
    // to the existing folder "sub", while "gone.exe", which is not there, keeps its given
    // spelling, giving "sub/gone.exe".
    const Case cases[] = {
        {"open=sub\\SETUP.exe .",
         {"AUTORUN.INF", "Sub/Setup.EXE"},
         {S("/media/stick/autorun.inf发现"), S("/media/stick/autorun.inf 删除成功"),
          S("/media/stick/sub\\SETUP.exe .删除成功")},
         {S("/media/stick/AUTORUN.INF"), S("/media/stick/AUTORUN.INF"),
          S("/media/stick/Sub/Setup.EXE")}},
        {"shellexecute=SUB\\gone.exe",
         {"autorun.inf", "sub/other"},
         {S("/media/stick/SUB\\gone.exe不存在"), S("/media/stick/autorun.inf 删除成功")},
         {S("/media/stick/sub/gone.exe"), S("/media/stick/autorun.inf")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.entry);
        StrictHost host;
        host.AddDrive(root, host::DRIVE_REMOVABLE);
        for (const char *file : c.files) {
            // Case-folded compare, so "AUTORUN.INF" gets the entry and every other file gets
            // Program.
            const bool autorun = QByteArray(file).toLower() == "autorun.inf";
            host.WriteFile(root + S(file),
                           autorun ? "[AutoRun]\r\n" + QByteArray(c.entry) + "\r\n" : Program);
        }
        RecordingView view;

        SweepDrives(host, view);

        EXPECT_EQ(view.log, c.log);
        // messages must equal the log line for line, so here each log line yields exactly one
        // record.
        QStringList messages;
        QStringList files;
        for (const host::JournalRecord &record : host.journal) {
            messages.append(record.message);
            files.append(record.file);
            // Every record carries the root it came from, whatever file it names.
            EXPECT_EQ(record.drive, root);
        }
        EXPECT_EQ(messages, c.log);
        EXPECT_EQ(files, c.recordedFiles);
    }
}

// Files beside the drive's directory stand for the rest of the machine.
class OutsideTheDrive : public ::testing::Test
{
protected:
    // Runs before each test; outside ends up a host-side path that only a pass escaping the drive
    // could reach.
    void SetUp() override
    {
        // AddDrive returns the host folder that backs E:\; victim.exe is placed next to it.
        const QString driveDir = host.AddDrive(E, host::DRIVE_REMOVABLE);
        outside = QFileInfo(driveDir).dir().filePath(QStringLiteral("victim.exe"));
        QFile file(outside);
        // Written with QFile rather than through the host, so it is not a file of E:\; a failed
        // open aborts the test here.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Program);
    }

    StrictHost host;
    RecordingView view;
    QString outside;
};

TEST_F(OutsideTheDrive, ClimbingTargetNeverLeavesTheRoot)
{
    host.WriteFile(E + QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=..\\..\\victim.exe\r\n");

    SweepDrives(host, view);

    // The outside file survives and the log reports the target missing, spelled as in the entry.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_EQ(view.log,
              (QStringList{S("E:\\..\\..\\victim.exe不存在"), S("E:\\autorun.inf 删除成功")}));
}

TEST_F(OutsideTheDrive, LinkIsRemovedAsALink)
{
    // LocalPath maps a drive path onto its backing host path, so the link is created as
    // E:\setup.exe.
    const QString link = host.LocalPath(E + QStringLiteral("setup.exe"));
    // A symbolic link from the stick to the outside file.
    ASSERT_TRUE(QFile::link(outside, link));
    host.WriteFile(E + QStringLiteral("autorun.inf"), OpenSetup);

    SweepDrives(host, view);

    // The link's target survives while the link itself is gone: the pass deletes the link, not
    // what it points to.
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_FALSE(QFileInfo(link).isSymLink());
    // The third line is the target's deletion line, reported as success because the link was
    // removed.
    EXPECT_EQ(view.log.value(2), S("E:\\setup.exe删除成功"));
}

TEST_F(OutsideTheDrive, LinkedFolderIsNotFollowed)
{
    const QString link = host.LocalPath(E + QStringLiteral("tools"));
    // Links E:\tools to the host folder that holds victim.exe, so tools\victim.exe would reach it
    // only by following the link.
    ASSERT_TRUE(QFile::link(QFileInfo(outside).absolutePath(), link));
    host.WriteFile(E + QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=tools\\victim.exe\r\n");

    SweepDrives(host, view);

    EXPECT_TRUE(QFile::exists(outside));
    // The first line reports the target missing: the lookup does not pass through the linked
    // folder.
    EXPECT_EQ(view.log.value(0), S("E:\\tools\\victim.exe不存在"));
}

TEST(DriveSweepTest, GiantAutorunInfIsReadOnlyUpToTheBound)
{
    StrictHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    // 8 << 20 = 8,388,608 bytes of 0x01 follow the target on the second line, with no line end.
    host.WriteFile(E + QStringLiteral("autorun.inf"),
                   QByteArray("[AutoRun]\r\nopen=setup.exe") + QByteArray(8 << 20, '\x01'));
    host.WriteFile(E + QStringLiteral("setup.exe"), Program);
    RecordingView view;

    SweepDrives(host, view);

    // Two lines: the target reported missing and autorun.inf deleted.
    ASSERT_EQ(view.log.size(), 2);
    // The cut line, each control character shown as its four-character escape.
    EXPECT_TRUE(view.log[0].startsWith(S("E:\\setup.exe\\x01\\x01")));
    // 4 * 40 * 1024 = 163,840 characters; at four per escaped byte that allows under 40,960 bytes
    // of the line, where all 8 MiB would need 33,554,432.
    EXPECT_LT(view.log[0].size(), 4 * 40 * 1024);
    // The read target is "setup.exe" plus control bytes, which names no file, so setup.exe stays.
    EXPECT_TRUE(host.Exists(E + QStringLiteral("setup.exe")));
}

TEST(DriveSweepTest, OnlyRemovableDrivesOtherThanAAreExamined)
{
    StrictHost host;
    const QString roots[] = {QStringLiteral("A:\\"), QStringLiteral("C:\\"), QStringLiteral("D:\\"),
                             QStringLiteral("Z:\\")};
    host.AddDrive(roots[0], host::DRIVE_REMOVABLE);
    host.AddDrive(roots[1], host::DRIVE_FIXED);
    host.AddDrive(roots[2], host::DRIVE_CDROM);
    host.AddDrive(roots[3], host::DRIVE_REMOTE);
    for (const QString &root : roots) {
        host.WriteFile(root + QStringLiteral("autorun.inf"), OpenSetup);
        host.WriteFile(root + QStringLiteral("setup.exe"), Program);
    }
    RecordingView view;

    SweepDrives(host, view);

    // The view starts empty here, so an empty log means no drive produced a purge.
    EXPECT_TRUE(view.log.isEmpty());
    for (const QString &root : roots) {
        EXPECT_TRUE(host.Exists(root + QStringLiteral("autorun.inf"))) << root.toStdString();
        EXPECT_TRUE(host.Exists(root + QStringLiteral("setup.exe"))) << root.toStdString();
    }
}

TEST(DriveSweepTest, TwoSticksInOnePassThenAPassWithNothingLeft)
{
    StrictHost host;
    const QString F = QStringLiteral("F:\\");
    for (const QString &root : {E, F}) {
        host.AddDrive(root, host::DRIVE_REMOVABLE);
        host.WriteFile(root + QStringLiteral("autorun.inf"), OpenSetup);
        host.WriteFile(root + QStringLiteral("setup.exe"), Program);
    }
    RecordingView view;
    const QStringList purgeOfF = {S("F:\\autorun.inf发现"), S("F:\\autorun.inf 删除成功"),
                                  S("F:\\setup.exe删除成功")};

    SweepDrives(host, view);
    // Only F's lines remain: each purge replaces the view's log, and F is swept after E.
    EXPECT_EQ(view.log, purgeOfF);
    EXPECT_FALSE(host.Exists(E + QStringLiteral("setup.exe")));
    EXPECT_FALSE(host.Exists(F + QStringLiteral("setup.exe")));
    // Each drive's purge is reported once with its own lines.
    const QStringList purgeOfE = {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
                                  S("E:\\setup.exe删除成功")};
    // purges keeps every drive's report, in sweep order.
    EXPECT_EQ(view.purges,
              (std::vector<std::pair<QString, QStringList>>{{E, purgeOfE}, {F, purgeOfF}}));

    // Both autorun.inf files are gone, so this pass reports nothing and the log and purges stay as
    // they were.
    SweepDrives(host, view);
    EXPECT_EQ(view.log, purgeOfF);
    // Still two reports, those of the first pass.
    EXPECT_EQ(view.purges.size(), 2u); // nothing left to report
}

TEST(DriveSweepTest, EveryDriveIsSweptHoweverManyThereAre)
{
    StrictHost host;
    QStringList roots;
    // Forty mount-path roots; every one must lose its autorun.inf, so no fixed count of drives
    // caps the pass.
    for (int i = 0; i < 40; ++i) {
        roots.append(QStringLiteral("/media/stick%1/").arg(i));
        host.AddDrive(roots.last(), host::DRIVE_REMOVABLE);
        host.WriteFile(roots.last() + QStringLiteral("autorun.inf"), OpenSetup);
    }
    RecordingView view;

    SweepDrives(host, view);

    for (const QString &root : roots)
        EXPECT_FALSE(host.Exists(root + QStringLiteral("autorun.inf"))) << root.toStdString();
    // No setup.exe was written, so each purge reports it missing; the first line comes from
    // stick39, the last root added, whose purge replaced the others.
    EXPECT_EQ(view.log.value(0), S("/media/stick39/setup.exe不存在"));
}

// A stick pulled out while the pass waits in a yield: the pass goes on with
// what is left and reports what it did before.
struct PullCase
{
    const char *name;
    QByteArray autorunOfE;
    // The yield number at which onYield removes the drive named by pulled.
    int pullAtYield;
    const char *pulled;
    QStringList log;
    // When true, F's autorun.inf must be gone after the pass; when false, it is not checked.
    bool fPurged;
};

class PullDuringYieldTest : public ::testing::TestWithParam<PullCase>
{
};

TEST_P(PullDuringYieldTest, PassGoesOn)
{
    const PullCase &c = GetParam();
    StrictHost host;
    const QString F = QStringLiteral("F:\\");
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    host.AddDrive(F, host::DRIVE_REMOVABLE);
    host.WriteFile(E + QStringLiteral("autorun.inf"), c.autorunOfE);
    host.WriteFile(E + QStringLiteral("setup.exe"), Program);
    host.WriteFile(F + QStringLiteral("autorun.inf"), OpenSetup);
    // StrictHost calls this at each yield with that yield's number; host is captured by reference
    // so the drive can be removed mid-pass.
    host.onYield = [&](int yield) {
        if (yield == c.pullAtYield)
            host.RemoveDrive(QString::fromUtf8(c.pulled));
    };
    RecordingView view;

    SweepDrives(host, view);

    EXPECT_EQ(view.log, c.log);
    if (c.fPurged) {
        EXPECT_FALSE(host.Exists(F + QStringLiteral("autorun.inf")));
    }
}

// Pulling E during its purge leaves only F's lines, whether E had an entry or an empty
// autorun.inf; pulling F leaves E's lines, the full purge or the none-detected line.
INSTANTIATE_TEST_SUITE_P(
    Cases, PullDuringYieldTest,
    ::testing::Values(PullCase{"SweptStickPulled",
                               OpenSetup,
                               1,
                               "E:\\",
                               {S("F:\\setup.exe不存在"), S("F:\\autorun.inf 删除成功")},
                               true},
                      PullCase{"NextStickPulled",
                               OpenSetup,
                               1,
                               "F:\\",
                               {S("E:\\autorun.inf发现"), S("E:\\autorun.inf 删除成功"),
                                S("E:\\setup.exe删除成功")},
                               false},
                      PullCase{"EmptyAutorunStickPulled",
                               "",
                               1,
                               "E:\\",
                               {S("F:\\setup.exe不存在"), S("F:\\autorun.inf 删除成功")},
                               true},
                      PullCase{"NextStickPulledAfterEmptyAutorun",
                               "",
                               1,
                               "F:\\",
                               {S("E:\\中没有检测到U盘病毒生成")},
                               false}),
    [](const ::testing::TestParamInfo<PullCase> &info) { return std::string(info.param.name); });

TEST(DriveSweepTest, PassStopsWhenTheProgramEndsDuringAYield)
{
    StrictHost host;
    const QString F = QStringLiteral("F:\\");
    for (const QString &root : {E, F}) {
        host.AddDrive(root, host::DRIVE_REMOVABLE);
        host.WriteFile(root + QStringLiteral("autorun.inf"), OpenSetup);
        host.WriteFile(root + QStringLiteral("setup.exe"), Program);
    }
    bool ended = false;
    // Any yield ends the program, so the pass can run only up to its first yield.
    host.onYield = [&](int) { ended = true; };
    RecordingView view;

    // The third argument tells the pass whether the program has ended.
    SweepDrives(host, view, [&] { return ended; });

    // Only E's found line is in the log, so the pass stopped at its first yield after writing that
    // line and never reached F.
    EXPECT_EQ(view.log, QStringList{S("E:\\autorun.inf发现")});
    // F is untouched: both of its files are still there.
    EXPECT_TRUE(host.Exists(F + QStringLiteral("autorun.inf")));
    EXPECT_TRUE(host.Exists(F + QStringLiteral("setup.exe")));
}

} // namespace

// A target several folders down, named in other case than on the stick, is
// resolved once for its whole purge: the folders on its way are searched
// once each, not again for each step (exists, attributes, delete, gone).
TEST(DriveSweepTest, ANestedTargetIsResolvedOncePerPurge)
{
    // FakeHost rather than StrictHost; lookups on it are counted by the static
    // FolderIndexCache::TotalReads.
    testing_support::FakeHost host;
    host.AddDrive(E, host::DRIVE_REMOVABLE);
    // The entry is upper case while the stored path is lower case, so every component needs a
    // case-insensitive search of its folder.
    host.WriteFile(E + QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=D1\\D2\\D3\\X.EXE\r\n");
    host.WriteFile(E + QStringLiteral("d1/d2/d3/x.exe"), Program);
    RecordingView view;
    // The folders changed a moment ago, so each lookup searches a listing.
    const std::uint64_t before = host::linuxfs::FolderIndexCache::TotalReads();

    SweepDrives(host, view);

    EXPECT_FALSE(host.Exists(E + QStringLiteral("d1/d2/d3/x.exe")));
    // 4 is one listing each for the root, d1, d2 and d3, the folders on the way to x.exe.
    EXPECT_EQ(host::linuxfs::FolderIndexCache::TotalReads() - before, 4u);
}
