// plugwatch --headless run as a user would: a real program on a real
// temporary folder given as the only drive.
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <sched.h>
#include <sys/mount.h>

#include <linux/capability.h>
#include <sys/prctl.h>

namespace {

QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

class HeadlessTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The program's date guard may set the clock, which a test run as
        // root could really do: the programs started from here lose the right
        // to. Without that right in the first place the call fails harmlessly.
        ::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);
        ASSERT_TRUE(m_home.isValid());
        stick = m_home.filePath(QStringLiteral("stick"));
        ASSERT_TRUE(QDir().mkpath(stick));
        QDir().mkpath(m_home.filePath(QStringLiteral("config")));
        QDir().mkpath(m_home.filePath(QStringLiteral("runtime")));
        QFile::setPermissions(m_home.filePath(QStringLiteral("runtime")),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void TearDown() override
    {
        for (QProcess *process : {&first, &second}) {
            if (process->state() != QProcess::NotRunning) {
                process->kill();
                process->waitForFinished();
            }
        }
    }

    void Start(QProcess &process, const QStringList &more = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        if (!locale.isEmpty())
            env.insert(QStringLiteral("LC_ALL"), locale);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        env.insert(QStringLiteral("XDG_STATE_HOME"), m_home.filePath(QStringLiteral("state")));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.filePath(QStringLiteral("runtime")));
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(PLUGWATCH_PATH),
                      QStringList{QStringLiteral("--headless"),
                                  QStringLiteral("--only-given-roots"),
                                  QStringLiteral("--removable"), stick} +
                          more);
        ASSERT_TRUE(process.waitForStarted());
    }

    // Reads lines until `line` has been printed or the time is up.
    bool WaitForLine(QProcess &process, const QString &line, int ms)
    {
        QElapsedTimer clock;
        clock.start();
        for (;;) {
            while (process.canReadLine())
                output.append(QString::fromUtf8(process.readLine()).chopped(1));
            if (output.contains(line))
                return true;
            const int left = ms - static_cast<int>(clock.elapsed());
            if (left <= 0 || !process.waitForReadyRead(left))
                return output.contains(line);
        }
    }

    void WriteFile(const QString &name, const QByteArray &bytes)
    {
        QFile file(QDir(stick).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The locale plugwatch runs in; the test's own when empty.
    QString locale;
    QTemporaryDir m_home;
    QString stick;
    QProcess first;
    QProcess second;
    QStringList output;
};

TEST_F(HeadlessTest, PurgesTheStickAndNoticesItsRemoval)
{
    WriteFile(QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    WriteFile(QStringLiteral("setup.exe"), "MZ");
    const QString root = stick + u'/';
    QElapsedTimer sinceStart;
    sinceStart.start();
    Start(first);

    ASSERT_TRUE(WaitForLine(first, S("存在移动设备,监控已开启"), 3000))
        << output.join(u'\n').toStdString();
    const qint64 noticed = sinceStart.elapsed();
    ASSERT_TRUE(WaitForLine(first, root + S("setup.exe删除成功"), 2000))
        << output.join(u'\n').toStdString();
    const qint64 purged = sinceStart.elapsed();
    RecordProperty("noticed_ms", static_cast<int>(noticed));
    RecordProperty("purged_ms", static_cast<int>(purged));

    EXPECT_FALSE(QFile::exists(root + QStringLiteral("autorun.inf")));
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("setup.exe")));
    EXPECT_EQ(output,
              (QStringList{S("监控已开启"), S("目前监控已开启,正在监控中……"),
                           S("存在移动设备,监控已开启"), root + S("autorun.inf发现"),
                           root + S("autorun.inf 删除成功"), root + S("setup.exe删除成功")}));

    // Both files were kept first.
    const QDir quarantine(m_home.filePath(QStringLiteral("state/stickguard/quarantine")));
    EXPECT_EQ(quarantine.entryList(QDir::Dirs | QDir::NoDotAndDotDot).size(), 2);

    ASSERT_TRUE(QDir(stick).removeRecursively());
    EXPECT_TRUE(WaitForLine(first, S("移动设备被拔出,监控已关闭"), 3000))
        << output.join(u'\n').toStdString();

    first.terminate();
    ASSERT_TRUE(first.waitForFinished(3000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// A line break in the stick's folder or in the program its autorun.inf names
// is printed escaped, so no name can split a printed line or forge one.
TEST_F(HeadlessTest, NamesWithLineBreaksStayOnTheirLine)
{
    stick = m_home.filePath(QStringLiteral("sti\nck"));
    ASSERT_TRUE(QDir().mkpath(stick));
    WriteFile(QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=set\nup.exe\r\n");
    WriteFile(QStringLiteral("set\nup.exe"), "MZ");
    const QString root = m_home.filePath(QStringLiteral("sti\\nck/"));
    Start(first);

    ASSERT_TRUE(WaitForLine(first, root + S("set\\nup.exe删除成功"), 5000))
        << output.join(u'\n').toStdString();
    ASSERT_GE(output.size(), 3);
    EXPECT_EQ(output.mid(output.size() - 3),
              (QStringList{root + S("autorun.inf发现"), root + S("autorun.inf 删除成功"),
                           root + S("set\\nup.exe删除成功")}));
    EXPECT_FALSE(QFile::exists(stick + QStringLiteral("/set\nup.exe")));
}

// Under an English or a plain locale every printed line is English.
TEST_F(HeadlessTest, PrintsEnglishUnderOtherLocales)
{
    for (const char *name : {"en_US.UTF-8", "C.UTF-8"}) {
        SCOPED_TRACE(name);
        locale = QString::fromLatin1(name);
        output.clear();
        WriteFile(QStringLiteral("autorun.inf"), "[AutoRun]\r\nshellexecute=setup.exe\r\n");
        WriteFile(QStringLiteral("setup.exe"), "MZ");
        const QString root = stick + u'/';
        Start(first);
        ASSERT_TRUE(WaitForLine(first, u"Deleted " % root % u"setup.exe", 5000))
            << output.join(u'\n').toStdString();
        first.terminate();
        ASSERT_TRUE(first.waitForFinished(3000));
        while (first.canReadLine())
            output.append(QString::fromUtf8(first.readLine()).chopped(1));
        for (const QString &line : output) {
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) {
                return (c.unicode() >= 0x2E80 && c.unicode() <= 0x9FFF) ||
                       (c.unicode() >= 0xFF00 && c.unicode() <= 0xFFEF);
            })) << line.toStdString();
        }
        EXPECT_EQ(output.value(0), QStringLiteral("Monitoring is on"));
    }
}

// The stick is a mount of its own, in a mount namespace this test process
// takes for itself: while plugwatch monitors it and after it purged it, the
// stick unmounts without force between two passes, as the desktop's "safely
// remove" does it.
TEST_F(HeadlessTest, TheMonitoredStickCanBeUnmounted)
{
    if (::unshare(CLONE_NEWNS) != 0 ||
        ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", QFile::encodeName(stick).constData(), "tmpfs", 0, "size=1m") != 0)
        GTEST_SKIP() << "no mount namespace or tmpfs here";
    WriteFile(QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    WriteFile(QStringLiteral("setup.exe"), "MZ");
    Start(first);
    ASSERT_TRUE(WaitForLine(first, stick + S("/setup.exe删除成功"), 5000))
        << output.join(u'\n').toStdString();

    // A pass holds the stick for a moment: a few tries a pass's length apart.
    bool unmounted = false;
    for (int attempt = 0; attempt < 20 && !unmounted; ++attempt) {
        unmounted = ::umount2(QFile::encodeName(stick).constData(), 0) == 0;
        if (!unmounted)
            QThread::msleep(50);
    }
    EXPECT_TRUE(unmounted) << "the stick stays busy while plugwatch runs";
}

TEST_F(HeadlessTest, DryRunMakesOnePassChangesNothingAndExitsWithWhatItFound)
{
    WriteFile(QStringLiteral("autorun.inf"), "[AutoRun]\r\nopen=setup.exe\r\n");
    WriteFile(QStringLiteral("setup.exe"), "MZ");
    const QString root = stick + u'/';
    Start(first, {QStringLiteral("--dry-run")});
    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 1);
    WaitForLine(first, QString(), 0);
    EXPECT_EQ(output, (QStringList{S("[未执行] ") + root + S("autorun.inf发现"),
                                   S("[未执行] ") + root + S("autorun.inf 删除成功"),
                                   S("[未执行] ") + root + S("setup.exe删除成功")}));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("autorun.inf")));
    EXPECT_TRUE(QFile::exists(root + QStringLiteral("setup.exe")));
    EXPECT_FALSE(QFileInfo::exists(m_home.filePath(QStringLiteral("state/stickguard"))));

    QFile::remove(root + QStringLiteral("autorun.inf"));
    Start(second, {QStringLiteral("--dry-run"), QStringLiteral("--json")});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(second.readAllStandardOutput().isEmpty());
}

TEST_F(HeadlessTest, SecondStartFailsAndCtrlCEndsTheFirst)
{
    Start(first);
    ASSERT_TRUE(WaitForLine(first, S("监控已开启"), 3000));

    // The second fails with its message, before it says monitoring is on.
    Start(second);
    ASSERT_TRUE(second.waitForFinished(3000));
    EXPECT_EQ(second.exitCode(), 1);
    EXPECT_EQ(second.readAllStandardOutput(), QByteArray());
    EXPECT_EQ(second.readAllStandardError(), "plugwatch: another instance is running\n");
    EXPECT_EQ(first.state(), QProcess::Running);

    ::kill(static_cast<pid_t>(first.processId()), SIGINT);
    ASSERT_TRUE(first.waitForFinished(3000));
    EXPECT_EQ(first.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first.exitCode(), 0);
}

// Folders given as drives that are not folders now are named at start, on
// standard error and in the log; the one that is a folder is watched as
// before, and one that appears later counts from then on.
TEST_F(HeadlessTest, FoldersThatAreNotFoldersAreNamedAtStart)
{
    const QString missing = m_home.filePath(QStringLiteral("later"));
    const QString file = m_home.filePath(QStringLiteral("a-file"));
    QFile(file).open(QIODevice::WriteOnly);
    Start(first, {QStringLiteral("--removable"), missing, QStringLiteral("--fixed"), file});

    ASSERT_TRUE(WaitForLine(first, S("目前监控已开启,正在监控中……"), 3000))
        << output.join(u'\n').toStdString();
    EXPECT_EQ(output.mid(0, 2), (QStringList{u"指定的驱动器目录" % missing % u"不存在",
                                             u"指定的驱动器目录" % file % u"不是文件夹"}));
    const QString errors = QString::fromUtf8(first.readAllStandardError());
    EXPECT_TRUE(errors.contains(u"plugwatch: warning: --removable " % missing %
                                u": no such folder; it counts as a drive while it is a folder"))
        << errors.toStdString();
    EXPECT_TRUE(errors.contains(u"plugwatch: warning: --fixed " % file % u": not a folder"))
        << errors.toStdString();

    ASSERT_TRUE(QDir().mkpath(missing));
    QFile autorun(missing + QStringLiteral("/autorun.inf"));
    ASSERT_TRUE(autorun.open(QIODevice::WriteOnly));
    autorun.write("[AutoRun]\r\nopen=setup.exe\r\n");
    autorun.close();
    EXPECT_TRUE(WaitForLine(first, missing + S("/setup.exe不存在"), 5000))
        << output.join(u'\n').toStdString();
}

// The command line is read before any window system is asked for: without a
// display a mistyped option is a usage error, and the help and the version
// are printed, in English but for Chinese locales.
TEST(PlugwatchCommandLine, AnsweredWithoutADisplay)
{
    struct Case
    {
        const char *locale;
        QStringList arguments;
        int exitCode;
        const char *output; // on standard output for 0, standard error otherwise
    };
    const Case cases[] = {
        {"C.UTF-8", {QStringLiteral("--bogus")}, 1, "Unknown option 'bogus'"},
        {"C.UTF-8", {QStringLiteral("--removable")}, 1, "Missing value after '--removable'"},
        {"C.UTF-8", {QStringLiteral("--help")}, 0, "Treat DIR as the root of a fixed drive"},
        {"zh_CN.UTF-8", {QStringLiteral("--help")}, 0, "将目录DIR在其存在期间视为本地磁盘的根目录"},
        {"zh_CN.UTF-8",
         {QStringLiteral("--lang=en"), QStringLiteral("--help")},
         0,
         "--only-given-roots"},
        {"zh_CN.UTF-8", {QStringLiteral("--bogus")}, 1, "plugwatch --help"},
        {"C.UTF-8", {QStringLiteral("-v")}, 0, "plugwatch "},
        {"C.UTF-8", {QStringLiteral("--dry-run")}, 2, "--dry-run needs --headless"},
    };
    for (const Case &c : cases) {
        QProcess process;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("DISPLAY"));
        env.remove(QStringLiteral("WAYLAND_DISPLAY"));
        env.remove(QStringLiteral("QT_QPA_PLATFORM"));
        env.insert(QStringLiteral("LC_ALL"), QString::fromLatin1(c.locale));
        process.setProcessEnvironment(env);
        process.start(QStringLiteral(PLUGWATCH_PATH), c.arguments);
        ASSERT_TRUE(process.waitForFinished(10000));
        const std::string shown =
            std::string(c.locale) + ' ' + c.arguments.join(u' ').toStdString();
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << shown;
        EXPECT_EQ(process.exitCode(), c.exitCode) << shown;
        const QByteArray text =
            c.exitCode == 0 ? process.readAllStandardOutput() : process.readAllStandardError();
        EXPECT_TRUE(text.contains(QByteArray(c.output))) << shown << ": " << text.constData();
    }
}

} // namespace
