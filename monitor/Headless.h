// plugwatch without a window.
#pragma once

#include "host/Host.h"
#include "monitor/SingleInstance.h"

namespace monitor {

// Runs the start-up, starts monitoring at once and runs the event loop until
// SIGINT or SIGTERM. Returns the exit code.
int RunHeadless(host::Host &host, SingleInstance &instance);

} // namespace monitor
