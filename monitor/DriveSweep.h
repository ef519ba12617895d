// The drive sweep: one pass over every drive root that purges the program a
// removable drive's autorun.inf names, together with the autorun.inf itself,
// and reports what it did in the log.
#pragma once

#include "host/Host.h"
#include "monitor/MonitorView.h"

#include <functional>

namespace monitor {

// Runs one pass. Every failing step is skipped and the pass goes on. The pass
// yields to pending events after each purge (host.DoEvents); `ended` is asked
// after each yield, and once it returns true the program has ended and the
// pass stops where it is.
void SweepDrives(host::Host &host, MonitorLog &log, const std::function<bool()> &ended = {});

} // namespace monitor
