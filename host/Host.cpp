#include "Host.h"

namespace host {

SYSTEMTIME SystemTimeFromDateTime(const QDateTime &dateTime)
{
    const QDate date = dateTime.date();
    const QTime time = dateTime.time();
    SYSTEMTIME st;
    st.wYear = static_cast<std::uint16_t>(date.year());
    st.wMonth = static_cast<std::uint16_t>(date.month());
    st.wDayOfWeek = static_cast<std::uint16_t>(date.dayOfWeek() % 7);
    st.wDay = static_cast<std::uint16_t>(date.day());
    st.wHour = static_cast<std::uint16_t>(time.hour());
    st.wMinute = static_cast<std::uint16_t>(time.minute());
    st.wSecond = static_cast<std::uint16_t>(time.second());
    st.wMilliseconds = static_cast<std::uint16_t>(time.msec());
    return st;
}

bool GetFileExists(Host &host, const DrivePath &path)
{
    if (path.IsEmpty())
        return false;
    return host.PathFileExistsA(path);
}

bool KillKept(Host &host, const DrivePath &path, KeptFile &kept,
              const std::function<bool(const KeptFile &)> &stillWanted)
{
    const auto drop = [&] {
        if (kept.Kept()) {
            host.DropKept(kept);
            kept.outcome = KeptFile::Outcome::Off;
            kept.id.clear();
            kept.sha256.clear();
        }
    };
    // A file that changed after it was kept (a program still copying itself
    // onto the stick) is kept again, a few times at most, while it is still
    // what the sweep deletes, so that what is deleted is always what the
    // store holds.
    constexpr int Tries = 3;
    for (int attempt = 1; !host.IsKeptFile(path, kept); ++attempt) {
        const QString reason = kept.reason;
        drop();
        if (!stillWanted || attempt == Tries || !host.PathFileExistsA(path))
            return false;
        kept = host.KeepFile(path, reason);
        if (!stillWanted(kept)) {
            drop();
            return false;
        }
    }
    if (host.Kill(path))
        return true;
    drop();
    return false;
}

void NoteKept(JournalRecord &record, const KeptFile &kept)
{
    record.quarantineId = kept.id;
    record.sha256 = kept.sha256;
    if (kept.outcome == KeptFile::Outcome::NotKept) {
        record.priority = JournalWarning;
        record.quarantineError = kept.error;
    }
}

QString ReadFileLine(Host &host, int n, const DrivePath &path)
{
    const auto lines = host.ReadLines(path, n);
    if (!lines || lines->isEmpty())
        return QString();
    return lines->last();
}

} // namespace host
