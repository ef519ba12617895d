// plugwatch with its window: loaded by plugwatch's main (main.cpp) only when
// a window is wanted.
#include "host/Fonts.h"
#include "host/Language.h"
#include "host/gdi/SystemColors.h"
#include "host/linux/DesktopHost.h"
#include "host/linux/QuarantineRestore.h"
#include "host/linux/QuarantineStore.h"
#include "monitor/CommandLine.h"
#include "monitor/Form1.h"
#include "monitor/SingleInstance.h"
#include "monitor/TerminationSignals.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

extern "C" __attribute__((visibility("default"))) int stickguard_window_main(int argc, char **argv)
{
    using namespace monitor;
    CommandLine commandLine = ParseCommandLine(ArgumentsOf(argc, argv));
    // The window's text needs the font configuration: read it while the
    // application connects to the display.
    host::FontConfigReader fontConfig;
    ChooseWindowSystem();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STICKGUARD_VERSION));
    // Docks and task bars tie the windows (class "plugwatch") to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.stickguard.plugwatch"));

    host::InstallTranslations(host::ChooseLanguage(commandLine.language),
                              {QStringLiteral("plugwatch")});
    commandLine.hostOptions.autostartTemplate = QStringLiteral(":/monitor/plugwatch.desktop");
    // A folder given as a drive that is not one now is named at start, on
    // standard error and in the log.
    QStringList startLines;
    for (const MissingRoot &missing : MissingRoots(commandLine.hostOptions)) {
        QTextStream(stderr) << MissingRootWarning(missing) << Qt::endl;
        startLines.append(MissingRootLogLine(missing));
    }
    host::linuxfs::DesktopHost host(commandLine.hostOptions);
    // The window shows the quarantine even while keeping is turned off.
    const auto quarantine =
        std::make_shared<host::linuxfs::QuarantineStore>(host::linuxfs::LoadQuarantineSettings());
    const bool keeping = commandLine.quarantine && quarantine->Settings().enabled;
    host.SetQuarantine(keeping ? quarantine : nullptr, QStringLiteral("plugwatch"));
    SingleInstance instance;

    // Tahoma is added when the popup, its only user, is first made.
    host::InsertFontSubstitutions();
    host::gdi::KeepLightPalette();
    fontConfig.Wait();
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
    host::linuxfs::StoreAccess quarantineAccess(*quarantine);
    form.SetQuarantine(&quarantineAccess);
    form.Load();
    if (form.Controller().Ended())
        return 0;
    instance.ServeShowRequests([&] { form.RestoreCommand(); });
    return QCoreApplication::exec();
}
