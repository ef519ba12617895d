// wormsweep: the worm cleaner. One click on the start button sweeps every
// fixed and removable drive; `--headless` sweeps at once and prints.
#include "cleaner/CommandLine.h"
#include "cleaner/Headless.h"
#include "cleaner/HostOptions.h"
#include "host/DryRunHost.h"
#include "host/Language.h"
#include "host/linux/Journal.h"
#include "host/linux/LinuxHost.h"
#include "host/linux/WindowModule.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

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
        host::linuxfs::LinuxHost host(cleaner::HostOptions(line, echo));
        QTextStream out(stdout);
        if (line.dryRun) {
            // Nothing is removed, so the statuses read: 0 nothing found, 1
            // copies found, 2 a drive that could not be read.
            host::DryRunHost dry(host, cleaner::NotDoneMark(), !line.json);
            cleaner::PrintedControls controls(out, nullptr, cleaner::NotDoneMark(), line.json);
            const cleaner::SweepTally tally = cleaner::SweepDrivesTallied(dry, controls);
            if (line.json)
                out << QString::fromUtf8(dry.FindingsAsJsonLines());
            out.flush();
            return cleaner::ExitStatus(tally);
        }
        host.SetQuarantine(host::linuxfs::OpenQuarantine(line.quarantine),
                           QStringLiteral("wormsweep"));
        cleaner::PrintedControls controls(out, echo);
        return cleaner::ExitStatus(cleaner::SweepDrivesTallied(host, controls));
    }

    // The window and all it needs are loaded only when a window is wanted.
    return host::linuxfs::RunWindowModule("wormsweep", "wormsweep-window.so", argc, argv);
}
