/*
 * Turns a record into systemd journal fields and sends them, and tells whether standard output is
 * connected to the journal. MessageIdOf maps an outcome word to a fixed message ID. JournalFields
 * builds the "NAME=value" byte strings from it and the record. SendToJournal points one iovec at
 * each of those strings for sd_journal_sendv.
 */
#include "Journal.h"

#include "host/ShownText.h"

#include <systemd/sd-journal.h>

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace host::linuxfs {

// Several outcomes share one ID, so a journal query by ID gathers related outcomes; an outcome not
// in the table gives an empty array, and then no MESSAGE_ID field is sent.
QByteArray MessageIdOf(const QString &outcome)
{
    // Made once with systemd-id128 new; never change one.
    static constexpr struct
    {
        const char16_t *outcome;
        const char *id;
    } kinds[] = {
        {u"found", "aa529b9af7ff48c2a2bbc6dc960ad2e6"},         // purge
        {u"deleted", "aa529b9af7ff48c2a2bbc6dc960ad2e6"},       // purge
        {u"missing", "aa529b9af7ff48c2a2bbc6dc960ad2e6"},       // purge
        {u"delete-failed", "af07d52f5c894d828aaefcdb1f97c4ed"}, // deletion failed
        {u"remove-failed", "af07d52f5c894d828aaefcdb1f97c4ed"}, // deletion failed
        {u"removed", "79f8644a6f224b97ac16f22ff329b03f"},       // worm copy
        {u"restored", "569739768f3a49caa18e77ab3667c63b"},      // restore
        {u"restore-failed", "569739768f3a49caa18e77ab3667c63b"},
        {u"attributes-unknown", "569739768f3a49caa18e77ab3667c63b"},
        {u"notice", "b52dc9bf9f2c4c6d813b40094aa7cad3"},           // notice
        {u"clock-set", "15286a0caf5341698ba33907471f46cc"},        // clock correction
        {u"clock-set-failed", "15286a0caf5341698ba33907471f46cc"}, // clock correction
        {u"drive-unread", "be9e226a04424d4394edd49fb5a8cd4c"},     // drive not read
        {u"unreachable", "be9e226a04424d4394edd49fb5a8cd4c"},
    };
    for (const auto &kind : kinds) {
        // The match is exact and case-sensitive: "Deleted" finds no ID.
        if (outcome == QStringView(kind.outcome))
            return QByteArray(kind.id);
    }
    return {};
}

std::vector<QByteArray> JournalFields(const JournalRecord &record, const QString &identifier)
{
    std::vector<QByteArray> fields;
    const auto add = [&fields](const char *name, const QString &value) {
        // Empty values are left out, so a record with no drive or hash carries no field for it at
        // all.
        if (!value.isEmpty())
            fields.push_back(QByteArray(name) + '=' + value.toUtf8());
    };
    // The message is always sent, so that even an empty line is a record.
    fields.push_back("MESSAGE=" + record.message.toUtf8());
    if (const QByteArray id = MessageIdOf(record.outcome); !id.isEmpty())
        fields.push_back("MESSAGE_ID=" + id);
    fields.push_back("PRIORITY=" + QByteArray::number(record.priority));
    add("SYSLOG_IDENTIFIER", identifier);
    add("STICKGUARD_OUTCOME", record.outcome);
    add("STICKGUARD_DRIVE", ShownName(record.drive));
    add("STICKGUARD_FILE", ShownName(record.file));
    add("STICKGUARD_QUARANTINE_ID", record.quarantineId);
    add("STICKGUARD_SHA256", record.sha256);
    add("STICKGUARD_QUARANTINE_ERROR", record.quarantineError);
    return fields;
}

bool SendToJournal(const JournalRecord &record, const QString &identifier)
{
    const std::vector<QByteArray> fields = JournalFields(record, identifier);
    // Each iovec points into a QByteArray of `fields`, which lives until this function returns,
    // after sd_journal_sendv has used them.
    std::vector<iovec> parts;
    parts.reserve(fields.size());
    for (const QByteArray &field : fields)
        parts.push_back({const_cast<char *>(field.constData()), static_cast<size_t>(field.size())});
    // sd_journal_sendv returns a negative errno on failure, so only a result of zero or more
    // counts as sent.
    return sd_journal_sendv(parts.data(), static_cast<int>(parts.size())) >= 0;
}

bool StandardOutputIsJournal()
{
    // The variable holds "device:inode" of the stream; "8:12345" gives device 8 and inode 12345,
    // which must equal what fstat tells of standard output.
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    const qsizetype colon = stream.indexOf(':');
    // Catches an unset variable, one without a colon, and an empty device part.
    if (colon <= 0)
        return false;
    bool deviceOk = false;
    bool inodeOk = false;
    const qulonglong device = stream.left(colon).toULongLong(&deviceOk);
    const qulonglong inode = stream.mid(colon + 1).toULongLong(&inodeOk);
    struct stat st
    {
    };
    return deviceOk && inodeOk && ::fstat(STDOUT_FILENO, &st) == 0 &&
           static_cast<qulonglong>(st.st_dev) == device &&
           static_cast<qulonglong>(st.st_ino) == inode;
}

} // namespace host::linuxfs
