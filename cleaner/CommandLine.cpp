#include "CommandLine.h"

#include <QFileInfo>

namespace cleaner {

CommandLine ParseCommandLine(const QStringList &arguments)
{
    CommandLine line;
    bool optionsEnded = false;
    for (const QString &argument : arguments) {
        if (!optionsEnded && argument.startsWith(u'-') && argument.size() > 1) {
            if (argument == u"--headless") {
                line.headless = true;
            } else if (argument == u"--help" || argument == u"-h") {
                line.help = true;
            } else if (argument == u"--version" || argument == u"-v") {
                line.version = true;
            } else if (argument == u"--") {
                optionsEnded = true;
            } else {
                line.error = u"unknown option: " % argument;
                return line;
            }
            continue;
        }
        if (!QFileInfo(argument).isDir()) {
            line.error = u"not a directory: " % argument;
            return line;
        }
        line.dirs.append(argument);
    }
    return line;
}

QString UsageText()
{
    return QStringLiteral(
        "Usage: wormsweep [--headless] [DIR...]\n"
        "\n"
        "Removes the copies of Worm.Floder.a from the root of every fixed and\n"
        "removable drive: a folder's name with \".exe\" appended, exactly 45056\n"
        "bytes long, beside the folder it hid. The copy is deleted and the folder\n"
        "shown again.\n"
        "\n"
        "  --headless  sweep at once without a window; print each list line, each\n"
        "              status line and the closing message, one a line, then exit\n"
        "  DIR...      sweep these directories as fixed drive roots instead of the\n"
        "              mounted drives (only the root of each is examined)\n"
        "  -h, --help     show this text\n"
        "  -v, --version  show the version\n"
        "\n"
        "Exit status: 0 when the sweep found nothing, 1 when it found worm copies and\n"
        "removed them all, 2 when something failed (a copy not deleted, a folder not\n"
        "shown again, a drive that could not be read) or for a usage error.\n");
}

} // namespace cleaner
