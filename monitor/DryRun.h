// plugwatch --headless --dry-run: one pass over the drives present that
// changes nothing and prints what it would do.
#pragma once

#include "host/Host.h"

#include <cstdio>

namespace monitor {

// The mark before every line of a dry run: nothing was done.
QString NotDoneMark();

// Prints the pass's log lines marked as not done, or with `json` one object
// per file it would delete. Returns the exit status: 0 nothing found, 1 found.
int RunDryRun(host::Host &host, bool json, std::FILE *out = stdout);

} // namespace monitor
