// The date guard on the fake clock, which starts at 2024-03-07 09:04:59.250.
#include "monitor/DateGuard.h"

#include "tests/monitor/MonitorFakes.h"
#include "tests/support/FakeHost.h"

#include <QCheckBox>

#include <cstdlib>
#include <ctime>

#include <gtest/gtest.h>

namespace monitor {
namespace {

using testing_support::FakeHost;

constexpr std::int64_t Hour = 3600 * 1000;

class DateGuardTest : public ::testing::Test
{
protected:
    DateGuardTest()
        : start(host.Clock()),
          guard(host, timer5, notices, view, [this](const QString &text) { label4 = text; })
    {
        guard.SetUp();
    }

    // One second of the timer, then its tick.
    void second(std::int64_t ms = 1000)
    {
        host.Advance(ms);
        elapsed += ms;
        guard.Tick();
    }
    // The time the guard counts: the start-up time plus the elapsed ticks.
    QDateTime counted() const { return start.addMSecs(elapsed); }

    FakeHost host;
    QDateTime start;
    QTimer timer5;
    monitor_testing::RecordingNotices notices;
    monitor_testing::RecordingView view;
    QString label4;
    std::int64_t elapsed = 0;
    DateGuard guard;
};

TEST_F(DateGuardTest, SetUpStartsTimer5AndTheFirstTickWritesLabel4)
{
    EXPECT_TRUE(timer5.isActive());
    EXPECT_EQ(timer5.interval(), 1000);
    EXPECT_TRUE(label4.isEmpty());
    second();
    EXPECT_EQ(label4, QStringLiteral("当前时间： 2024-3-7 9:5:0"));
    EXPECT_TRUE(host.SetLocalTimeCalls().empty());
}

TEST_F(DateGuardTest, ClockMovedAnHourAheadIsSetBackWithItsMilliseconds)
{
    second();
    host.ShiftClock(Hour);
    second();
    ASSERT_EQ(host.SetLocalTimeCalls().size(), 1u);
    const host::SYSTEMTIME set = host.SetLocalTimeCalls().front();
    EXPECT_EQ(DateFromSystemTime(set), counted());
    EXPECT_EQ(set.wMilliseconds, 250);
    EXPECT_EQ(set.wDayOfWeek, 4); // a Thursday
    EXPECT_EQ(host.Clock(), counted());
}

TEST_F(DateGuardTest, ClockIsSetOnlyWhenTwoSecondsOrMoreAway)
{
    struct Case
    {
        std::int64_t shift;
        bool set;
    };
    const Case cases[] = {{999, false},  {1999, false}, {-1999, false}, {2000, true},
                          {-2000, true}, {-Hour, true}, {500, false},   {24 * Hour, true}};
    for (const Case &c : cases) {
        second();
        const auto before = host.SetLocalTimeCalls().size();
        host.ShiftClock(c.shift);
        second();
        EXPECT_EQ(host.SetLocalTimeCalls().size() - before, c.set ? 1u : 0u) << c.shift;
        if (!c.set)
            host.ShiftClock(-c.shift); // put it right for the next case
        EXPECT_EQ(host.Clock(), counted()) << c.shift;
    }
}

TEST_F(DateGuardTest, NoDriftOverTwentyFourHours)
{
    // Ticks arrive a few milliseconds late, as real timers do; the clock moves
    // with the tick counter and is right throughout.
    for (int i = 0; i < 86400; ++i)
        second(1000 + i % 7);
    EXPECT_TRUE(host.SetLocalTimeCalls().empty());
    EXPECT_EQ(host.Clock(), counted());
    EXPECT_EQ(DateFromSystemTime(guard.ExpectedTime()), counted());
    EXPECT_EQ(label4, GuardTimeText(host.GetLocalTime()));
    // And the guard still notices a change after a whole day.
    host.ShiftClock(Hour);
    second();
    EXPECT_EQ(host.SetLocalTimeCalls().size(), 1u);
    EXPECT_EQ(host.Clock(), counted());
}

TEST_F(DateGuardTest, LongGapWithoutRebaseUsesWideArithmetic)
{
    // Ten hours in one tick (36000001 ms, not a multiple of 9) and a tick
    // counter past 2^32: neither the 16-bit seconds nor a 32-bit difference
    // limit the count.
    host.SetTick(0xFFFFFF00ull);
    guard.SetUp();
    start = host.Clock();
    host.ShiftClock(Hour);
    second(36000001);
    ASSERT_EQ(host.SetLocalTimeCalls().size(), 1u);
    EXPECT_EQ(host.Clock(), counted());
}

TEST_F(DateGuardTest, OffAndOnAgainCountsFromTheOldBase)
{
    second();
    QCheckBox check2;
    check2.setChecked(true);
    guard.ConnectCheck2(check2);

    check2.setChecked(false);
    EXPECT_EQ(notices.calls, QStringList({QStringLiteral("show:系统日期监控已关闭"),
                                          QStringLiteral("countdown")}));
    EXPECT_FALSE(timer5.isActive());
    EXPECT_EQ(label4, QStringLiteral("系统日期监控已关闭"));

    // Changed while the guard is off: left alone.
    host.ShiftClock(Hour);
    host.Advance(10000);
    elapsed += 10000;

    check2.setChecked(true);
    EXPECT_EQ(notices.calls.mid(2), QStringList({QStringLiteral("show:系统日期监控已开启"),
                                                 QStringLiteral("countdown")}));
    EXPECT_TRUE(timer5.isActive());
    EXPECT_EQ(label4, QStringLiteral("系统日期监控已关闭"));
    EXPECT_TRUE(host.SetLocalTimeCalls().empty());

    second();
    ASSERT_EQ(host.SetLocalTimeCalls().size(), 1u);
    EXPECT_EQ(host.Clock(), counted());
    EXPECT_EQ(label4, GuardTimeText(host.GetLocalTime()));
}

TEST_F(DateGuardTest, RefusedSetIsTriedAgainAtTheNextTick)
{
    host.SetRefuseSetLocalTime(true);
    host.ShiftClock(Hour);
    second();
    second();
    EXPECT_EQ(host.SetLocalTimeCalls().size(), 2u);
    EXPECT_EQ(host.Clock(), counted().addMSecs(Hour));

    host.SetRefuseSetLocalTime(false);
    second();
    EXPECT_EQ(host.Clock(), counted());
    second();
    EXPECT_EQ(host.SetLocalTimeCalls().size(), 3u);
}

TEST_F(DateGuardTest, CorrectionsAreJournaledAndARunOfRefusalsOnce)
{
    host.ShiftClock(Hour);
    second();
    ASSERT_EQ(host.journal.size(), 1u);
    EXPECT_EQ(host.journal[0].message,
              QStringLiteral("系统时间已从 2024-03-07 10:05:00 校正为 2024-03-07 09:05:00"));
    EXPECT_EQ(host.journal[0].priority, host::JournalNotice);
    EXPECT_EQ(host.journal[0].outcome, QStringLiteral("clock-set"));

    // Refused at every tick, recorded at the first; again once the clock and
    // the count agreed in between.
    host.SetRefuseSetLocalTime(true);
    host.ShiftClock(Hour);
    second();
    second();
    host.ShiftClock(-Hour);
    second();
    host.ShiftClock(Hour);
    second();
    ASSERT_EQ(host.journal.size(), 3u);
    for (const std::size_t i : {1u, 2u}) {
        EXPECT_EQ(host.journal[i].priority, host::JournalWarning);
        EXPECT_EQ(host.journal[i].outcome, QStringLiteral("clock-set-failed"));
    }
    EXPECT_EQ(host.journal[1].message,
              QStringLiteral(
                  "系统时间 2024-03-07 10:05:01 与监控时间 2024-03-07 09:05:01 不符,无权校正"));
}

// Without the right to set the clock, the refusal is shown once in the log,
// and Label4 says so in place of the time until the clock agrees again.
TEST_F(DateGuardTest, RefusalIsShownOnceInTheLogAndInLabel4)
{
    host.SetRefuseSetLocalTime(true);
    second();
    EXPECT_EQ(label4, QStringLiteral("当前时间： 2024-3-7 9:5:0"));
    host.ShiftClock(Hour);
    second();
    const QStringList refusal{QStringLiteral(
        "系统时间 2024-03-07 10:05:01 与监控时间 2024-03-07 09:05:01 不符,无权校正")};
    EXPECT_EQ(view.log, refusal);
    EXPECT_EQ(label4, QStringLiteral("系统时间被修改,无权校正"));
    second();
    second();
    EXPECT_EQ(view.log, refusal);
    EXPECT_EQ(label4, QStringLiteral("系统时间被修改,无权校正"));
    EXPECT_EQ(host.SetLocalTimeCalls().size(), 3u); // still tried at every tick

    host.ShiftClock(-Hour);
    second();
    EXPECT_EQ(label4, QStringLiteral("当前时间： 2024-3-7 9:5:4"));
    EXPECT_EQ(view.log, refusal);
    EXPECT_TRUE(notices.calls.isEmpty());
}

TEST_F(DateGuardTest, GuardNoticesAreJournaled)
{
    guard.SetGuardOn(false);
    guard.SetGuardOn(true);
    ASSERT_EQ(host.journal.size(), 2u);
    EXPECT_EQ(host.journal[0], (host::JournalRecord{QStringLiteral("系统日期监控已关闭"),
                                                    host::JournalInfo,
                                                    QStringLiteral("notice"),
                                                    {},
                                                    {}}));
    EXPECT_EQ(host.journal[1].message, QStringLiteral("系统日期监控已开启"));
}

// The clock of a zone with summer time, which jumps an hour at the changes.
class SummerTimeTest : public ::testing::Test
{
protected:
    SummerTimeTest() : m_oldZone(qgetenv("TZ")), m_hadZone(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3");
        tzset();
    }
    ~SummerTimeTest() override
    {
        if (m_hadZone)
            qputenv("TZ", m_oldZone);
        else
            qunsetenv("TZ");
        tzset();
    }

private:
    QByteArray m_oldZone;
    bool m_hadZone;
};

TEST_F(SummerTimeTest, ChangeOfSummerTimeIsNotTakenForAChangedClock)
{
    struct Case
    {
        QDate day;
        QTime before;
        QTime after; // ten minutes later, as the clock shows it
    };
    const Case cases[] = {{QDate(2024, 3, 31), QTime(1, 55), QTime(3, 5)},
                          {QDate(2024, 10, 27), QTime(2, 55), QTime(2, 5)}};
    for (const Case &c : cases) {
        FakeHost host;
        host.SetClock(QDateTime(c.day, c.before, Qt::LocalTime));
        QTimer timer5;
        monitor_testing::RecordingNotices notices;
        monitor_testing::RecordingView view;
        QString label4;
        DateGuard guard(host, timer5, notices, view,
                        [&label4](const QString &text) { label4 = text; });
        guard.SetUp();
        for (int i = 0; i < 600; ++i) {
            host.Advance(1000);
            guard.Tick();
        }
        EXPECT_TRUE(host.SetLocalTimeCalls().empty()) << c.day.toString().toStdString();
        EXPECT_EQ(label4, QStringLiteral("当前时间： %1-%2-%3 %4:%5:0")
                              .arg(c.day.year())
                              .arg(c.day.month())
                              .arg(c.day.day())
                              .arg(c.after.hour())
                              .arg(c.after.minute()));
    }
}

} // namespace
} // namespace monitor
