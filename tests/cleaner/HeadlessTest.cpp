// wormsweep as a user runs it: the real binary over a real temporary tree,
// and its command line.
#include "cleaner/CommandLine.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

#include <linux/capability.h>
#include <sys/prctl.h>

namespace {

// The result of one run of the binary: its exit status, the non-empty lines of standard output,
// and all of standard error.
struct ProcessRun
{
    int exitCode = -1;
    QStringList lines;
    QString errors;
};

// Runs wormsweep in the test's locale, or in the one given.
ProcessRun RunWormsweep(const QStringList &arguments, const QString &locale = {})
{
    QProcess process;
    // With no locale given, the child inherits the test's environment. Otherwise LC_ALL is set,
    // and it overrides every locale category.
    if (!locale.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("LC_ALL"), locale);
        process.setProcessEnvironment(env);
    }
    process.start(QStringLiteral(WORMSWEEP_PATH), arguments);
    ProcessRun run;
    // A run that does not finish within 60 seconds returns with exit code -1 and no output. A
    // crash also yields -1, through the exitStatus check.
    if (!process.waitForFinished(60000))
        return run;
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    // Empty parts are skipped, so a trailing newline does not add an empty last line.
    run.lines = QString::fromUtf8(process.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    run.errors = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// Fills a file with the given number of bytes. An ASSERT failure here returns only from Write; the
// calling test goes on.
void Write(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_EQ(file.write(QByteArray(static_cast<qsizetype>(size), 'w')), size);
}

TEST(WormsweepHeadless, RemovesExactlyTheTwoCopiesOfARealTree)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QDir dir(tree.path());
    for (const char *folder : {"Photos", "Music", "Innocent", "a/b"})
        ASSERT_TRUE(dir.mkpath(QString::fromLatin1(folder)));
    // The two real copies are 45056 bytes each. Innocent.exe is one byte longer, and a/b.exe
    // matches the size but sits one level down. The test expects both of those to stay.
    Write(dir.filePath(QStringLiteral("Photos.exe")), 45056);
    Write(dir.filePath(QStringLiteral("Music.exe")), 45056);
    Write(dir.filePath(QStringLiteral("Innocent.exe")), 45057);
    Write(dir.filePath(QStringLiteral("a/b.exe")), 45056);
    // Read-only folders (no owner write bit on this file system) are made
    // writable again; the innocent one keeps its bits.
    const auto readOnly = QFile::ReadOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup;
    for (const char *folder : {"Photos", "Innocent"})
        ASSERT_TRUE(QFile::setPermissions(dir.filePath(QString::fromLatin1(folder)), readOnly));

    const ProcessRun run = RunWormsweep({QStringLiteral("--headless"), tree.path()});

    // Exit status 1 means copies were found and every one was removed.
    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString(); // found, and all removed
    const QString root = QDir(tree.path()).absolutePath() + u'/';
    QStringList expected;
    // The expected lines are built in QDir's sorted order. Each pair is a restore line followed by
    // a removal line, and both use the absolute root with a trailing slash.
    for (const QString &name : QDir(tree.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        if (name == u"Photos" || name == u"Music")
            expected << u"查找到被病毒隐藏的文件夹" % root % name % u"已恢复"
                     << u"查找到病毒Worm.Floder.a " % root % name % u".exe已清除";
    }
    ASSERT_EQ(run.lines.size(), 6) << run.lines.join(u'\n').toStdString();
    // The two pairs in the drive's listing order, the drive's line, then the
    // closing message.
    EXPECT_TRUE(run.lines.mid(0, 4) == expected ||
                run.lines.mid(0, 4) ==
                    (QStringList{expected[2], expected[3], expected[0], expected[1]}))
        << run.lines.join(u'\n').toStdString();
    EXPECT_EQ(run.lines[4], u"驱动器" % root % u"检测完毕");
    EXPECT_EQ(run.lines.last(), QStringLiteral("已完成检测！共清除Worm.Floder.a个数为2个"));

    EXPECT_FALSE(dir.exists(QStringLiteral("Photos.exe")));
    EXPECT_FALSE(dir.exists(QStringLiteral("Music.exe")));
    EXPECT_TRUE(dir.exists(QStringLiteral("Innocent.exe")));
    EXPECT_TRUE(dir.exists(QStringLiteral("a/b.exe")));
    for (const char *folder : {"Photos", "Music", "Innocent", "a", "a/b"})
        EXPECT_TRUE(dir.exists(QString::fromLatin1(folder))) << folder;
    EXPECT_TRUE(QFile::permissions(dir.filePath(QStringLiteral("Photos"))) & QFile::WriteOwner);
    EXPECT_FALSE(QFile::permissions(dir.filePath(QStringLiteral("Innocent"))) & QFile::WriteOwner);
    // Innocent gets its write bit back before the temporary tree is removed.
    QFile::setPermissions(dir.filePath(QStringLiteral("Innocent")), readOnly | QFile::WriteOwner);
}

// Every printed line stays one line: a line break in the drive's folder or
// in a folder name is printed escaped.
TEST(WormsweepHeadless, NamesWithLineBreaksStayOnTheirLine)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QString drive = QDir(tree.path()).filePath(QStringLiteral("dri\nve"));
    ASSERT_TRUE(QDir(drive).mkpath(QStringLiteral("Pho\ntos")));
    // Both the drive's own folder and the pair's name contain a real newline character.
    Write(QDir(drive).filePath(QStringLiteral("Pho\ntos.exe")), 45056);

    const ProcessRun run = RunWormsweep({QStringLiteral("--headless"), drive});

    EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
    // Each newline is expected in the output as the two characters backslash and n, so every entry
    // stays on one line.
    const QString root = QDir(tree.path()).absolutePath() + QStringLiteral("/dri\\nve/");
    EXPECT_EQ(run.lines, (QStringList{u"查找到被病毒隐藏的文件夹" % root % u"Pho\\ntos已恢复",
                                      u"查找到病毒Worm.Floder.a " % root % u"Pho\\ntos.exe已清除",
                                      u"驱动器" % root % u"检测完毕",
                                      QStringLiteral("已完成检测！共清除Worm.Floder.a个数为1个")}));
    EXPECT_FALSE(QDir(drive).exists(QStringLiteral("Pho\ntos.exe")));
}

// The exit status and the last lines of a drive that is clean, one whose
// copy cannot be deleted (the drive's root is read-only) and one that cannot
// be read. A test run as root gives up the right to pass over modes, for the
// programs it starts.
TEST(WormsweepHeadless, ExitStatusTellsCleanFoundAndFailed)
{
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_OVERRIDE, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_DAC_READ_SEARCH, 0, 0, 0);
    ::prctl(PR_CAPBSET_DROP, CAP_FOWNER, 0, 0, 0);
    struct Case
    {
        const char *name;
        bool wormPair;
        QFile::Permissions rootMode;
        int exitCode;
        QString driveLine; // after the drive's root
        QStringList closing;
    };
    const auto rx = QFile::ReadOwner | QFile::ExeOwner;
    const QString closing0 = QStringLiteral("已完成检测！共清除Worm.Floder.a个数为0个");
    // Each case sets the root's mode after the tree is built. rx alone lets the root be listed but
    // not changed, so the copy cannot be deleted. Execute alone leaves the root unlistable. Both
    // failing cases exit 2 and add a failure count after the zero-count closing line.
    const Case cases[] = {
        {"clean", false, rx | QFile::WriteOwner, 0, QStringLiteral("检测完毕"), {closing0}},
        {"undeletable",
         true,
         rx,
         2,
         QStringLiteral("检测完毕"),
         {closing0, QStringLiteral("清除失败1个")}},
        {"unreadable",
         true,
         QFile::ExeOwner,
         2,
         QStringLiteral("无法读取,未能检测"),
         {closing0, QStringLiteral("无法读取的驱动器1个")}},
    };
    for (const Case &c : cases) {
        QTemporaryDir tree;
        ASSERT_TRUE(tree.isValid());
        const QDir dir(tree.path());
        if (c.wormPair) {
            ASSERT_TRUE(dir.mkpath(QStringLiteral("Photos")));
            Write(dir.filePath(QStringLiteral("Photos.exe")), 45056);
        }
        // The root's mode is changed only after the pair is written, because writing needs the
        // owner write bit.
        ASSERT_TRUE(QFile::setPermissions(tree.path(), c.rootMode));

        const ProcessRun run = RunWormsweep({QStringLiteral("--headless"), tree.path()});
        // Full owner rights are restored right after the run, so the existence check below and the
        // removal of the temporary tree both work.
        QFile::setPermissions(tree.path(), rx | QFile::WriteOwner);

        EXPECT_EQ(run.exitCode, c.exitCode) << c.name << ": " << run.errors.toStdString();
        const QString root = dir.absolutePath() + u'/';
        // The slice takes the drive's line plus the closing lines. For "undeletable", two closing
        // lines give the last three lines of output.
        EXPECT_EQ(run.lines.mid(run.lines.size() - 1 - c.closing.size()),
                  QStringList{u"驱动器" % root % c.driveLine} + c.closing)
            << c.name << ": " << run.lines.join(u'\n').toStdString();
        // The copy stays in every case that wrote one, since neither failing mode allows a
        // deletion. In the clean case it was never written.
        EXPECT_EQ(dir.exists(QStringLiteral("Photos.exe")), c.wormPair) << c.name;
    }
}

// The program's own dry run: its exit statuses and JSON lines, and a tree
// left as it was (the in-process checks of every byte and mode are in
// host_quarantine_test).
TEST(WormsweepHeadless, DryRunExitsOneOnFindingsZeroOnACleanTreeAndDeletesNothing)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    const QDir dir(tree.path());
    ASSERT_TRUE(dir.mkpath(QStringLiteral("Photos")));
    Write(dir.filePath(QStringLiteral("Photos.exe")), 45056);

    // Every human-readable line of the dry run carries the same prefix. Exactly one line names the
    // copy as removed, yet the copy stays on disk.
    const ProcessRun lines = RunWormsweep({QStringLiteral("--dry-run"), tree.path()});
    EXPECT_EQ(lines.exitCode, 1) << lines.errors.toStdString();
    for (const QString &line : lines.lines)
        EXPECT_TRUE(line.startsWith(u"[未执行] ")) << line.toStdString();
    EXPECT_EQ(lines.lines.filter(u"Photos.exe已清除").size(), 1)
        << lines.lines.join(u'\n').toStdString();

    // With --json the same finding is printed as a single line carrying the reason and the byte
    // size. Exit status 1 still signals a finding.
    const ProcessRun json =
        RunWormsweep({QStringLiteral("--dry-run"), QStringLiteral("--json"), tree.path()});
    EXPECT_EQ(json.exitCode, 1);
    ASSERT_EQ(json.lines.size(), 1);
    EXPECT_TRUE(json.lines[0].contains(u"\"reason\":\"worm-copy\"")) << json.lines[0].toStdString();
    EXPECT_TRUE(json.lines[0].contains(u"\"size\":45056"));
    EXPECT_TRUE(dir.exists(QStringLiteral("Photos.exe")));

    ASSERT_TRUE(QFile::remove(dir.filePath(QStringLiteral("Photos.exe"))));
    // Once the copy is gone, a dry run over the same tree finds nothing and exits 0.
    const ProcessRun clean = RunWormsweep({QStringLiteral("--dry-run"), tree.path()});
    EXPECT_EQ(clean.exitCode, 0);

    // --json without --dry-run is expected to exit 2, the same status as the usage errors.
    EXPECT_EQ(RunWormsweep({QStringLiteral("--json"), tree.path()}).exitCode, 2);
}

bool HasChinese(const QString &text)
{
    // The ranges are the CJK block from radicals through unified ideographs, plus the fullwidth
    // forms. The second range catches a fullwidth colon even when no ideograph appears.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) ||
               (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
    });
}

// The usage errors and the help in the locale's language: English stays the
// help's language for every locale but Chinese ones; --lang chooses.
TEST(WormsweepHeadless, UsageErrorsExitWithTwoAndHelpWithZero)
{
    struct Case
    {
        const char *locale;
        QStringList options;
        const char *unknown;
        const char *missing;
        const char *usage;
    };
    // The Chinese messages appear under a zh_CN locale and under --lang zh_TW. --lang=en forces
    // English under a Chinese locale. Both the separate and the equals form of --lang are covered.
    const Case cases[] = {
        {"C.UTF-8",
         {},
         "unknown option: --bogus",
         "not a directory: /nonexistent/dir",
         "Usage: wormsweep"},
        {"en_US.UTF-8",
         {},
         "unknown option: --bogus",
         "not a directory: /nonexistent/dir",
         "Usage: wormsweep"},
        {"zh_CN.UTF-8", {}, "未知选项：--bogus", "不是目录：/nonexistent/dir", "用法：wormsweep"},
        {"zh_CN.UTF-8",
         {QStringLiteral("--lang=en")},
         "unknown option: --bogus",
         "not a directory: /nonexistent/dir",
         "Usage: wormsweep"},
        {"C.UTF-8",
         {QStringLiteral("--lang"), QStringLiteral("zh_TW")},
         "未知选项：--bogus",
         "不是目录：/nonexistent/dir",
         "用法：wormsweep"},
    };
    for (const Case &c : cases) {
        const QString locale = QString::fromLatin1(c.locale);
        SCOPED_TRACE(c.locale + c.options.join(u' ').toStdString());
        const ProcessRun unknown = RunWormsweep(
            c.options + QStringList{QStringLiteral("--headless"), QStringLiteral("--bogus")},
            locale);
        EXPECT_EQ(unknown.exitCode, 2);
        EXPECT_TRUE(unknown.errors.contains(QString::fromUtf8(c.unknown)))
            << unknown.errors.toStdString();
        // A usage error writes only to standard error; standard output stays empty.
        EXPECT_TRUE(unknown.lines.isEmpty());

        const ProcessRun missing =
            RunWormsweep(c.options + QStringList{QStringLiteral("--headless"),
                                                 QStringLiteral("/nonexistent/dir")},
                         locale);
        EXPECT_EQ(missing.exitCode, 2);
        EXPECT_TRUE(missing.errors.contains(QString::fromUtf8(c.missing)))
            << missing.errors.toStdString();

        const ProcessRun help =
            RunWormsweep(c.options + QStringList{QStringLiteral("--help")}, locale);
        EXPECT_EQ(help.exitCode, 0);
        EXPECT_TRUE(help.lines.value(0).startsWith(QString::fromUtf8(c.usage)))
            << help.lines.value(0).toStdString();
        // Only cases whose usage line begins with 'U', the English ones, are checked for an
        // all-English help text.
        if (c.usage[0] == 'U') {
            EXPECT_FALSE(HasChinese(help.lines.join(u'\n')))
                << help.lines.join(u'\n').toStdString();
        }
    }

    // -v as plugwatch takes it.
    for (const char *option : {"-v", "--version"}) {
        // The version line is "wormsweep" joined at compile time to the STICKGUARD_VERSION macro.
        // It is the same for -v and --version and takes no directory.
        const ProcessRun version = RunWormsweep({QString::fromLatin1(option)});
        EXPECT_EQ(version.exitCode, 0) << option;
        EXPECT_EQ(version.lines, QStringList{QStringLiteral("wormsweep " STICKGUARD_VERSION)})
            << option;
    }
}

// Under an English or a plain locale, the printed lines are English.
TEST(WormsweepHeadless, PrintsEnglishUnderOtherLocales)
{
    QTemporaryDir tree;
    ASSERT_TRUE(tree.isValid());
    ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("Photos")));
    for (const char *locale : {"en_US.UTF-8", "C.UTF-8"}) {
        // The copy is written again before each locale's run, because the previous run removed it.
        Write(QDir(tree.path()).filePath(QStringLiteral("Photos.exe")), 45056);
        const ProcessRun run =
            RunWormsweep({QStringLiteral("--headless"), tree.path()}, QString::fromLatin1(locale));
        EXPECT_EQ(run.exitCode, 1) << run.errors.toStdString();
        EXPECT_FALSE(run.lines.isEmpty());
        EXPECT_FALSE(HasChinese(run.lines.join(u'\n'))) << run.lines.join(u'\n').toStdString();
        // The run under each locale is checked by its last line, the English closing message with
        // a count of one.
        EXPECT_EQ(run.lines.value(run.lines.size() - 1),
                  QStringLiteral("Scan complete. Copies of Worm.Floder.a removed: 1"));
    }
}

TEST(CommandLine, ParsesModesAndDirectories)
{
    QTemporaryDir a;
    QTemporaryDir b;
    struct Case
    {
        QStringList arguments;
        bool headless;
        bool help;
        QStringList dirs;
        bool error;
    };
    // With no arguments the command line is in window mode with no directories. "--" ends the
    // options, so the path after it counts as a directory. An unknown option or a directory that
    // does not exist sets error.
    for (const Case &c : {
             Case{{}, false, false, {}, false},
             Case{{QStringLiteral("--headless")}, true, false, {}, false},
             Case{{QStringLiteral("--headless"), a.path(), b.path()},
                  true,
                  false,
                  {a.path(), b.path()},
                  false},
             Case{{a.path()}, false, false, {a.path()}, false},
             Case{{QStringLiteral("--help")}, false, true, {}, false},
             Case{{QStringLiteral("--headless"), QStringLiteral("--"), a.path()},
                  true,
                  false,
                  {a.path()},
                  false},
             Case{{QStringLiteral("-x")}, false, false, {}, true},
             Case{{QStringLiteral("--headless"), a.filePath(QStringLiteral("none"))},
                  true,
                  false,
                  {},
                  true},
         }) {
        const cleaner::CommandLine line = cleaner::ParseCommandLine(c.arguments);
        const std::string shown = c.arguments.join(u' ').toStdString();
        EXPECT_EQ(line.error.isEmpty(), !c.error) << shown;
        // Cases with an error check only that error is set, because the other fields are not
        // compared for them.
        if (c.error)
            continue;
        EXPECT_EQ(line.headless, c.headless) << shown;
        EXPECT_EQ(line.help, c.help) << shown;
        EXPECT_EQ(line.dirs, c.dirs) << shown;
    }
}

} // namespace
