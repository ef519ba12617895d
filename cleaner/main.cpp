// wormsweep: the worm cleaner. One click on the start button sweeps every
// fixed and removable drive; `--headless` sweeps at once and prints.
#include "cleaner/CommandLine.h"
#include "cleaner/Form1.h"
#include "cleaner/Headless.h"
#include "host/Fonts.h"
#include "host/gdi/SystemColors.h"
#include "host/Language.h"
#include "host/linux/Journal.h"
#include "host/linux/LinuxHost.h"

#include <QApplication>
#include <QTextStream>

#include <memory>

namespace {

host::linuxfs::LinuxHostOptions HostOptions(const cleaner::CommandLine &line,
                                            host::JournalEcho *echo = nullptr)
{
    host::linuxfs::LinuxHostOptions options;
    options.headless = line.headless;
    options.journalEcho = echo;
    for (const QString &dir : line.dirs)
        options.extraRoots.push_back({dir, host::DRIVE_FIXED});
    options.includeMountedVolumes = line.dirs.isEmpty();
    return options;
}

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

void InstallTranslations(const cleaner::CommandLine &line)
{
    host::InstallTranslations(host::ChooseLanguage(line.language), {QStringLiteral("wormsweep")});
}

} // namespace

int main(int argc, char **argv)
{
    const cleaner::CommandLine line = cleaner::ParseCommandLine(ArgumentsOf(argc, argv));
    if (!line.error.isEmpty() || line.help) {
        // Parsed again once the texts are in the user's language.
        QCoreApplication app(argc, argv);
        InstallTranslations(line);
        const cleaner::CommandLine shown = cleaner::ParseCommandLine(ArgumentsOf(argc, argv));
        if (!shown.error.isEmpty()) {
            QTextStream(stderr) << "wormsweep: " << shown.error << Qt::endl
                                << cleaner::TryHelpText() << Qt::endl;
            return cleaner::UsageErrorExitCode;
        }
        QTextStream(stdout) << cleaner::UsageText();
        return 0;
    }
    if (line.version) {
        QTextStream(stdout) << "wormsweep " STICKGUARD_VERSION << Qt::endl;
        return 0;
    }

    if (line.headless) {
        QCoreApplication app(argc, argv);
        QCoreApplication::setApplicationName(QStringLiteral("wormsweep"));
        InstallTranslations(line);
        // Under a service whose output is the journal, what the records
        // carry is not printed again.
        host::JournalEcho journalEcho;
        host::JournalEcho *echo = host::linuxfs::StandardOutputIsJournal() ? &journalEcho : nullptr;
        host::linuxfs::LinuxHost host(HostOptions(line, echo));
        QTextStream out(stdout);
        cleaner::PrintedControls controls(out, echo);
        return cleaner::ExitStatus(cleaner::SweepDrivesTallied(host, controls));
    }

    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("wormsweep"));
    // Docks and task bars tie the window (class "wormsweep") to the menu entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.stickguard.wormsweep"));
    // The window is a tool window (no taskbar entry), which Qt does not count
    // as a main window: closing the closing message box would otherwise end
    // the program. Only the exit button ends it.
    app.setQuitOnLastWindowClosed(false);
    InstallTranslations(line);
    host::InstallFontSubstitutions();
    host::gdi::KeepLightPalette();
    host::linuxfs::LinuxHost host(HostOptions(line));
    cleaner::Form1 window(host);
    QObject::connect(&window, &cleaner::Form1::Ended, &app, &QCoreApplication::quit,
                     Qt::QueuedConnection);
    window.CenterOnScreen();
    window.show();
    return app.exec();
}
