// The notification-area icon of plugwatch and its menu mnuTray. A right click
// on the icon opens the menu, a left click brings back a minimised main
// window; the main window's resizes keep three items of the menu enabled to
// match its state. The minimise command also serves "转入后台" and the
// autostart start-up.
#pragma once

#include <QAction>
#include <QMenu>
#include <QObject>
#include <QPoint>
#include <QSystemTrayIcon>
#include <QWidget>

#include <QCoreApplication>
#include <functional>
#include <memory>

namespace monitor {

enum WindowStateValue : int
{
    WindowNormal = 0,
    WindowMinimised = 1,
    WindowMaximised = 2,
};

// The state of a window as one of the three values.
int WindowStateOf(const QWidget &window);
void SetWindowStateValue(QWidget &window, int state);

class TrayIcon : public QObject
{
public:
    // The icon's mouse codes: left and right button released.
    static constexpr int LeftButtonUp = 514;
    static constexpr int RightButtonUp = 517;

    struct Actions
    {
        std::function<void()> launchCleaner;    // mnuTrayChangeIcon
        std::function<void()> openWebSite;      // mnuTrayMaximize
        std::function<void()> endProgram;       // mnuTrayClose
        std::function<void()> openQuarantine{}; // mnuTrayQuarantine
    };

    TrayIcon(QWidget &mainWindow, Actions actions);
    ~TrayIcon() override;

    static QString ToolTip()
    {
        return QCoreApplication::translate("TrayIcon", "Stickguard正在监控中,点击右键显示更多");
    }

    // Step 2 of the start-up: remember the window state, normal for a
    // minimised window.
    void SaveStartUpWindowState();
    // Step 5 of the start-up, and the removal at every end of the program.
    void Add();
    void Remove();
    bool Added() const { return m_added; }

    // An icon event with its mouse code; codes other than 514 and 517 are
    // ignored.
    void IconEvent(int code);
    void MinimiseCommand();
    void RestoreCommand();
    // The main window's size or state changed.
    void WindowResized();

    int SavedWindowState = WindowNormal;

    QSystemTrayIcon &Icon() { return *m_icon; }
    QMenu &mnuTray() { return *m_menu; }
    QAction *mnuTrayChangeIcon = nullptr;
    QAction *mnuTrayRestore = nullptr;
    QAction *mnuTrayMinimize = nullptr;
    QAction *mnuTrayMaximize = nullptr;
    QAction *mnuTrayQuarantine = nullptr;
    QAction *mnuTrayLine = nullptr;
    QAction *mnuTrayClose = nullptr;

    // Opens the menu at a place; pops it up at the mouse unless a test
    // replaces it.
    std::function<void(QMenu &, QPoint)> openMenu;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget &m_window;
    Actions m_actions;
    std::unique_ptr<QMenu> m_menu;
    std::unique_ptr<QSystemTrayIcon> m_icon;
    bool m_added = false;
};

} // namespace monitor
