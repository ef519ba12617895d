// The headless face of the monitor: every log line, status line and notice
// text is printed to standard output, one a line, in the window's words.
#pragma once

#include "monitor/MonitorView.h"

#include <cstdio>

namespace monitor {

class ConsoleView final : public MonitorView, public Notices
{
public:
    explicit ConsoleView(std::FILE *out = stdout) : m_out(out) {}

    void ClearLog() override {}
    void AddLogLine(const QString &line) override { Print(line); }
    void SetStatusLine(const QString &text) override { Print(text); }
    void SetButtonEnabled(MonitorButton, bool) override {}

    void ShowNotice(const QString &text) override { Print(text); }
    void SetNoticeText(const QString &text) override { Print(text); }
    void StartCountdown() override {}

private:
    void Print(const QString &text);

    std::FILE *m_out;
};

} // namespace monitor
