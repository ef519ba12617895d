// Notices are recorded in the system journal as they are shown, the record
// first: where standard output is the journal, the printed notice that
// follows it is left out.
#pragma once

#include "host/Host.h"

namespace monitor {

inline void JournalNotice(host::Host &host, const QString &text)
{
    host.Journal({text, host::JournalInfo, QStringLiteral("notice"), {}, {}});
}

} // namespace monitor
