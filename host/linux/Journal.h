// The systemd journal: what the programs did, as records a fleet's journal
// forwarding carries and `journalctl -t plugwatch` lists.
#pragma once

#include "host/Host.h"

#include <QByteArray>

#include <vector>

namespace host::linuxfs {

// The kinds of record, each with a MESSAGE_ID of its own that stays the same
// whatever language the message is in (the journal catalog,
// packaging/stickguard.catalog, explains each): a purge (a program an
// autorun.inf starts, found, deleted or missing), a deletion that failed, a
// worm copy removed, a hidden folder restored or not, a notice, the clock
// corrected or not, a drive that could not be read. The kind follows from the
// record's outcome; an outcome of no kind gets no MESSAGE_ID.
QByteArray MessageIdOf(const QString &outcome);

// The fields of one record, "NAME=value" each: MESSAGE, MESSAGE_ID (where the
// outcome has a kind), PRIORITY, SYSLOG_IDENTIFIER, then STICKGUARD_OUTCOME,
// STICKGUARD_DRIVE, STICKGUARD_FILE, STICKGUARD_QUARANTINE_ID, STICKGUARD_SHA256 and
// STICKGUARD_QUARANTINE_ERROR where the record has them. Values are
// UTF-8; the message may hold any character, line ends included, while the
// drive and the file are shown as the lines show names (host::ShownName): a
// name from a stick cannot make two files read alike or hide what it ends in.
std::vector<QByteArray> JournalFields(const JournalRecord &record, const QString &identifier);

// Sends the record; false when there is no journal to take it.
bool SendToJournal(const JournalRecord &record, const QString &identifier);

// Whether standard output is the journal: the stream that the service
// manager connected it to and names in JOURNAL_STREAM ("device:inode").
bool StandardOutputIsJournal();

} // namespace host::linuxfs
