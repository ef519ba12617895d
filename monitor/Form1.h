// plugwatch's main window: the log on the left, the column of five buttons in
// the middle, the options on the right. The monitoring itself lives in the
// controller; the window shows what it is told and forwards the clicks.
#pragma once

#include "host/Host.h"
#include "host/linux/DesktopNotifier.h"
#include "monitor/MonitorController.h"
#include "monitor/MonitorView.h"
#include "monitor/NoticePopup.h"

#include <QMainWindow>

#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QLabel;
class QListWidget;
class QMenu;

namespace xpcontrols {
class XPButton;
}

namespace monitor {

class Autostart;
class DateGuard;
class QuarantineWindow;
class TrayIcon;

class Form1 : public QMainWindow, public MonitorView
{
    Q_OBJECT
public:
    explicit Form1(host::Host &host, QWidget *parent = nullptr);
    ~Form1() override;

    MonitorController &Controller() { return *m_controller; }
    TrayIcon &Tray() { return *m_tray; }

    // The Load of the window: runs the start-up sequence, then shows the
    // window, centred, unless the start-up sent the program to the
    // background or ended it.
    void Load();

    // To the background: window minimised, then hidden.
    void MinimiseCommand();
    // Back from the background: window shown, then in the normal state.
    void RestoreCommand();

    // The quarantine the 文件 menu's and the icon menu's 隔离区 item show;
    // without one the items are disabled.
    void SetQuarantine(host::QuarantineAccess *access);
    // Shows the quarantine window (made on first use), its items read again.
    void ShowQuarantine();
    QuarantineWindow *Quarantine() { return m_quarantineWindow.get(); }

    // MonitorView
    void ClearLog() override;
    void AddLogLine(const QString &line) override;
    // A purge raises a desktop notification naming the drive and its files,
    // beside the popup and the log.
    void DrivePurged(const QString &root, const QStringList &lines) override;
    void SetStatusLine(const QString &text) override;
    void SetButtonEnabled(MonitorButton button, bool enabled) override;

    // The controls, named and placed as the window's layout stores them.
    QLabel *Label1 = nullptr;
    QLabel *Label3 = nullptr;
    QListWidget *List1 = nullptr;
    xpcontrols::XPButton *XPButton1 = nullptr;
    xpcontrols::XPButton *XPButton2 = nullptr;
    xpcontrols::XPButton *XPButton5 = nullptr;
    xpcontrols::XPButton *XPButton4 = nullptr;
    xpcontrols::XPButton *XPButton3 = nullptr;
    QLabel *Label5 = nullptr;
    QCheckBox *Check1 = nullptr;
    QLabel *Label4 = nullptr;
    QCheckBox *Check2 = nullptr;
    QLabel *Image1 = nullptr;
    QLabel *Label2 = nullptr;
    QMenu *mnuFile = nullptr;
    QAction *mnuQuarantine = nullptr;
    QAction *mnuExit = nullptr;
    QAction *about = nullptr;

    // Raises a desktop notification; tests put a recorder in its place.
    std::function<void(const host::linuxfs::DesktopNotice &)> notifyDesktop;

protected:
    // The window closed from outside ends the program like its exit commands.
    void closeEvent(QCloseEvent *event) override;

private:
    void BuildControls();
    void CentreOnScreen();

    std::unique_ptr<NoticePopup> m_notices;
    std::unique_ptr<MonitorController> m_controller;
    std::unique_ptr<Autostart> m_autostart;
    std::unique_ptr<DateGuard> m_dateGuard;
    std::unique_ptr<TrayIcon> m_tray;
    std::unique_ptr<host::linuxfs::DesktopNotifier> m_notifier;
    host::QuarantineAccess *m_quarantine = nullptr;
    std::unique_ptr<QuarantineWindow> m_quarantineWindow;
};

} // namespace monitor
