// plugwatch without a window.
#pragma once

#include "host/Host.h"
#include "host/JournalEcho.h"
#include "monitor/SingleInstance.h"

#include <QStringList>

namespace monitor {

// Runs the start-up, starts monitoring at once and runs the event loop until
// SIGINT or SIGTERM. `startLines` are printed as log lines once the start-up
// has found no other instance; `echo` leaves out the lines the journal
// already has. Returns the exit code.
int RunHeadless(host::Host &host, SingleInstance &instance, const QStringList &startLines = {},
                host::JournalEcho *echo = nullptr);

} // namespace monitor
