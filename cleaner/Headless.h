// The sweep without a window: what the window would show is printed.
#pragma once

#include "cleaner/WormSweep.h"

#include <QTextStream>

namespace cleaner {

// Prints each status line and list line as it is set, one a line. The
// progress bar keeps the window's settings (Max 100).
class PrintedControls : public SweepControls
{
public:
    explicit PrintedControls(QTextStream &out) : m_out(out) {}

    void SetStartEnabled(bool) override {}
    void SetStatus(const QString &caption) override { m_out << caption << Qt::endl; }
    void AddListLine(const QString &line) override { m_out << line << Qt::endl; }
    int ProgressMax() override { return m_max; }
    void SetProgressValue(int value) override { m_value = value; }
    bool Ending() override { return false; }

    int ProgressValue() const { return m_value; }

private:
    QTextStream &m_out;
    int m_max = 100;
    int m_value = 0;
};

} // namespace cleaner
