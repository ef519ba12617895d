// plugwatch: watches for USB sticks and purges the program their autorun.inf
// would start.
#include "host/Fonts.h"
#include "host/linux/LinuxHost.h"
#include "monitor/CommandLine.h"
#include "monitor/Form1.h"
#include "monitor/Headless.h"
#include "monitor/SingleInstance.h"
#include "monitor/TerminationSignals.h"

#include <QApplication>
#include <QSystemTrayIcon>

#include <memory>
#include <optional>

int main(int argc, char **argv)
{
    using namespace monitor;
    std::unique_ptr<QCoreApplication> app;
    // The window's text needs the font configuration: read it while the
    // application connects to the display.
    std::optional<host::FontConfigReader> fontConfig;
    if (WantsNoWindow(argc, argv))
        app = std::make_unique<QCoreApplication>(argc, argv);
    else {
        fontConfig.emplace();
        ChooseWindowSystem();
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    QCoreApplication::setApplicationVersion(QStringLiteral(STICKGUARD_VERSION));

    CommandLine commandLine = ParseCommandLine(*app);
    commandLine.hostOptions.autostartTemplate = QStringLiteral(":/monitor/plugwatch.desktop");
    host::linuxfs::LinuxHost host(commandLine.hostOptions);
    SingleInstance instance;
    if (commandLine.headless)
        return RunHeadless(host, instance);

    // Tahoma is added when the popup, its only user, is first made.
    host::InsertFontSubstitutions();
    if (fontConfig)
        fontConfig->Wait();
    QApplication::setQuitOnLastWindowClosed(false);
    Form1 form(host);
    // SIGTERM (the session ending, say) ends the program like its exit commands.
    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::Received, &form.Controller(),
                     &MonitorController::EndProgram);
    form.Controller().hooks.anotherInstanceRunning = [&] {
        if (!instance.AnotherInstanceRunning())
            return false;
        // Without a notification area the running instance's hidden window
        // could not be reached: show it instead.
        if (!QSystemTrayIcon::isSystemTrayAvailable())
            instance.AskRunningInstanceToShow();
        return true;
    };
    form.Load();
    if (form.Controller().Ended())
        return 0;
    instance.ServeShowRequests([&] { form.RestoreCommand(); });
    return QCoreApplication::exec();
}
