// stickguard-quarantine: the command line of the quarantine.
//
//   stickguard-quarantine list [--json]
//   stickguard-quarantine restore ID [--to DIR]
//   stickguard-quarantine drop ID...
//   stickguard-quarantine drop --older-than DAYS
#include "host/ShownText.h"
#include "host/linux/QuarantineRestore.h"
#include "host/linux/QuarantineStore.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTextStream>

namespace {

using host::linuxfs::QuarantineStore;

// These match the exit statuses listed at the end of UsageText. Status 1 means a command ran but
// did not succeed; status 2 means the arguments were wrong.
constexpr int Failure = 1;
constexpr int UsageError = 2;

QString UsageText()
{
    return QStringLiteral(
        "Usage: stickguard-quarantine list [--json]\n"
        "       stickguard-quarantine restore ID [--to DIR]\n"
        "       stickguard-quarantine drop ID...\n"
        "       stickguard-quarantine drop --older-than DAYS\n"
        "\n"
        "plugwatch and wormsweep keep every file they delete in the quarantine,\n"
        "$XDG_STATE_HOME/stickguard/quarantine (default ~/.local/state/...).\n"
        "\n"
        "  list      one item a line: id, time kept, drive label, path, size,\n"
        "            reason and SHA-256, separated by tabs; --json prints one\n"
        "            JSON array of the items' records instead\n"
        "  restore   puts the file back at its own path when its drive is mounted\n"
        "            and the name is free; --to DIR writes it into DIR instead.\n"
        "            Nothing is overwritten and no link is followed. The item\n"
        "            leaves the quarantine once the file is written and checked\n"
        "  drop      removes items for good; --older-than DAYS those kept more\n"
        "            than DAYS days ago\n"
        "\n"
        "Exit status: 0 done, 1 failed (for restore: the drive is not mounted or the\n"
        "name is taken, so --to is needed; or the item was refused), 2 usage error.\n");
}

// Returns UsageError, so each caller can end main with `return Usage(...)` in a single step.
int Usage(QTextStream &err, const QString &why)
{
    err << "stickguard-quarantine: " << why << Qt::endl
        << "Try 'stickguard-quarantine --help'." << Qt::endl;
    return UsageError;
}

int List(QuarantineStore &store, bool json, QTextStream &out, QTextStream &err)
{
    // Problems the store reports while reading are printed on standard error. They do not change
    // the status: the readable items are still listed and 0 is returned.
    QStringList problems;
    const auto items = store.List(&problems);
    for (const QString &problem : std::as_const(problems))
        err << "stickguard-quarantine: " << problem << Qt::endl;
    if (json) {
        QJsonArray array;
        for (const auto &item : items)
            array.append(item.ToJson());
        // With --json only the JSON array is printed. The tab-separated lines below are skipped.
        out << QString::fromUtf8(QJsonDocument(array).toJson());
        return 0;
    }
    for (const auto &item : items) {
        // When an item has no volume label, its root is shown in the drive column instead. Names
        // go through host::ShownName before they are printed. The hash is written as hex.
        out << item.id << '\t' << item.kept.toLocalTime().toString(Qt::ISODate) << '\t'
            << host::ShownName(item.volumeLabel.isEmpty() ? item.root : item.volumeLabel) << '\t'
            << host::ShownName(item.shownPath) << '\t' << item.size << '\t' << item.reason << '\t'
            << QString::fromLatin1(item.sha256.toHex()) << Qt::endl;
    }
    return 0;
}

int Restore(QuarantineStore &store, const QString &id, const std::optional<QString> &toDir,
            QTextStream &out, QTextStream &err)
{
    const auto result = host::linuxfs::StoreAccess(store).Restore(id, toDir);
    using Outcome = host::RestoreResult::Outcome;
    // Each outcome maps to a status of its own. Only Restored returns 0; the three failure kinds
    // differ only in what they print.
    switch (result.outcome) {
    case Outcome::Restored:
        out << "restored " << host::ShownName(result.path) << Qt::endl;
        return 0;
    case Outcome::NeedsFolder:
        err << "stickguard-quarantine: " << host::ShownName(result.error)
            << "; give a folder with --to DIR" << Qt::endl;
        return Failure;
    case Outcome::Refused:
        err << "stickguard-quarantine: refused: " << host::ShownName(result.error) << Qt::endl;
        return Failure;
    case Outcome::Failed:
        // Failed falls out of the switch to the general message below, which also covers any
        // outcome the switch does not name.
        break;
    }
    err << "stickguard-quarantine: " << host::ShownName(result.error) << Qt::endl;
    return Failure;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = app.arguments().mid(1);
    // --help or -h anywhere on the line wins before the command is looked at, so `drop --help`
    // prints the usage and deletes nothing.
    if (args.contains(QStringLiteral("--help")) || args.contains(QStringLiteral("-h"))) {
        out << UsageText();
        return 0;
    }
    if (args.contains(QStringLiteral("--version"))) {
        out << "stickguard-quarantine " STICKGUARD_VERSION << Qt::endl;
        return 0;
    }
    if (args.isEmpty())
        return Usage(err, QStringLiteral("a command is needed: list, restore or drop"));
    const QString command = args.takeFirst();
    // The store and its settings are loaded only once a command word has been taken from the
    // arguments.
    QuarantineStore store(host::linuxfs::LoadQuarantineSettings());

    if (command == u"list") {
        // removeAll takes out every --json, so giving it twice is accepted. Anything left over
        // after that is refused.
        const bool json = args.removeAll(QStringLiteral("--json")) > 0;
        if (!args.isEmpty())
            return Usage(err, QStringLiteral("unknown argument: ") + args.first());
        return List(store, json, out, err);
    }
    if (command == u"restore") {
        std::optional<QString> toDir;
        QString id;
        for (qsizetype i = 0; i < args.size(); ++i) {
            // --to counts only when a value follows it; a trailing --to is reported as unknown. A
            // second --to replaces the first. The first argument not starting with '-' is the id,
            // and any other argument is refused.
            if (args[i] == u"--to" && i + 1 < args.size())
                toDir = args[++i];
            else if (!args[i].startsWith(u'-') && id.isEmpty())
                id = args[i];
            else
                return Usage(err, QStringLiteral("unknown argument: ") + args[i]);
        }
        if (id.isEmpty())
            return Usage(err, QStringLiteral("restore needs an item's id"));
        return Restore(store, id, toDir, out, err);
    }
    if (command == u"drop") {
        // The age form needs exactly two arguments. Otherwise every argument is treated as an item
        // id.
        if (args.size() == 2 && args[0] == u"--older-than") {
            bool ok = false;
            const int days = args[1].toInt(&ok);
            // Negative days are refused. With 0 the cut-off is now, so every item kept before this
            // moment is dropped.
            if (!ok || days < 0)
                return Usage(err, QStringLiteral("--older-than needs a number of days"));
            const int dropped =
                store.DropKeptBefore(QDateTime::currentDateTimeUtc().addDays(-days));
            out << "dropped " << dropped << Qt::endl;
            return 0;
        }
        if (args.isEmpty())
            return Usage(err, QStringLiteral("drop needs an item's id or --older-than DAYS"));
        int status = 0;
        // Every id is tried even after one fails. Each failure prints its reason, and the status
        // becomes 1 if any drop failed.
        for (const QString &id : std::as_const(args)) {
            QString why;
            if (!store.Drop(id, &why)) {
                err << "stickguard-quarantine: " << why << Qt::endl;
                status = Failure;
            }
        }
        return status;
    }
    return Usage(err, QStringLiteral("unknown command: ") + command);
}
