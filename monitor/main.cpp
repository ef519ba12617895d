// plugwatch: watches for USB sticks and purges the program their autorun.inf
// would start.
#include "host/Fonts.h"
#include "host/gdi/SystemColors.h"
#include "host/linux/Journal.h"
#include "host/Language.h"
#include "host/linux/LinuxHost.h"
#include "monitor/CommandLine.h"
#include "monitor/Form1.h"
#include "monitor/Headless.h"
#include "monitor/SingleInstance.h"
#include "monitor/TerminationSignals.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>
#include <memory>
#include <optional>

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
        return UsageErrorExitCode;
    }
    std::unique_ptr<QCoreApplication> app;
    // The window's text needs the font configuration: read it while the
    // application connects to the display.
    std::optional<host::FontConfigReader> fontConfig;
    if (WantsNoWindow(commandLine))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else {
        fontConfig.emplace();
        ChooseWindowSystem();
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STICKGUARD_VERSION));
    // Docks and task bars tie the windows (class "plugwatch") to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.stickguard.plugwatch"));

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
    SingleInstance instance;
    if (commandLine.headless)
        return RunHeadless(host, instance, startLines, commandLine.hostOptions.journalEcho);

    // Tahoma is added when the popup, its only user, is first made.
    host::InsertFontSubstitutions();
    host::gdi::KeepLightPalette();
    if (fontConfig)
        fontConfig->Wait();
    QApplication::setQuitOnLastWindowClosed(false);
    Form1 form(host);
    for (const QString &line : startLines)
        form.AddLogLine(line);
    // SIGTERM (the session ending, say) ends the program like its exit commands.
    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::Received, &form.Controller(),
                     &MonitorController::EndProgram);
    form.Controller().hooks.anotherInstanceRunning = [&] {
        if (!instance.AnotherInstanceRunning())
            return false;
        // Started again from the menu: the running instance shows its window.
        // One without a window (headless) is told of on the terminal.
        if (!instance.AskRunningInstanceToShow())
            std::fputs("plugwatch: another instance is running\n", stderr);
        return true;
    };
    form.Load();
    if (form.Controller().Ended())
        return 0;
    instance.ServeShowRequests([&] { form.RestoreCommand(); });
    return QCoreApplication::exec();
}
