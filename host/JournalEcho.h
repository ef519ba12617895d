// The lines a program without a window prints that its journal records
// already carry. Where standard output is itself the journal (a service's
// output stream), each such line would be recorded twice: once as the record
// with its fields and once as printed text. The program sends each record
// before it prints the line, and the line right after a record that repeats
// its message is left out.
#pragma once

#include <QString>

namespace host {

class JournalEcho
{
public:
    // A record with this message reached the journal.
    void Journaled(const QString &message)
    {
        m_last = message;
        m_pending = true;
    }

    // Whether the line about to be printed only repeats the record sent just
    // before it. Any line ends the wait for the repeat.
    bool Repeats(const QString &line)
    {
        const bool repeats = m_pending && line == m_last;
        m_pending = false;
        return repeats;
    }

private:
    QString m_last;
    bool m_pending = false;
};

} // namespace host
