/*
 * Ties a notification-area icon and its menu to a main window. Menu items call the Actions
 * functions or the minimise and restore commands, and icon activations become the two mouse codes
 * that IconEvent handles. An event filter on the window runs WindowResized on each resize or state
 * change; it keeps the menu items enabled to match and records SavedWindowState as the last state
 * that was not minimised, which a left click restores. Add and Remove show and hide the icon, and
 * m_added lets the destructor call Remove again without effect.
 */
#include "monitor/TrayIcon.h"

#include "monitor/Artwork.h"

#include <QCoreApplication>
#include <QCursor>
#include <QEvent>

namespace monitor {

// Minimised takes priority over maximised when both flags are set; full screen counts as
// maximised.
int WindowStateOf(const QWidget &window)
{
    const Qt::WindowStates state = window.windowState();
    if (state & Qt::WindowMinimized)
        return WindowMinimised;
    if (state & (Qt::WindowMaximized | Qt::WindowFullScreen))
        return WindowMaximised;
    return WindowNormal;
}

// Any value other than minimised or maximised gives the normal state.
void SetWindowStateValue(QWidget &window, int state)
{
    switch (state) {
    case WindowMinimised:
        window.setWindowState(Qt::WindowMinimized);
        break;
    case WindowMaximised:
        window.setWindowState(Qt::WindowMaximized);
        break;
    default:
        window.setWindowState(Qt::WindowNoState);
        break;
    }
}

TrayIcon::TrayIcon(QWidget &mainWindow, Actions actions)
    : m_window(mainWindow), m_actions(std::move(actions)),
      m_menu(std::make_unique<QMenu>(QStringLiteral("Popup"))),
      m_icon(std::make_unique<QSystemTrayIcon>())
{
    // Each slot refers to the member of m_actions rather than a copy, and it checks that member at
    // click time; an empty function makes the item do nothing.
    const auto run = [](const std::function<void()> &action) {
        return [&action] {
            if (action)
                action();
        };
    };
    mnuTrayChangeIcon =
        m_menu->addAction(QCoreApplication::translate("TrayIcon", "调用Stickguard查杀(&I) "));
    mnuTrayRestore = m_menu->addAction(QCoreApplication::translate("TrayIcon", "显示监控程序(&R)"));
    mnuTrayMinimize = m_menu->addAction(QCoreApplication::translate("TrayIcon", "最小化(&N)"));
    mnuTrayMaximize =
        m_menu->addAction(QCoreApplication::translate("TrayIcon", "访问官方网站(&X)"));
    mnuTrayQuarantine = m_menu->addAction(QCoreApplication::translate("TrayIcon", "隔离区(&Q)"));
    mnuTrayLine = m_menu->addSeparator();
    mnuTrayClose = m_menu->addAction(QCoreApplication::translate("TrayIcon", "退出监控(&C)"));
    connect(mnuTrayChangeIcon, &QAction::triggered, this, run(m_actions.launchCleaner));
    connect(mnuTrayRestore, &QAction::triggered, this, &TrayIcon::RestoreCommand);
    connect(mnuTrayMinimize, &QAction::triggered, this, &TrayIcon::MinimiseCommand);
    connect(mnuTrayMaximize, &QAction::triggered, this, run(m_actions.openWebSite));
    connect(mnuTrayClose, &QAction::triggered, this, run(m_actions.endProgram));
    connect(mnuTrayQuarantine, &QAction::triggered, this, run(m_actions.openQuarantine));

    // The menu is the icon's own, so that a StatusNotifier host gets it with
    // the icon and shows it itself. A notification area of the older kind
    // has Qt pop it up at the click; what is not open by then is popped here.
    openMenu = [](QMenu &menu, QPoint at) {
        // Skips a menu that is already open, such as one Qt has already popped up as the icon's
        // context menu.
        if (!menu.isVisible())
            menu.popup(at);
    };
    m_icon->setContextMenu(m_menu.get());

    // The main window's own icon; ours when the window has none.
    const QIcon windowIcon = m_window.windowIcon();
    m_icon->setIcon(windowIcon.isNull() ? WindowIcon() : windowIcon);
    m_icon->setToolTip(ToolTip());
    connect(m_icon.get(), &QSystemTrayIcon::activated, this,
            [this](QSystemTrayIcon::ActivationReason reason) {
                // Other activation reasons, such as a double click, are ignored.
                if (reason == QSystemTrayIcon::Trigger)
                    IconEvent(LeftButtonUp);
                else if (reason == QSystemTrayIcon::Context)
                    IconEvent(RightButtonUp);
            });
    // From here on, every resize or state change of the window reaches WindowResized.
    m_window.installEventFilter(this);
}

TrayIcon::~TrayIcon()
{
    m_window.removeEventFilter(this);
    Remove();
}

void TrayIcon::SaveStartUpWindowState()
{
    const int state = WindowStateOf(m_window);
    // For example, a window that starts minimised saves normal, so the first left click shows it
    // as a normal window instead of leaving it minimised.
    SavedWindowState = state == WindowMinimised ? WindowNormal : state;
}

void TrayIcon::Add()
{
    m_icon->show();
    m_added = true;
}

void TrayIcon::Remove()
{
    if (!m_added)
        return;
    m_icon->hide();
    m_added = false;
}

void TrayIcon::IconEvent(int code)
{
    if (code == LeftButtonUp) {
        if (WindowStateOf(m_window) == WindowMinimised) {
            SetWindowStateValue(m_window, SavedWindowState);
            // A minimised main window is hidden and has no taskbar button:
            // bring it into sight as well.
            m_window.show();
        }
    } else if (code == RightButtonUp) {
        openMenu(*m_menu, QCursor::pos());
    }
}

void TrayIcon::MinimiseCommand()
{
    SetWindowStateValue(m_window, WindowMinimised);
    // The state change passes through the event filter to WindowResized, which keeps the earlier
    // saved state because the new state is minimised.
    m_window.hide();
}

void TrayIcon::RestoreCommand()
{
    m_window.show();
    // The window is shown first and then set to the normal state, which undoes the hide done by
    // MinimiseCommand.
    SetWindowStateValue(m_window, WindowNormal);
}

void TrayIcon::WindowResized()
{
    const int state = WindowStateOf(m_window);
    mnuTrayMaximize->setEnabled(state != WindowMaximised);
    mnuTrayMinimize->setEnabled(state != WindowMinimised);
    mnuTrayRestore->setEnabled(state != WindowNormal);
    // For example, a maximised window (2) that is then minimised keeps 2 here, so a later left
    // click brings it back maximised.
    if (state != WindowMinimised)
        SavedWindowState = state;
}

bool TrayIcon::eventFilter(QObject *watched, QEvent *event)
{
    // Events are only watched, never filtered out: the base class decides as usual.
    if (watched == &m_window &&
        (event->type() == QEvent::Resize || event->type() == QEvent::WindowStateChange))
        WindowResized();
    return QObject::eventFilter(watched, event);
}

} // namespace monitor
