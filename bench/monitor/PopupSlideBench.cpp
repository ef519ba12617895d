// One whole slide of the notice popup, up and back down, on the display the
// benchmark runs on (offscreen unless a platform is chosen: run it with
// QT_QPA_PLATFORM=xcb on an X display, where moving a window costs),
// paced two ways in the same run: as the popup paces it, once per frame of
// the display, and the 1 ms timer that ticks every millisecond as a baseline.
// Counted per slide from /proc over the process's threads: wake-ups
// (voluntary context switches), times put on a CPU (schedstat) and read and
// write calls (the reading of /proc itself adds a few to each).
#include "monitor/NoticePopup.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

struct ThreadCounts
{
    double wakeUps = 0;
    double slices = 0;
    double readWriteCalls = 0;
};

// Sums the counts of every thread of the process (Qt reads the X connection
// on a thread of its own).
ThreadCounts ReadProcessCounts()
{
    ThreadCounts counts;
    const QDir tasks(QStringLiteral("/proc/self/task"));
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir dir(tasks.filePath(task));
        QFile status(dir.filePath(QStringLiteral("status")));
        if (status.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : status.readAll().split('\n')) {
                if (line.startsWith("voluntary_ctxt_switches:"))
                    counts.wakeUps += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
            }
        }
        QFile schedstat(dir.filePath(QStringLiteral("schedstat")));
        if (schedstat.open(QIODevice::ReadOnly)) {
            const QList<QByteArray> fields = schedstat.readAll().trimmed().split(' ');
            if (fields.size() == 3)
                counts.slices += fields[2].toDouble();
        }
        QFile io(dir.filePath(QStringLiteral("io")));
        if (io.open(QIODevice::ReadOnly)) {
            for (const QByteArray &line : io.readAll().split('\n')) {
                if (line.startsWith("syscr:") || line.startsWith("syscw:"))
                    counts.readWriteCalls += line.mid(line.indexOf(':') + 1).trimmed().toDouble();
            }
        }
    }
    return counts;
}

// Runs the event loop until `done` holds.
void RunUntil(const std::function<bool()> &done)
{
    while (!done())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One slide up and one back down. With `everyMillisecond`, a 1 ms timer
// ticks whichever slide runs, each tick moving the window.
void Slide(monitor::NoticePopup &popup, bool everyMillisecond)
{
    monitor::Form2 &form = popup.Popup();
    QTimer ticks;
    ticks.setTimerType(Qt::PreciseTimer);
    ticks.setInterval(1);
    QObject::connect(&ticks, &QTimer::timeout, [&form] {
        if (form.Timer1().isActive())
            form.Timer1Tick();
        if (form.Timer2().isActive())
            form.Timer2Tick();
    });
    if (everyMillisecond)
        ticks.start();
    popup.ShowNotice(QStringLiteral("存在移动设备,监控已开启"));
    RunUntil([&] { return !form.Timer1().isActive(); });
    popup.HideNotice();
    RunUntil([&] { return !form.Timer2().isActive(); });
}

void MeasureSlides(benchmark::State &state, bool everyMillisecond)
{
    QTimer timer4;
    // The baseline's slide clock stands still, so that only its 1 ms timer
    // moves the popup.
    monitor::NoticePopup popup(timer4, {},
                               everyMillisecond ? monitor::SlideClock([] { return qint64(0); })
                                                : monitor::SlideClock());
    Slide(popup, everyMillisecond);

    ThreadCounts total;
    for (auto _ : state) {
        const ThreadCounts before = ReadProcessCounts();
        Slide(popup, everyMillisecond);
        const ThreadCounts after = ReadProcessCounts();
        total.wakeUps += after.wakeUps - before.wakeUps;
        total.slices += after.slices - before.slices;
        total.readWriteCalls += after.readWriteCalls - before.readWriteCalls;
    }
    using benchmark::Counter;
    state.counters["wakeups"] = Counter(total.wakeUps, Counter::kAvgIterations);
    state.counters["on_cpu"] = Counter(total.slices, Counter::kAvgIterations);
    state.counters["rw_calls"] = Counter(total.readWriteCalls, Counter::kAvgIterations);
}

void BM_SlidePacedByFrames(benchmark::State &state)
{
    MeasureSlides(state, false);
}

void BM_SlideEveryMillisecond(benchmark::State &state)
{
    MeasureSlides(state, true);
}

BENCHMARK(BM_SlidePacedByFrames)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
BENCHMARK(BM_SlideEveryMillisecond)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

} // namespace
