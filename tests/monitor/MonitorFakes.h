// Recording stand-ins for the monitor's window and popup, and a fake host
// that refuses deletions the way a Windows drive does.
#pragma once

#include "monitor/MonitorView.h"
#include "tests/support/FakeHost.h"

#include <QStringList>

#include <map>
#include <stdexcept>
#include <utility>
#include <vector>

namespace monitor_testing {

class RecordingView final : public monitor::MonitorView
{
public:
    QStringList log;
    QString status;
    std::map<monitor::MonitorButton, bool> enabled;
    // Each drive's purge as reported at its end: the root and its lines.
    std::vector<std::pair<QString, QStringList>> purges;

    void ClearLog() override { log.clear(); }
    void AddLogLine(const QString &line) override { log.append(line); }
    void DrivePurged(const QString &root, const QStringList &lines) override
    {
        purges.emplace_back(root, lines);
    }
    void SetStatusLine(const QString &text) override { status = text; }
    void SetButtonEnabled(monitor::MonitorButton button, bool on) override { enabled[button] = on; }
};

// Records each call as "show:TEXT", "text:TEXT" or "countdown".
class RecordingNotices final : public monitor::Notices
{
public:
    QStringList calls;

    void ShowNotice(const QString &text) override { calls.append(QStringLiteral("show:") + text); }
    void SetNoticeText(const QString &text) override
    {
        calls.append(QStringLiteral("text:") + text);
    }
    void StartCountdown() override { calls.append(QStringLiteral("countdown")); }
};

// A read-only file cannot be deleted until its attribute is cleared, and a
// write-protected drive deletes nothing.
class StrictHost final : public testing_support::FakeHost
{
public:
    bool writeProtected = false;

    bool Kill(const host::DrivePath &path) override
    {
        if (writeProtected || ReadOnly(path))
            return false;
        return FakeHost::Kill(path);
    }

private:
    bool ReadOnly(const host::DrivePath &path)
    {
        try {
            return Attributes(path) & host::FILE_ATTRIBUTE_READONLY;
        } catch (const std::invalid_argument &) {
            return false; // not on any drive, or not there
        }
    }
};

} // namespace monitor_testing
