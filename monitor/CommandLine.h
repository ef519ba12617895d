// plugwatch's command line. It is parsed before the application is made, so
// that a mistyped option is answered without a display.
#pragma once

#include "host/linux/LinuxHost.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>

#include <memory>
#include <vector>

namespace monitor {

struct CommandLine
{
    bool headless = false;
    bool help = false;
    bool version = false;
    // The language --lang asks for, empty when not given.
    QString language;
    // One pass that changes nothing and reports what it would do (with
    // --headless); set as soon as it is asked for, so that a usage error of
    // a dry run exits with a dry run's error status.
    bool dryRun = false;
    bool json = false;
    // Deleted files are kept in the quarantine unless this is false.
    bool quarantine = true;
    // Set for a usage error: an unknown option or a missing value.
    QString error;
    host::linuxfs::LinuxHostOptions hostOptions;
    // Keeps the options for the help and version texts.
    std::shared_ptr<QCommandLineParser> parser;
};

// Exit code of a usage error.
inline constexpr int UsageErrorExitCode = 1;

// Parses the arguments, the program's name first; needs no application. The
// help's and the error's texts are in the language whose translators are
// installed when it runs.
CommandLine ParseCommandLine(const QStringList &arguments);
QStringList ArgumentsOf(int argc, char **argv);
// The line after a usage error.
QString TryHelpText();

// True when no window is wanted: headless, the help or the version.
inline bool WantsNoWindow(const CommandLine &commandLine)
{
    return commandLine.headless || commandLine.help || commandLine.version;
}

// Prints the help or the version text and ends the process, as the command
// line asks; returns otherwise. Needs the application (for its name).
void AnswerHelpOrVersion(const CommandLine &commandLine);

// Picks the window system before the application exists.
void ChooseWindowSystem();

// The folders given with --removable or --fixed that are not folders now:
// one line for the start-up warning each ("does not exist" or "is not a
// folder"). Each still counts as a drive while it is a folder.
struct MissingRoot
{
    QString dir;
    int type = host::DRIVE_REMOVABLE; // the option it was given with
    bool exists = false;              // there, but not a folder
};
std::vector<MissingRoot> MissingRoots(const host::linuxfs::LinuxHostOptions &options);

// The warning printed at start and its line in the log.
QString MissingRootWarning(const MissingRoot &root);
QString MissingRootLogLine(const MissingRoot &root);

} // namespace monitor
