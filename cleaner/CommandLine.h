// wormsweep's command line: `wormsweep [--headless] [DIR...]`, `--help`, `--version`.
#pragma once

#include <QString>
#include <QStringList>

namespace cleaner {

struct CommandLine
{
    bool headless = false;
    bool help = false;
    bool version = false;
    // Directories swept as fixed drive roots in place of the host's drives.
    QStringList dirs;
    // Set for a usage error.
    QString error;
};

// Parses the arguments after the program name.
CommandLine ParseCommandLine(const QStringList &arguments);

QString UsageText();

// Exit code of a usage error.
inline constexpr int UsageErrorExitCode = 2;

} // namespace cleaner
