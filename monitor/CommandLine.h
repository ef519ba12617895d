// plugwatch's command line.
#pragma once

#include "host/linux/LinuxHost.h"

#include <QCoreApplication>

namespace monitor {

struct CommandLine
{
    bool headless = false;
    host::linuxfs::LinuxHostOptions hostOptions;
};

// True when argv asks for no window at all (--headless, or only the help),
// so that no display is needed; looked at before the application exists.
bool WantsNoWindow(int argc, char **argv);

// Picks the window system before the application exists.
void ChooseWindowSystem();

// Parses the application's arguments; prints the help or an error and ends
// the process where the command line asks for it.
CommandLine ParseCommandLine(const QCoreApplication &app);

} // namespace monitor
