// The autostart box and the start-up comparison, on the fake host's in-memory
// autostart store and once on the Linux backend in a temporary folder.
#include "monitor/Autostart.h"

#include "host/ShownText.h"
#include "host/linux/LinuxHost.h"
#include "tests/support/FakeHost.h"

#include <QCheckBox>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace monitor {
namespace {

using testing_support::FakeHost;

// Each test gets a fresh fake host with an empty in-memory autostart store and message list, so no
// entry or warning carries over between tests.
class AutostartTest : public ::testing::Test
{
protected:
    // The check box is wired in the body, after every member is built, so ticking or unticking
    // `check1` in a test goes through `Check1Click` and its result sets the box back.
    AutostartTest() : autostart(host) { autostart.ConnectCheck1(check1); }

    // The fake host's application folder plus the program name: the exact value a successful tick
    // must store.
    QString ownPath() { return host.ApplicationDir() + QStringLiteral("/plugwatch"); }
    void expectWarning()
    {
        // ASSERT stops the helper before `messages[0]` is read when the count is wrong, so an
        // empty list cannot be indexed.
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, QStringLiteral("设置开机自启动失败"));
        EXPECT_EQ(host.messages[0].style, 16);
        EXPECT_EQ(host.messages[0].title, QStringLiteral("警告"));
    }

    // Members start in this order, so `host` exists before `autostart` takes it in the initializer
    // list; `check1` is destroyed first.
    FakeHost host;
    Autostart autostart;
    QCheckBox check1;
};

TEST_F(AutostartTest, StartUpMatchesOnlyTheExactOwnPath)
{
    const QString app = host.ApplicationDir();
    struct Case
    {
        std::optional<QString> value;
        bool matches;
    };
    // Only the first case is the exact own path; a missing value, another folder, different letter
    // case and an added suffix must all be rejected.
    const Case cases[] = {
        {app + QStringLiteral("/plugwatch"), true},
        {std::nullopt, false},
        {QStringLiteral("/opt/other/plugwatch"), false},
        {app + QStringLiteral("/Plugwatch"), false},
        {app + QStringLiteral("/plugwatch.exe"), false},
        {QString(), false},
    };
    for (const Case &c : cases) {
        // Cleared for every case so the lookup sees only that case's value, or none.
        host.autostart.clear();
        if (c.value)
            host.autostart[Autostart::ValueName()] = *c.value;
        // `"-"` labels the case with no stored value in a failure message.
        EXPECT_EQ(autostart.NamesThisProgram(), c.matches)
            << c.value.value_or(QStringLiteral("-")).toStdString();
    }
}

TEST_F(AutostartTest, TickingWritesTheOwnPathAndUntickingDeletesIt)
{
    check1.setChecked(true);
    EXPECT_EQ(host.autostart,
              (std::map<QString, QString>{{QStringLiteral("plugwatch"), ownPath()}}));
    EXPECT_TRUE(autostart.NamesThisProgram());
    check1.setChecked(false);
    EXPECT_TRUE(host.autostart.empty());
    EXPECT_FALSE(check1.isChecked());
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AutostartTest, UntickingWithNoValueDoesNothingVisible)
{
    // In every call in these tests, the return is what the box should show: true only after a tick
    // that was stored.
    EXPECT_FALSE(autostart.Check1Click(false));
    EXPECT_TRUE(host.messages.empty());
}

TEST_F(AutostartTest, FailedWriteLeavesTheBoxUntickedAndWarns)
{
    // The fake store now refuses writes, so the tick cannot stick and the box is unticked again.
    host.failAutostartWrites = true;
    check1.setChecked(true);
    EXPECT_FALSE(check1.isChecked());
    EXPECT_TRUE(host.autostart.empty());
    expectWarning();
}

// A program path the entry cannot hold is refused, and the warning names it,
// escaped as lines show names.
TEST_F(AutostartTest, ARefusedPathIsNamedInTheWarning)
{
    const struct
    {
        host::RegWriteResult refusal;
        QByteArray dir;
        QString text;
    } cases[] = {
        {host::RegWriteResult::PathHasUnwritableCharacter, "/opt/a\x01",
         QStringLiteral(
             "设置开机自启动失败,程序路径含有自启动项无法写入的字符：/opt/a\\x01/plugwatch")},
        {host::RegWriteResult::PathNotUtf8, "/opt/\xff",
         QStringLiteral("设置开机自启动失败,程序路径不是UTF-8编码的文本：/opt/\\xff/plugwatch")},
    };
    for (const auto &c : cases) {
        // Cleared per case so each refusal must raise exactly one message of its own.
        host.messages.clear();
        host.autostartRefusal = c.refusal;
        // The raw bytes are decoded into a name, and the warning must show the bad byte escaped,
        // for example `\x01`.
        host.SetApplicationDir(host::DecodeName(c.dir));
        EXPECT_FALSE(autostart.Check1Click(true));
        EXPECT_TRUE(host.autostart.empty());
        ASSERT_EQ(host.messages.size(), 1u);
        EXPECT_EQ(host.messages[0].text, c.text);
        EXPECT_EQ(host.messages[0].title, QStringLiteral("警告"));
    }
}

TEST_F(AutostartTest, FailedDeleteLeavesTheBoxTickedAndWarns)
{
    check1.setChecked(true);
    // Set only after the successful tick, so only the deletion fails and the stored value must
    // survive.
    host.failAutostartWrites = true;
    check1.setChecked(false);
    EXPECT_TRUE(check1.isChecked());
    EXPECT_EQ(host.autostart[Autostart::ValueName()], ownPath());
    expectWarning();
}

TEST(AutostartEntryTest, LinuxEntryHoldsTheOwnPathInItsExecLine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    host::linuxfs::LinuxHostOptions options;
    // The Linux backend writes its `.desktop` entry under the temporary folder, where the test
    // reads it back.
    options.autostartDir = dir.filePath(QStringLiteral("autostart"));
    host::linuxfs::LinuxHost linuxHost(options);
    Autostart autostart(linuxHost);

    ASSERT_TRUE(autostart.Check1Click(true));
    QFile entry(options.autostartDir + QStringLiteral("/plugwatch.desktop"));
    ASSERT_TRUE(entry.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(entry.readAll());
    // The path is quoted in the `Exec` line and ends the line.
    const QString exec =
        QStringLiteral("Exec=\"") + linuxHost.ApplicationDir() + QStringLiteral("/plugwatch\"\n");
    EXPECT_TRUE(text.contains(exec)) << text.toStdString();
    EXPECT_TRUE(autostart.NamesThisProgram());

    // Unticking returns false and must remove the file.
    EXPECT_FALSE(autostart.Check1Click(false));
    EXPECT_FALSE(entry.exists());
}

} // namespace
} // namespace monitor
