// BM_Sweep: one sweep over a generated root, beside `find DIR -maxdepth 1` over the same
// root in the same run. A root of N entries holds N/10 folders; with copies,
// every tenth folder has a worm copy beside it, named exactly
// ("folder0001.exe") or only without regard to case ("FOLDER0001.EXE"); the
// rest of the root is empty files. The copies are written again after each
// sweep, outside the timing.
//
// Each row reports the sweep's mean time, find's mean time over as many runs
// and `vs_find`, the ratio of the two; `cpu_vs_find` is the same ratio of
// processor time (the sweep's thread against find's user and system time),
// which holds better on a busy machine.
#include "cleaner/WormSweep.h"
#include "host/linux/QuarantineStore.h"
#include "tests/support/FakeHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <optional>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

class NullControls : public cleaner::SweepControls
{
public:
    void SetStartEnabled(bool) override {}
    void SetStatus(const QString &caption) override { benchmark::DoNotOptimize(caption.size()); }
    void AddListLine(const QString &line) override { benchmark::DoNotOptimize(line.size()); }
    int ProgressMax() override { return 100; }
    void SetProgressValue(int) override {}
    bool Ending() override { return false; }
};

enum Copies
{
    NoCopies = 0,
    ExactCopies = 1,
    CaseCopies = 2,
};

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

double threadCpuSeconds()
{
    timespec now{};
    ::clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

double seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

struct Times
{
    double wall = 0;
    double cpu = 0;
};

// One `find DIR -maxdepth 1` with its output thrown away, as a child process
// from spawn to exit; empty when it could not run.
std::optional<Times> timeFind(const QByteArray &dir)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    char find[] = "find";
    char maxDepth[] = "-maxdepth";
    char one[] = "1";
    QByteArray path = dir;
    char *argv[] = {find, path.data(), maxDepth, one, nullptr};
    const auto start = Clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, "find", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        return std::nullopt;
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return std::nullopt;
    const double wall = secondsSince(start);
    return Times{wall, seconds(usage.ru_utime) + seconds(usage.ru_stime)};
}

// state.range(0): entries in the root; state.range(1): Copies.
void BM_Sweep(benchmark::State &state)
{
    const int entries = static_cast<int>(state.range(0));
    const auto copiesKind = static_cast<Copies>(state.range(1));
    const int folders = entries / 10;
    testing_support::FakeHost host;
    const QString dir = host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_FIXED);
    const QByteArray copy(static_cast<qsizetype>(cleaner::WormCopyLength), 'w');
    QStringList copies;
    for (int i = 0; i < folders; ++i) {
        const QString name = QStringLiteral("folder%1").arg(i, 5, 10, QLatin1Char('0'));
        QDir().mkpath(dir + u'/' + name);
        if (copiesKind == ExactCopies && i % 10 == 0)
            copies.append(dir + u'/' + name + u".exe");
        else if (copiesKind == CaseCopies && i % 10 == 0)
            copies.append(dir + u'/' + name.toUpper() + u".EXE");
    }
    for (int i = 0; i < entries - folders - copies.size(); ++i) {
        QFile file(dir + QStringLiteral("/file%1.dat").arg(i));
        if (!file.open(QIODevice::WriteOnly))
            state.SkipWithError("cannot write the fixture");
    }
    const auto writeCopies = [&] {
        for (const QString &path : copies) {
            QFile file(path);
            if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size())
                state.SkipWithError("cannot write a copy");
        }
    };
    writeCopies();

    NullControls controls;
    Times swept;
    for (auto _ : state) {
        const auto start = Clock::now();
        const double cpuStart = threadCpuSeconds();
        const int removed = cleaner::SweepAllDrives(host, controls);
        swept.cpu += threadCpuSeconds() - cpuStart;
        const double wall = secondsSince(start);
        state.SetIterationTime(wall);
        swept.wall += wall;
        if (removed != static_cast<int>(copies.size()))
            state.SkipWithError("the sweep did not remove every copy");
        host.messages.clear();
        host.journal.clear();
        writeCopies();
    }

    // find over the same root, with the copies in place, as many times.
    const QByteArray local = QFile::encodeName(dir);
    Times found;
    const auto runs = std::max<benchmark::IterationCount>(state.iterations(), 5);
    for (benchmark::IterationCount i = 0; i < runs; ++i) {
        const auto times = timeFind(local);
        if (!times) {
            state.SkipWithError("find did not run");
            return;
        }
        found.wall += times->wall;
        found.cpu += times->cpu;
    }
    const auto perRun = [](double total, benchmark::IterationCount n) {
        return 1000 * total / static_cast<double>(n);
    };
    state.counters["copies"] = static_cast<double>(copies.size());
    state.counters["sweep_ms"] = perRun(swept.wall, state.iterations());
    state.counters["find_ms"] = perRun(found.wall, runs);
    state.counters["vs_find"] = state.counters["sweep_ms"] / state.counters["find_ms"];
    state.counters["cpu_vs_find"] = (swept.cpu / static_cast<double>(state.iterations())) /
                                    (found.cpu / static_cast<double>(runs));
}
BENCHMARK(BM_Sweep)
    ->ArgNames({"entries", "copies"})
    ->ArgsProduct({{10000, 100000}, {NoCopies, ExactCopies, CaseCopies}})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A sweep of 1,000 worm pairs (folder0000 and its 45056-byte folder0000.exe)
// with keeping turned off (keep=0) and with every copy kept in a quarantine
// in a temporary folder under /var/tmp (keep=1): the ratio of the rows is
// what keeping adds to a sweep. A worm's copies are alike (alike=1), and share
// their bytes in the store; copies that differ (alike=0) are each written
// out. The copies are written again, and the quarantine emptied, after each
// sweep outside the timing.
void BM_SweepKeeping(benchmark::State &state)
{
    constexpr int Pairs = 1000;
    const bool keep = state.range(0) != 0;
    const bool alike = state.range(1) != 0;
    testing_support::FakeHost host;
    const QString dir = host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_FIXED);
    // On disk, as a user's state folder is, even where /tmp is in memory:
    // what keeping costs is mostly the commit of the store's filesystem.
    QTemporaryDir storeDir(QStringLiteral("/var/tmp/stickguard-bench-XXXXXX"));
    host::linuxfs::QuarantineSettings settings;
    settings.dir = storeDir.filePath(QStringLiteral("quarantine"));
    if (keep)
        host.SetQuarantine(std::make_shared<host::linuxfs::QuarantineStore>(settings),
                           QStringLiteral("wormsweep"));
    QByteArray copy(static_cast<qsizetype>(cleaner::WormCopyLength), 'w');
    QStringList copies;
    for (int i = 0; i < Pairs; ++i) {
        const QString name = QStringLiteral("folder%1").arg(i, 4, 10, QLatin1Char('0'));
        QDir().mkpath(dir + u'/' + name);
        copies.append(dir + u'/' + name + u".exe");
    }
    const auto writeCopies = [&] {
        for (qsizetype i = 0; i < copies.size(); ++i) {
            QFile file(copies[i]);
            if (!alike) {
                const QByteArray number = QByteArray::number(i);
                copy.replace(0, number.size(), number);
            }
            if (!file.open(QIODevice::WriteOnly) || file.write(copy) != copy.size())
                state.SkipWithError("cannot write a copy");
        }
    };
    writeCopies();

    NullControls controls;
    for (auto _ : state) {
        const auto start = Clock::now();
        const int removed = cleaner::SweepAllDrives(host, controls);
        state.SetIterationTime(secondsSince(start));
        if (removed != Pairs)
            state.SkipWithError("the sweep did not remove every copy");
        host.messages.clear();
        host.journal.clear();
        QDir(settings.dir).removeRecursively();
        writeCopies();
    }
    state.counters["pairs"] = Pairs;
}
BENCHMARK(BM_SweepKeeping)
    ->ArgNames({"keep", "alike"})
    ->Args({0, 1})
    ->Args({1, 1})
    ->Args({1, 0})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
