#include "Headless.h"

#include "monitor/Autostart.h"
#include "monitor/ConsoleView.h"
#include "monitor/DateGuard.h"
#include "monitor/MonitorController.h"
#include "monitor/TerminationSignals.h"

#include <QCoreApplication>

namespace monitor {

int RunHeadless(host::Host &host, SingleInstance &instance, const QStringList &startLines,
                host::JournalEcho *echo)
{
    ConsoleView console(stdout, echo);
    MonitorController controller(host, console, console);
    controller.hooks.anotherInstanceRunning = [&] { return instance.AnotherInstanceRunning(); };
    // No window and no icon: the autostart value is written again as the
    // ticked box would, and the date guard runs with its notices printed.
    Autostart autostart(host);
    controller.hooks.setAutostartBox = [&](bool ticked) {
        if (ticked)
            autostart.Check1Click(true);
    };
    DateGuard dateGuard(host, controller.Timer5, console, console, {});
    controller.hooks.setUpDateGuard = [&] { dateGuard.SetUp(); };
    TerminationSignals signals;
    QObject::connect(&signals, &TerminationSignals::Received, &controller,
                     &MonitorController::EndProgram);

    // A second instance says so before it prints anything else, and fails.
    if (instance.AnotherInstanceRunning()) {
        std::fputs("plugwatch: another instance is running\n", stderr);
        return 1;
    }
    const auto result = controller.StartUp();
    if (result == MonitorController::StartUpResult::Ended)
        return 1;
    for (const QString &line : startLines)
        console.AddLogLine(line);
    if (result != MonitorController::StartUpResult::Background)
        controller.StartMonitoring();
    return QCoreApplication::exec();
}

} // namespace monitor
