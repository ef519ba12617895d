// The monitor's state and its timers: start and stop of monitoring, the
// presence and removal watches, the sweep timer, the start-up sequence and the
// end of the program. It reaches the window only through MonitorView, the
// popup only through Notices and the system only through host::Host, so the
// same logic runs behind Form1 and in headless mode.
#pragma once

#include "host/DriveList.h"
#include "host/Host.h"
#include "monitor/MonitorView.h"

#include <QObject>
#include <QTimer>

#include <functional>

namespace monitor {

// The monitoring states, read from the three watch timers (Timer1 presence,
// Timer2 removal, Timer3 sweep).
enum class MonitorState
{
    Idle,     // off, on, off; no drive noticed yet
    Armed,    // on, off, off
    Sweeping, // off, on, on
    Paused,   // off, on, off after a drive was noticed
    Other,    // a start while sweeping: on, off, on until the next presence tick
};

class MonitorController : public QObject
{
    Q_OBJECT
public:
    // The steps of the start-up and of the end of the program that other parts
    // of the window provide. A step left empty is skipped.
    struct Hooks
    {
        // Step 2: remember the window state (SavedWindowState).
        std::function<void()> saveWindowState;
        // Step 3: tick or untick the autostart box Check1 (ticking it writes
        // the autostart value again).
        std::function<void(bool ticked)> setAutostartBox;
        // Step 3: the minimise command (window minimised and hidden).
        std::function<void()> minimiseCommand;
        // Step 4: set up the date guard.
        std::function<void()> setUpDateGuard;
        // Step 5: add the notification-area icon.
        std::function<void()> addTrayIcon;
        // Step 6: whether another instance of the program is already running.
        std::function<bool()> anotherInstanceRunning;
        // End of the program: remove the notification-area icon first.
        std::function<void()> removeTrayIcon;
        // End of the program: leave the event loop. Defaults to
        // QCoreApplication::exit(0).
        std::function<void()> quit;
    };

    enum class StartUpResult
    {
        ShowWindow, // the window is to be shown
        Background, // the start-up sent the program to the background
        Ended,      // another instance runs; the program has ended
    };

    MonitorController(host::Host &host, MonitorView &view, Notices &notices,
                      QObject *parent = nullptr);

    Hooks hooks;

    // The start-up sequence (the Load of the main window).
    StartUpResult StartUp();

    // XPButton1 and XPButton2.
    void StartMonitoring();
    void StopMonitoring();
    // Ends the program at once: removes the icon, stops every timer, and stops
    // a sweep that is waiting in a yield.
    void EndProgram();
    bool Ended() const { return m_ended; }

    // The ticks of Timer1, Timer2 and Timer3.
    void PresenceTick();
    void RemovalTick();
    void SweepTick();

    MonitorState State() const;
    int DriveCount() const { return m_driveCount; }

    // Main window timers, each at 1000 ms: Timer1 presence watch, Timer2
    // removal watch, Timer3 sweep, Timer4 popup countdown, Timer5 date guard.
    // Timer4 and Timer5 belong to the popup and the date guard, which connect
    // their own ticks.
    QTimer Timer1;
    QTimer Timer2;
    QTimer Timer3;
    QTimer Timer4;
    QTimer Timer5;

private:
    host::Host &m_host;
    MonitorView &m_view;
    Notices &m_notices;
    host::DriveList Drive1;
    int m_driveCount = 0;
    bool m_sweeping = false;
    bool m_ended = false;
};

} // namespace monitor
