// On a real X display with a notification area (started by
// TrayIconXvfbTest.sh): the icon appears with its tooltip, a right click on it
// opens mnuTray, and a notice slides up at the bottom-right corner and away
// again after its five-second countdown, all on real timers.
#include "monitor/NoticePopup.h"
#include "monitor/TrayIcon.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <gtest/gtest.h>

namespace monitor {
namespace {

// Runs events until `done` holds or `ms` have passed.
template <typename Done> bool WaitFor(Done done, int ms)
{
    QElapsedTimer waited;
    waited.start();
    while (!done() && waited.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

TEST(TrayIconXvfbTest, IconWithTooltipAndRightClickMenu)
{
    ASSERT_TRUE(WaitFor([] { return QSystemTrayIcon::isSystemTrayAvailable(); }, 5000));
    QWidget window;
    TrayIcon tray(window, {});
    tray.Add();
    // Valid once the notification area has taken the icon in.
    ASSERT_TRUE(WaitFor(
        [&] {
            const QRect place = tray.Icon().geometry();
            return place.isValid() && place.topLeft() != QPoint(0, 0);
        },
        5000));
    EXPECT_EQ(tray.Icon().toolTip(), QStringLiteral("Stickguard正在监控中,点击右键显示更多"));

    // The notification area may still move the icon while it settles: a
    // click that came too early is made again where the icon now is.
    bool shown = false;
    for (int attempt = 0; attempt < 5 && !shown; ++attempt) {
        const QPoint centre = tray.Icon().geometry().center();
        QProcess::execute(QStringLiteral("xdotool"),
                          {QStringLiteral("mousemove"), QString::number(centre.x()),
                           QString::number(centre.y()), QStringLiteral("click"),
                           QStringLiteral("3")});
        shown = WaitFor([&] { return tray.mnuTray().isVisible(); }, 1000);
    }
    EXPECT_TRUE(shown);
    tray.mnuTray().hide();
    tray.Remove();
}

TEST(TrayIconXvfbTest, NoticeSlidesUpAndAwayAfterFiveSeconds)
{
    QTimer timer4;
    timer4.setInterval(1000);
    NoticePopup popup(timer4);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    QElapsedTimer clock;
    clock.start();
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    popup.StartCountdown();
    Form2 &form = popup.Popup();
    const int shownTop = screen.height() * TwipsPerPixel - form.Height();
    ASSERT_TRUE(WaitFor([&] { return !form.Timer1().isActive(); }, 3000));
    EXPECT_LE(form.Top(), shownTop);
    EXPECT_EQ(form.geometry().right(), screen.right());
    EXPECT_GE(form.geometry().bottom(), screen.bottom() - 4);
    EXPECT_TRUE(form.isVisible());

    ASSERT_TRUE(WaitFor([&] { return form.Timer2().isActive(); }, 7000));
    EXPECT_GE(clock.elapsed(), 4500);
    EXPECT_EQ(form.Label4->text(), QStringLiteral("此窗口会在0秒后自动关闭……"));
    ASSERT_TRUE(WaitFor([&] { return !form.Timer2().isActive(); }, 3000));
    EXPECT_EQ(form.Top(), screen.height() * TwipsPerPixel);
    EXPECT_EQ(form.pos().y(), screen.height());
}

} // namespace
} // namespace monitor
