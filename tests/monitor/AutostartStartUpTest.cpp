// The popup, the autostart box, the date guard, the icon and the launchers as
// the main window wires them in, on the fake host.
#include "monitor/Autostart.h"
#include "monitor/Form1.h"
#include "monitor/Form2.h"
#include "monitor/TrayIcon.h"

#include "tests/support/FakeHost.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace monitor {
namespace {

// Each test builds Form1 over a fresh FakeHost. The quit hook only counts calls, so ending the
// program never leaves the test binary. The destructor ends the program so that timers and the
// tray icon do not outlive the test.
class AutostartStartUpTest : public ::testing::Test
{
protected:
    AutostartStartUpTest() : form(host)
    {
        form.Controller().hooks.quit = [this] { ++quits; };
    }
    ~AutostartStartUpTest() override { form.Controller().EndProgram(); }

    // The autostart value that counts as this program's own entry.
    QString ownPath() { return host.ApplicationDir() + QStringLiteral("/plugwatch"); }
    // The popup once something has used it.
    static Form2 *popup()
    {
        // Returns the first top-level Form2, or nullptr while nothing has created one.
        for (QWidget *widget : QApplication::topLevelWidgets()) {
            if (auto *form2 = qobject_cast<Form2 *>(widget))
                return form2;
        }
        return nullptr;
    }

    testing_support::FakeHost host;
    Form1 form;
    int quits = 0;
};

// A stored value equal to ownPath makes Load start hidden and minimised with monitoring armed. The
// popup's text is set but the popup stays hidden.
TEST_F(AutostartStartUpTest, MatchingValueStartsInTheBackgroundWithMonitoringArmed)
{
    host.autostart[Autostart::ValueName()] = ownPath();
    form.Load();
    EXPECT_TRUE(form.Check1->isChecked());
    EXPECT_EQ(host.autostart[Autostart::ValueName()], ownPath());
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.windowState() & Qt::WindowMinimized);
    EXPECT_EQ(form.Controller().State(), MonitorState::Armed);
    ASSERT_NE(popup(), nullptr);
    EXPECT_EQ(popup()->Label3->text(), QStringLiteral("监控已开启"));
    EXPECT_FALSE(popup()->isVisible());
    EXPECT_TRUE(form.Controller().Timer4.isActive());
    EXPECT_TRUE(host.messages.empty());
}

// A foreign value leaves the box unchecked and the stored value untouched.
TEST_F(AutostartStartUpTest, OtherValueStartsInTheForegroundAndLeavesTheValue)
{
    host.autostart[Autostart::ValueName()] = QStringLiteral("/opt/elsewhere/plugwatch");
    form.Load();
    EXPECT_FALSE(form.Check1->isChecked());
    EXPECT_EQ(host.autostart[Autostart::ValueName()], QStringLiteral("/opt/elsewhere/plugwatch"));
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Controller().State(), MonitorState::Idle);
}

// Runs once in the foreground and once from the background. In the background case a left click on
// the tray is what shows the window. Centring allows one pixel of Manhattan distance for rounding.
TEST(AutostartStartUpCentreTest, WindowIsCentredWhenFirstShownNowOrFromTheBackground)
{
    const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
    for (const bool background : {false, true}) {
        testing_support::FakeHost host;
        Form1 form(host);
        form.Controller().hooks.quit = [] {};
        if (background)
            host.autostart[Autostart::ValueName()] =
                host.ApplicationDir() + QStringLiteral("/plugwatch");
        form.Load();
        EXPECT_EQ(form.isVisible(), !background);
        if (background)
            form.Tray().IconEvent(TrayIcon::LeftButtonUp);
        EXPECT_TRUE(form.isVisible()) << background;
        EXPECT_LE((form.frameGeometry().center() - centre).manhattanLength(), 1) << background;
        form.Controller().EndProgram();
    }
}

TEST_F(AutostartStartUpTest, DateGuardRunsFromStartUpAndCheck2TurnsItOff)
{
    form.Load();
    EXPECT_TRUE(form.Controller().Timer5.isActive());
    // Moves the fake clock before the guard reads it, and the label below shows the advanced time.
    host.Advance(1000);
    // One tick of the guard's own timer, at once.
    form.Controller().Timer5.start(0);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Label4->text(), QStringLiteral("当前时间： 2024-3-7 9:5:0"));

    form.Check2->click();
    EXPECT_FALSE(form.Controller().Timer5.isActive());
    EXPECT_EQ(form.Label4->text(), QStringLiteral("系统日期监控已关闭"));
    ASSERT_NE(popup(), nullptr);
    EXPECT_TRUE(popup()->isVisible());
    EXPECT_EQ(popup()->Label3->text(), QStringLiteral("系统日期监控已关闭"));
}

// With writes failing, the box falls back to unchecked. The three messages arrive in the order of
// the click, the button and the action.
TEST_F(AutostartStartUpTest, BoxAndLaunchersReachTheHost)
{
    form.Load();
    host.failAutostartWrites = true;
    form.Check1->click();
    EXPECT_FALSE(form.Check1->isChecked());
    QTest::mouseClick(form.XPButton3, Qt::LeftButton);
    form.about->trigger();
    ASSERT_EQ(host.messages.size(), 3u);
    EXPECT_EQ(host.messages[0].text, QStringLiteral("设置开机自启动失败"));
    EXPECT_EQ(host.messages[1].text,
              QStringLiteral("Stickguard没有找到,请将Stickguard放于同一目录下"));
    EXPECT_EQ(host.messages[2].text, QStringLiteral("Stickguard后台监控程序V2.0"));
}

// After hiding, the tray menu swaps which of minimise and restore is enabled. Closing from the
// tray removes the icon and quits exactly once.
TEST_F(AutostartStartUpTest, IconFromStartUpToTheEndAndBackgroundThroughIt)
{
    form.Load();
    EXPECT_TRUE(form.Tray().Added());
    QTest::mouseClick(form.XPButton1, Qt::LeftButton);
    QTest::mouseClick(form.XPButton5, Qt::LeftButton);
    EXPECT_FALSE(form.isVisible());
    EXPECT_FALSE(form.Tray().mnuTrayMinimize->isEnabled());
    EXPECT_TRUE(form.Tray().mnuTrayRestore->isEnabled());
    form.Tray().mnuTrayRestore->trigger();
    EXPECT_TRUE(form.isVisible());
    EXPECT_FALSE(form.windowState() & Qt::WindowMinimized);

    form.Tray().mnuTrayClose->trigger();
    EXPECT_TRUE(form.Controller().Ended());
    EXPECT_FALSE(form.Tray().Added());
    EXPECT_EQ(quits, 1);
}

TEST_F(AutostartStartUpTest, DoNotRemindAgainEndsTheProgram)
{
    form.Load();
    form.Controller().StartMonitoring();
    ASSERT_NE(popup(), nullptr);
    // Emitting the popup button's Click signal directly ends the program without showing the
    // popup.
    Q_EMIT popup()->XPButton1->Click();
    EXPECT_TRUE(form.Controller().Ended());
    EXPECT_EQ(quits, 1);
}

} // namespace
} // namespace monitor
