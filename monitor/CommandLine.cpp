/*
 * Builds the option set on a parser held by the result, so it can print help later. It parses the
 * arguments and checks the options that depend on each other. It then fills the flags and the host
 * options. The remaining functions convert argv, choose the window system, answer help or version,
 * and describe the --removable and --fixed folders that are not folders now.
 */
#include "CommandLine.h"

#include "host/ShownText.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>

#include <cstdlib>

namespace monitor {

namespace {

// The help's texts are written in English and translated to Chinese.
struct Help
{
    // Gives tr() the translation context "CommandLine" without needing a QObject.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

} // namespace

// Has an effect only if it runs before the GUI application is created; a QT_QPA_PLATFORM the user
// has set is left untouched.
void ChooseWindowSystem()
{
    // A window cannot place itself under Wayland; run through XWayland
    // unless the user chose a platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") &&
        !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
}

QStringList ArgumentsOf(int argc, char **argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine commandLine;
    commandLine.parser = std::make_shared<QCommandLineParser>();
    QCommandLineParser &parser = *commandLine.parser;
    parser.setApplicationDescription(Help::tr(
        "Watches for USB sticks and removes the program an autorun.inf on them would start, "
        "together with the autorun.inf itself."));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    const QCommandLineOption headless(
        QStringLiteral("headless"),
        Help::tr("Run without any window: monitoring starts at once and every log line, "
                 "status line and notice is printed to standard output. Ctrl-C or "
                 "SIGTERM ends it."));
    const QCommandLineOption removable(
        QStringLiteral("removable"),
        Help::tr("Treat DIR as the root of a removable drive while it exists. "
                 "May be given more than once."),
        QStringLiteral("DIR"));
    const QCommandLineOption fixed(QStringLiteral("fixed"),
                                   Help::tr("Treat DIR as the root of a fixed drive while it "
                                            "exists. May be given more than once."),
                                   QStringLiteral("DIR"));
    const QCommandLineOption onlyGiven(
        QStringLiteral("only-given-roots"),
        Help::tr("List only the drives given with --removable and --fixed, none of the "
                 "mounted volumes of this machine."));
    const QCommandLineOption language(
        QStringLiteral("lang"),
        Help::tr("Use the language NAME: zh (or any name starting with zh) for Chinese, "
                 "anything else for English. Without it, the language setting or the locale "
                 "decides."),
        QStringLiteral("NAME"));
    const QCommandLineOption dryRun(
        QStringLiteral("dry-run"),
        Help::tr("With --headless: make one pass over the drives present, print what it "
                 "would delete, marked as not done, change nothing and exit: 0 when "
                 "nothing was found, 1 when something was, 2 for an error."));
    const QCommandLineOption json(
        QStringLiteral("json"),
        Help::tr("With --dry-run: print one JSON object a line per file it would delete "
                 "(drive, path, reason, size, sha256) instead of the log lines."));
    const QCommandLineOption noQuarantine(
        QStringLiteral("no-quarantine"),
        Help::tr("Delete without keeping a copy in the quarantine."));
    parser.addOptions(
        {headless, removable, fixed, onlyGiven, language, dryRun, json, noQuarantine});
    // Read from the raw list, before parsing, so a parse failure still reports as a dry run.
    commandLine.dryRun = arguments.contains(QStringLiteral("--dry-run"));
    // After a parse error only dryRun, error and parser are set; every other field keeps its
    // default.
    if (!parser.parse(arguments)) {
        commandLine.error = parser.errorText();
        return commandLine;
    }
    // json and quarantine are set before the dependency checks, so they keep their parsed values
    // even when a check fails.
    commandLine.json = parser.isSet(json);
    commandLine.quarantine = !parser.isSet(noQuarantine);
    // The checks run in order: "--json --dry-run" without --headless reports that --dry-run needs
    // --headless, and "--json --headless" reports that --json needs --dry-run.
    if (commandLine.dryRun && !parser.isSet(headless)) {
        commandLine.error = Help::tr("--dry-run needs --headless");
        return commandLine;
    }
    if (commandLine.json && !commandLine.dryRun) {
        commandLine.error = Help::tr("--json needs --dry-run");
        return commandLine;
    }
    // --help-all counts as a request for help as well.
    commandLine.help = parser.isSet(help) || parser.isSet(QStringLiteral("help-all"));
    commandLine.version = parser.isSet(version);
    commandLine.language = parser.value(language);
    commandLine.headless = parser.isSet(headless);
    commandLine.hostOptions.headless = commandLine.headless;
    // Mounted volumes are listed unless --only-given-roots is given.
    commandLine.hostOptions.includeMountedVolumes = !parser.isSet(onlyGiven);
    // Each repeat of an option adds its own root, with all --removable roots placed before all
    // --fixed roots.
    for (const QString &dir : parser.values(removable))
        commandLine.hostOptions.extraRoots.push_back({dir, host::DRIVE_REMOVABLE});
    for (const QString &dir : parser.values(fixed))
        commandLine.hostOptions.extraRoots.push_back({dir, host::DRIVE_FIXED});
    return commandLine;
}

void AnswerHelpOrVersion(const CommandLine &commandLine)
{
    // showHelp ends the process with EXIT_SUCCESS, so when both are asked for, only the help is
    // printed.
    if (commandLine.help)
        commandLine.parser->showHelp(EXIT_SUCCESS);
    // showVersion also ends the process.
    if (commandLine.version)
        commandLine.parser->showVersion();
}

std::vector<MissingRoot> MissingRoots(const host::linuxfs::LinuxHostOptions &options)
{
    std::vector<MissingRoot> missing;
    for (const auto &extra : options.extraRoots) {
        // isDir follows symbolic links, so a link to a folder counts as present.
        const QFileInfo info(extra.dir);
        if (!info.isDir())
            missing.push_back({extra.dir, extra.type, info.exists() || info.isSymLink()});
    }
    return missing;
}

QString MissingRootWarning(const MissingRoot &root)
{
    const QString option =
        root.type == host::DRIVE_FIXED ? QStringLiteral("--fixed") : QStringLiteral("--removable");
    // For example: "plugwatch: warning: --fixed /mnt/x: no such folder; it counts as a drive while
    // it is a folder".
    return u"plugwatch: warning: " % option % u' ' % host::ShownName(root.dir) %
           (root.exists ? QStringLiteral(": not a folder") : QStringLiteral(": no such folder")) %
           u"; it counts as a drive while it is a folder";
}

QString MissingRootLogLine(const MissingRoot &root)
{
    // %1 is the folder given as a drive.
    return (root.exists ? QCoreApplication::translate("MissingRoot", "指定的驱动器目录%1不是文件夹")
                        : QCoreApplication::translate("MissingRoot", "指定的驱动器目录%1不存在"))
        .arg(host::ShownName(root.dir));
}

QString TryHelpText()
{
    return Help::tr("Try 'plugwatch --help'.");
}

} // namespace monitor
