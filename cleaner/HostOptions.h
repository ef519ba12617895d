// What wormsweep's command line asks of the Linux host.
#pragma once

#include "cleaner/CommandLine.h"
#include "host/linux/LinuxHost.h"

namespace cleaner {

// The folders given sweep in place of the mounted volumes, each as a fixed
// drive; `echo` leaves out the printed lines the journal already has.
inline host::linuxfs::LinuxHostOptions HostOptions(const CommandLine &line,
                                                   host::JournalEcho *echo = nullptr)
{
    host::linuxfs::LinuxHostOptions options;
    options.headless = line.headless;
    options.journalEcho = echo;
    for (const QString &dir : line.dirs)
        options.extraRoots.push_back({dir, host::DRIVE_FIXED});
    options.includeMountedVolumes = line.dirs.isEmpty();
    return options;
}

} // namespace cleaner
