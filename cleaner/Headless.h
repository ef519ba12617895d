// The sweep without a window: what the window would show is printed.
#pragma once

#include "cleaner/WormSweep.h"
#include "host/JournalEcho.h"

#include <QTextStream>

namespace cleaner {

// Prints each status line and list line as it is set, one a line; where
// standard output is the journal, a line that only repeats the record sent
// just before it is left out. The lines of a drive are written together
// once its drive line is, and whatever is left when the sweep ends (the
// progress bar is filled then). The progress bar keeps the window's settings
// (Max 100).
class PrintedControls : public SweepControls
{
public:
    // `mark` goes before every line (a dry run's "not done"); `quiet` prints nothing.
    explicit PrintedControls(QTextStream &out, host::JournalEcho *echo = nullptr, QString mark = {},
                             bool quiet = false)
        : m_out(out), m_echo(echo), m_mark(std::move(mark)), m_quiet(quiet)
    {
    }

    void SetStartEnabled(bool) override {}
    void SetStatus(const QString &caption) override { Print(caption); }
    void AddListLine(const QString &line) override { Print(line); }
    void AddDriveLine(const QString &line) override
    {
        Print(line);
        m_out.flush();
    }
    int ProgressMax() override { return m_max; }
    void SetProgressValue(int value) override
    {
        m_value = value;
        if (value == m_max)
            m_out.flush();
    }
    bool Ending() override { return false; }

    int ProgressValue() const { return m_value; }

private:
    void Print(const QString &line)
    {
        if (!m_quiet && (!m_echo || !m_echo->Repeats(line)))
            m_out << m_mark << line << '\n';
    }

    QTextStream &m_out;
    host::JournalEcho *m_echo;
    QString m_mark;
    bool m_quiet;
    int m_max = 100;
    int m_value = 0;
};

} // namespace cleaner
