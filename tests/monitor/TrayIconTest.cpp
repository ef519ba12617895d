// The icon menu: captions, the enabling table, the icon's click codes and the
// menu's commands on a plain main window.
#include "monitor/TrayIcon.h"

#include <gtest/gtest.h>

namespace monitor {
namespace {

class TrayIconTest : public ::testing::Test
{
protected:
    // The three callbacks count calls; the last test shows which menu items reach which callback.
    TrayIconTest()
        : tray(window, {[this] { ++cleanerStarts; }, [this] { ++webSites; }, [this] { ++ends; }})
    {
        window.resize(400, 300);
        // Records the menu instead of popping it up, so the tests can check what would have
        // opened.
        tray.openMenu = [this](QMenu &menu, QPoint) { opened.push_back(&menu); };
    }

    // The enabled states of mnuTrayMaximize, mnuTrayMinimize and mnuTrayRestore, compared as a
    // whole through the defaulted equality.
    struct Enabled
    {
        bool maximize, minimize, restore;
        friend bool operator==(const Enabled &, const Enabled &) = default;
    };
    Enabled enabled() const
    {
        return {tray.mnuTrayMaximize->isEnabled(), tray.mnuTrayMinimize->isEnabled(),
                tray.mnuTrayRestore->isEnabled()};
    }

    // Declared before tray, so the window is built first and destroyed last, outliving the icon
    // that refers to it.
    QWidget window;
    int cleanerStarts = 0, webSites = 0, ends = 0;
    std::vector<QMenu *> opened;
    TrayIcon tray;
};

TEST_F(TrayIconTest, MenuItemsAndTooltip)
{
    QStringList captions;
    for (const QAction *action : tray.mnuTray().actions())
        captions << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(captions,
              QStringList({QStringLiteral("调用Stickguard查杀(&I) "),
                           QStringLiteral("显示监控程序(&R)"), QStringLiteral("最小化(&N)"),
                           QStringLiteral("访问官方网站(&X)"), QStringLiteral("隔离区(&Q)"),
                           QStringLiteral("-"), QStringLiteral("退出监控(&C)")}));
    EXPECT_EQ(tray.Icon().toolTip(), QStringLiteral("Stickguard正在监控中,点击右键显示更多"));
    EXPECT_FALSE(tray.Icon().icon().isNull());
}

TEST_F(TrayIconTest, EnablingTableFollowsEveryStateChange)
{
    // Before the window has been shown and resized, all three items are enabled.
    EXPECT_EQ(enabled(), (Enabled{true, true, true})); // until the first resize
    window.show();
    struct Case
    {
        Qt::WindowState state;
        Enabled expected;
        int saved;
    };
    // The saved state follows the last state that was not minimised: minimising after maximised
    // keeps WindowMaximised, and minimising after normal keeps WindowNormal.
    const Case cases[] = {
        {Qt::WindowNoState, {true, true, false}, WindowNormal},
        {Qt::WindowMaximized, {false, true, true}, WindowMaximised},
        {Qt::WindowMinimized, {true, false, true}, WindowMaximised},
        {Qt::WindowNoState, {true, true, false}, WindowNormal},
        {Qt::WindowMinimized, {true, false, true}, WindowNormal},
    };
    for (const Case &c : cases) {
        window.setWindowState(c.state);
        EXPECT_EQ(enabled(), c.expected) << c.state;
        EXPECT_EQ(tray.SavedWindowState, c.saved) << c.state;
    }
}

TEST_F(TrayIconTest, LeftClickRestoresOnlyAMinimisedWindow)
{
    window.show();
    tray.IconEvent(TrayIcon::LeftButtonUp);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(WindowStateOf(window), WindowNormal);

    window.setWindowState(Qt::WindowMaximized);
    // Minimising from the icon hides the window, reports it minimised and disables only the
    // minimise item.
    tray.MinimiseCommand();
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(WindowStateOf(window), WindowMinimised);
    EXPECT_EQ(enabled(), (Enabled{true, false, true}));

    // Codes other than LeftButtonUp and RightButtonUp neither show the window nor open the menu.
    for (const int ignored : {512, 513, 515, 516, 518, 0})
        tray.IconEvent(ignored);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(opened.empty());

    // A left click from Qt restores the saved state, here maximised, rather than always normal.
    Q_EMIT tray.Icon().activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(WindowStateOf(window), WindowMaximised);
}

TEST_F(TrayIconTest, RightClickOpensTheMenu)
{
    Q_EMIT tray.Icon().activated(QSystemTrayIcon::Context);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], &tray.mnuTray());
    // Qt's Context activation and the RightButtonUp code both reach openMenu with mnuTray.
    tray.IconEvent(TrayIcon::RightButtonUp);
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(TrayIconTest, DefaultOpenPopsTheMenuUp)
{
    // Given no callbacks and with its openMenu left as it is, this icon pops its menu up for real;
    // hiding it keeps it from lingering after the test.
    TrayIcon plain(window, {});
    plain.IconEvent(TrayIcon::RightButtonUp);
    EXPECT_TRUE(plain.mnuTray().isVisible());
    plain.mnuTray().hide();
}

// The menu is the icon's own, so StatusNotifier hosts get it with the icon;
// where the notification area has Qt open it at the click, the right-click
// code does not open it a second time elsewhere.
TEST_F(TrayIconTest, MenuIsTheIconsOwnAndOpensOnce)
{
    TrayIcon plain(window, {});
    EXPECT_EQ(plain.Icon().contextMenu(), &plain.mnuTray());
    plain.mnuTray().popup(QPoint(100, 100));
    const QPoint place = plain.mnuTray().pos();
    // With the menu already up, the right-click code leaves it where it is rather than opening it
    // again.
    plain.IconEvent(TrayIcon::RightButtonUp);
    EXPECT_TRUE(plain.mnuTray().isVisible());
    EXPECT_EQ(plain.mnuTray().pos(), place);
    plain.mnuTray().hide();
}

TEST_F(TrayIconTest, BackgroundThenShowBringsTheWindowBackNormal)
{
    window.show();
    tray.MinimiseCommand();
    EXPECT_FALSE(window.isVisible());
    // Restoring after a minimise from normal brings the window back normal, so only the restore
    // item is disabled.
    tray.mnuTrayRestore->trigger();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(WindowStateOf(window), WindowNormal);
    EXPECT_EQ(enabled(), (Enabled{true, true, false}));
    tray.mnuTrayMinimize->trigger();
    EXPECT_FALSE(window.isVisible());
}

TEST_F(TrayIconTest, MenuCommandsReachTheirActions)
{
    // mnuTrayChangeIcon reaches the first callback, mnuTrayMaximize the second and mnuTrayClose
    // the third, once each.
    tray.mnuTrayChangeIcon->trigger();
    tray.mnuTrayMaximize->trigger();
    tray.mnuTrayClose->trigger();
    EXPECT_EQ(cleanerStarts, 1);
    EXPECT_EQ(webSites, 1);
    EXPECT_EQ(ends, 1);
}

TEST_F(TrayIconTest, StartUpSavesNormalForAMinimisedWindow)
{
    window.setWindowState(Qt::WindowMinimized);
    tray.SavedWindowState = WindowMaximised;
    // At start-up, a window that is minimised overwrites whatever was saved with WindowNormal.
    tray.SaveStartUpWindowState();
    EXPECT_EQ(tray.SavedWindowState, WindowNormal);
}

TEST_F(TrayIconTest, IconIsAddedAndRemoved)
{
    EXPECT_FALSE(tray.Added());
    tray.Add();
    EXPECT_TRUE(tray.Added());
    tray.Remove();
    EXPECT_FALSE(tray.Added());
    // Removing the icon also leaves it hidden.
    EXPECT_FALSE(tray.Icon().isVisible());
}

} // namespace
} // namespace monitor
