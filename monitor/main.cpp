// plugwatch: watches for USB sticks and purges the program their autorun.inf
// would start.
#include "host/DryRunHost.h"
#include "host/Language.h"
#include "host/linux/Journal.h"
#include "host/linux/LinuxHost.h"
#include "host/linux/QuarantineStore.h"
#include "host/linux/WindowModule.h"
#include "monitor/CommandLine.h"
#include "monitor/DryRun.h"
#include "monitor/Headless.h"
#include "monitor/SingleInstance.h"

#include <QCoreApplication>
#include <QTextStream>

int main(int argc, char **argv)
{
    using namespace monitor;
    // The arguments are read before the application is made: a mistyped
    // option is answered without a display.
    CommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    if (!commandLine.error.isEmpty()) {
        // Told in the user's language: parsed again once the texts are.
        QCoreApplication app(argc, argv);
        host::InstallTranslations(host::ChooseLanguage(host::LanguageArgument(argc, argv)),
                                  {QStringLiteral("plugwatch")});
        QTextStream(stderr) << "plugwatch: " << ParseCommandLine(ArgumentsOf(argc, argv)).error
                            << Qt::endl
                            << TryHelpText() << Qt::endl;
        // A dry run's statuses say 1 for something found: its errors are 2.
        return commandLine.dryRun ? host::DryRunError : UsageErrorExitCode;
    }
    // The window and all it needs are loaded only when a window is wanted.
    if (!WantsNoWindow(commandLine))
        return host::linuxfs::RunWindowModule("plugwatch", "plugwatch-window.so", argc, argv);
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STICKGUARD_VERSION));

    host::InstallTranslations(host::ChooseLanguage(commandLine.language),
                              {QStringLiteral("plugwatch")});
    // The help in the user's language.
    if (commandLine.help)
        commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    AnswerHelpOrVersion(commandLine);
    commandLine.hostOptions.autostartTemplate = QStringLiteral(":/monitor/plugwatch.desktop");
    // A folder given as a drive that is not one now is named at start, on
    // standard error and in the log.
    QStringList startLines;
    for (const MissingRoot &missing : MissingRoots(commandLine.hostOptions)) {
        QTextStream(stderr) << MissingRootWarning(missing) << Qt::endl;
        startLines.append(MissingRootLogLine(missing));
    }
    // Under a service whose output is the journal, what the records carry
    // is not printed again.
    host::JournalEcho journalEcho;
    if (commandLine.headless && host::linuxfs::StandardOutputIsJournal())
        commandLine.hostOptions.journalEcho = &journalEcho;
    host::linuxfs::LinuxHost host(commandLine.hostOptions);
    if (commandLine.dryRun)
        return RunDryRun(host, commandLine.json);
    host.SetQuarantine(host::linuxfs::OpenQuarantine(commandLine.quarantine),
                       QStringLiteral("plugwatch"));
    SingleInstance instance;
    return RunHeadless(host, instance, startLines, commandLine.hostOptions.journalEcho);
}
