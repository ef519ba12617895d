// What the monitor's logic needs from its window: the log list, the status
// line and the enabled state of the start, stop and background buttons.
// Form1 is the window that provides it; the headless mode prints instead.
#pragma once

#include <QString>
#include <QStringList>

namespace monitor {

// The log list List1, the only thing the sweep writes to.
class MonitorLog
{
public:
    virtual ~MonitorLog() = default;
    virtual void ClearLog() = 0;
    virtual void AddLogLine(const QString &line) = 0;
    // A drive's purge has ended: `lines` are the log lines it wrote (what was
    // found, what was deleted or could not be). The window raises a desktop
    // notification with them; elsewhere nothing more is done.
    virtual void DrivePurged(const QString &root, const QStringList &lines)
    {
        Q_UNUSED(root);
        Q_UNUSED(lines);
    }
};

// The buttons whose enabled state follows the last start or stop.
enum class MonitorButton
{
    StartButton,      // XPButton1 "开启监控"
    StopButton,       // XPButton2 "停止监控"
    BackgroundButton, // XPButton5 "转入后台"
};

class MonitorView : public MonitorLog
{
public:
    // The status line Label3.
    virtual void SetStatusLine(const QString &text) = 0;
    virtual void SetButtonEnabled(MonitorButton button, bool enabled) = 0;
};

// The notice popup as the monitor drives it.
class Notices
{
public:
    virtual ~Notices() = default;
    // Slides the popup in and shows the text as its message.
    virtual void ShowNotice(const QString &text) = 0;
    // Changes the message without showing or moving the popup.
    virtual void SetNoticeText(const QString &text) = 0;
    // Starts the countdown that slides the popup away; no effect while it runs.
    virtual void StartCountdown() = 0;
};

} // namespace monitor
