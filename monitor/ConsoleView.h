// The headless face of the monitor: every log line, status line and notice
// text is printed to standard output, one a line, in the window's words;
// where standard output is the journal, a line that only repeats the record
// sent just before it is left out.
#pragma once

#include "host/JournalEcho.h"
#include "monitor/MonitorView.h"

#include <cstdio>

namespace monitor {

class ConsoleView final : public MonitorView, public Notices
{
public:
    explicit ConsoleView(std::FILE *out = stdout, host::JournalEcho *echo = nullptr)
        : m_out(out), m_echo(echo)
    {
    }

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
    host::JournalEcho *m_echo;
};

} // namespace monitor
