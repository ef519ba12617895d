// wormsweep's command line: `wormsweep [--headless] [--dry-run [--json]]
// [--no-quarantine] [DIR...]`, `--help`, `--version`.
#pragma once

#include <QString>
#include <QStringList>

namespace cleaner {

struct CommandLine
{
    bool headless = false;
    bool help = false;
    bool version = false;
    // The language --lang asks for, empty when not given.
    QString language;
    // One sweep that changes nothing and reports what it would do (headless).
    bool dryRun = false;
    bool json = false;
    // Deleted copies are kept in the quarantine unless this is false.
    bool quarantine = true;
    // Directories swept as fixed drive roots in place of the host's drives.
    QStringList dirs;
    // Set for a usage error.
    QString error;
};

// Parses the arguments after the program name. The error is in the language
// whose translators are installed.
CommandLine ParseCommandLine(const QStringList &arguments);

QString UsageText();
// The line after a usage error.
QString TryHelpText();

// Exit code of a usage error.
inline constexpr int UsageErrorExitCode = 2;

} // namespace cleaner
