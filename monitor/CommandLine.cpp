#include "CommandLine.h"

#include <QCommandLineParser>

#include <cstring>

namespace monitor {

void ChooseWindowSystem()
{
    // A window cannot place itself under Wayland; run through XWayland
    // unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

bool WantsNoWindow(int argc, char **argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char *option :
             {"--headless", "--help", "-h", "--help-all", "-?", "--version", "-v"}) {
            if (std::strcmp(argv[i], option) == 0)
                return true;
        }
    }
    return false;
}

CommandLine ParseCommandLine(const QCoreApplication &app)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Watches for USB sticks and removes the program an autorun.inf on them would start, "
        "together with the autorun.inf itself."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        QStringLiteral("Run without any window: monitoring starts at once and every log line, "
                       "status line and notice is printed to standard output. Ctrl-C or "
                       "SIGTERM ends it."));
    const QCommandLineOption removable(
        QStringLiteral("removable"),
        QStringLiteral("Treat DIR as the root of a removable drive while it exists. "
                       "May be given more than once."),
        QStringLiteral("DIR"));
    const QCommandLineOption fixed(QStringLiteral("fixed"),
                                   QStringLiteral("Treat DIR as the root of a fixed drive while it "
                                                  "exists. May be given more than once."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption onlyGiven(
        QStringLiteral("only-given-roots"),
        QStringLiteral("List only the drives given with --removable and --fixed, none of the "
                       "mounted volumes of this machine."));
    parser.addOptions({headless, removable, fixed, onlyGiven});
    parser.process(app);

    CommandLine commandLine;
    commandLine.headless = parser.isSet(headless);
    commandLine.hostOptions.headless = commandLine.headless;
    commandLine.hostOptions.includeMountedVolumes = !parser.isSet(onlyGiven);
    for (const QString &dir : parser.values(removable))
        commandLine.hostOptions.extraRoots.push_back({dir, host::DRIVE_REMOVABLE});
    for (const QString &dir : parser.values(fixed))
        commandLine.hostOptions.extraRoots.push_back({dir, host::DRIVE_FIXED});
    return commandLine;
}

} // namespace monitor
