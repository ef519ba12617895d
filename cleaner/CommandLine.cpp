/*
 * Turns wormsweep's arguments into a CommandLine and supplies the translated usage and hint texts.
 * Arguments are read left to right: options are matched until a bare "--", and every other
 * argument must name an existing directory. The first bad argument ends parsing at once, with only
 * `error` set beyond what was read so far. The Help struct exists only to give these texts their
 * tr() functions.
 */
#include "CommandLine.h"

#include <QCoreApplication>
#include <QFileInfo>

namespace cleaner {

namespace {

// The help's texts are written in English and translated to Chinese.
struct Help
{
    // Help::tr looks each text up under the translation context CommandLine.
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

} // namespace

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        // A lone "-" is not an option and falls through to the directory check; after "--", even
        // names that start with '-' are taken as directories.
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            if (argument == u"--headless") {
                line.headless = true;
            } else if (argument == u"--help" || argument == u"-h") {
                line.help = true;
            } else if (argument == u"--dry-run") {
                line.dryRun = true;
                // A dry run always runs without a window, so it turns headless on too.
                line.headless = true;
            } else if (argument == u"--json") {
                line.json = true;
            } else if (argument == u"--no-quarantine") {
                line.quarantine = false;
            } else if (argument == u"--version" || argument == u"-v") {
                line.version = true;
            } else if (argument.startsWith(u"--lang=")) {
                // mid(7) drops the seven characters of "--lang=", so "--lang=zh" gives "zh", and a
                // bare "--lang=" leaves the language empty, as if not given.
                line.language = argument.mid(7);
            } else if (argument == u"--lang") {
                // The next argument is taken as the name even if it starts with '-'; for
                // ["--lang"], i becomes 1, equal to the size, and parsing ends with an error.
                if (++i == arguments.size()) {
                    line.error = Help::tr("--lang needs a language name");
                    return line;
                }
                line.language = arguments[i];
            } else if (argument == u"--") {
                optionsEnded = true;
            } else {
                line.error = Help::tr("unknown option: %1").arg(argument);
                return line;
            }
            continue;
        }
        // Existence is checked while parsing, so a missing path or a plain file is a usage error;
        // a directory given twice is kept twice.
        if (!QFileInfo(argument).isDir()) {
            line.error = Help::tr("not a directory: %1").arg(argument);
            return line;
        }
        line.dirs.append(argument);
    }
    // Checked only after every argument is read, so "--json --dry-run" is accepted in either
    // order; an earlier error has already returned.
    if (line.json && !line.dryRun)
        line.error = Help::tr("--json needs --dry-run");
    return line;
}

QString UsageText()
{
    // The whole usage block is one translatable string, so a translation replaces it as a unit.
    return Help::tr("Usage: wormsweep [--headless] [--dry-run [--json]] [--no-quarantine]\n"
                    "                 [--lang NAME] [DIR...]\n"
                    "\n"
                    "Removes the copies of Worm.Floder.a from the root of every fixed and\n"
                    "removable drive: a folder's name with \".exe\" appended, exactly 45056\n"
                    "bytes long, beside the folder it hid. The copy is deleted and the folder\n"
                    "shown again.\n"
                    "\n"
                    "  --headless  sweep at once without a window; print each list line, each\n"
                    "              status line and the closing message, one a line, then exit\n"
                    "  --dry-run   sweep without a window and change nothing: print the lines\n"
                    "              the sweep would show, each marked as not done\n"
                    "  --json      with --dry-run, print one JSON object a line per copy it\n"
                    "              would delete (drive, path, reason, size, sha256) instead\n"
                    "  --no-quarantine\n"
                    "              delete without keeping a copy in the quarantine\n"
                    "  DIR...      sweep these directories as fixed drive roots instead of the\n"
                    "              mounted drives (only the root of each is examined)\n"
                    "  --lang NAME    use the language NAME: zh (or any name starting with zh)\n"
                    "                 for Chinese, anything else for English; without it, the\n"
                    "                 language setting or the locale decides\n"
                    "  -h, --help     show this text\n"
                    "  -v, --version  show the version\n"
                    "\n"
                    "Each deleted copy is first kept in $XDG_STATE_HOME/stickguard/quarantine\n"
                    "(see stickguard-quarantine(1)).\n"
                    "\n"
                    "Exit status: 0 when the sweep found nothing, 1 when it found worm copies and\n"
                    "removed them all, 2 when something failed (a copy not deleted, a folder not\n"
                    "shown again, a drive that could not be read) or for a usage error. A dry run\n"
                    "exits with 0 when it found nothing, 1 when it found copies, 2 when a drive\n"
                    "could not be read or for a usage error.\n");
}

QString TryHelpText()
{
    return Help::tr("Try 'wormsweep --help'.");
}

} // namespace cleaner
