// The date guard: while Check2 is ticked, plugwatch counts the local time
// itself from a base moment with the millisecond tick counter and, once a
// second on Timer5, sets the clock back to its own count when another program
// has moved it. Label4 shows the guard's time; where the clock cannot be set
// (no right to), Label4 says so instead and the log gets one line, until the
// clock and the count agree again.
//
// The count is kept to the millisecond (the base carries its milliseconds and
// a re-base carries the whole elapsed time), and the clock is set only when it
// is 2 seconds or more away from the count, so the guard never drags a clock
// that is right. All arithmetic is 64-bit. The count is a moment, shown and
// compared as local time, so a change between summer and winter time moves
// the guard's local time with the clock's.
#pragma once

#include "host/Host.h"
#include "monitor/MonitorView.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QTimer>

#include <cstdint>
#include <functional>

class QCheckBox;

namespace monitor {

// The date-time of a SYSTEMTIME, to the millisecond, as a wall-clock time
// (no time zone). Invalid for a record that names no real date or time.
QDateTime DateFromSystemTime(const host::SYSTEMTIME &time);

// "当前时间： 2024-3-7 9:5:0": the year with one leading blank, the other
// numbers without blanks or leading zeros.
QString GuardTimeText(const host::SYSTEMTIME &time);
// Label4 while the clock differs from the count and cannot be set.
QString GuardRefusedText();

class DateGuard : public QObject
{
public:
    // Timer5's ticks run Tick(); `setLabel4` shows the guard's line (empty
    // where there is no window); a refused correction is written to `log`.
    DateGuard(host::Host &host, QTimer &timer5, Notices &notices, MonitorLog &log,
              std::function<void(const QString &)> setLabel4);

    // Start-up: the base from the tick counter and the clock; Timer5 at the
    // guard interval and running.
    void SetUp();
    // One tick of Timer5.
    void Tick();
    // The Click of Check2.
    void SetGuardOn(bool ticked);
    // Runs SetGuardOn whenever the box's value changes, by the user or by code.
    void ConnectCheck2(QCheckBox &check2);

    static constexpr int GuardInterval = 1000;
    // The clock is left alone while it is less than this far from the count.
    static constexpr std::int64_t Tolerance = 2000;

    const host::SYSTEMTIME &ExpectedTime() const { return m_expectedTime; }

private:
    // Records a set of the clock, or the first of a run of refused ones,
    // which the log shows as well.
    void ReportCorrection(const QDateTime &clock, const QDateTime &expected, bool set);

    host::Host &m_host;
    QTimer &m_timer5;
    Notices &m_notices;
    MonitorLog &m_log;
    std::function<void(const QString &)> m_setLabel4;
    host::SYSTEMTIME m_baseTime;
    host::SYSTEMTIME m_expectedTime;
    std::uint64_t m_baseTick = 0;
    std::int64_t m_elapsedMs = 0;
    QDateTime m_baseDate;
    QDateTime m_expectedDate;
    // A run of refused corrections is going on; it was reported at its first.
    bool m_refused = false;
};

} // namespace monitor
