#include "Journal.h"

#include <systemd/sd-journal.h>

#include <sys/stat.h>
#include <sys/uio.h>
#include <unistd.h>

namespace host::linuxfs {

std::vector<QByteArray> JournalFields(const JournalRecord &record, const QString &identifier)
{
    std::vector<QByteArray> fields;
    const auto add = [&fields](const char *name, const QString &value) {
        if (!value.isEmpty())
            fields.push_back(QByteArray(name) + '=' + value.toUtf8());
    };
    // The message is always sent, so that even an empty line is a record.
    fields.push_back("MESSAGE=" + record.message.toUtf8());
    fields.push_back("PRIORITY=" + QByteArray::number(record.priority));
    add("SYSLOG_IDENTIFIER", identifier);
    add("STICKGUARD_OUTCOME", record.outcome);
    add("STICKGUARD_DRIVE", record.drive);
    add("STICKGUARD_FILE", record.file);
    return fields;
}

bool SendToJournal(const JournalRecord &record, const QString &identifier)
{
    const std::vector<QByteArray> fields = JournalFields(record, identifier);
    std::vector<iovec> parts;
    parts.reserve(fields.size());
    for (const QByteArray &field : fields)
        parts.push_back({const_cast<char *>(field.constData()), static_cast<size_t>(field.size())});
    return sd_journal_sendv(parts.data(), static_cast<int>(parts.size())) >= 0;
}

bool StandardOutputIsJournal()
{
    const QByteArray stream = qgetenv("JOURNAL_STREAM");
    const qsizetype colon = stream.indexOf(':');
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
