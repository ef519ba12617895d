// plugwatch and wormsweep as the user runs them, each as its own process,
// beside a baseline run in the same benchmark:
// - wormsweep --headless over a root of 1,000 and 10,000 entries, against
//   `find DIR -maxdepth 1` over the same root (whole process, spawn to exit);
// - the system calls one worm copy costs wormsweep (strace -c -f over a root
//   with copies, less the same root without them, per copy);
// - the peak memory of plugwatch --headless against a bare QCoreApplication
//   with a 1 s timer (bench/baseline);
// - the processor time plugwatch --headless spends idle watching 4 and 8
//   clean removable roots of 25,000 entries, in % of a core, against the bare
//   QCoreApplication.
//
// The children see no drive of the machine (only the roots given), no
// autostart entry or quarantine of the user (temporary configuration, state
// and runtime folders),
// and cannot set the clock (the right is dropped before they start). Trees
// are made under TMPDIR; TMPDIR=/dev/shm makes them quickly.
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/capability.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

using Clock = std::chrono::steady_clock;

struct Ended
{
    double wall = 0;    // seconds from spawn to exit
    double cpu = 0;     // user and system seconds, all threads
    double peakMiB = 0; // ru_maxrss
    int status = -1;
};

double Seconds(const timeval &t)
{
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
}

// Starts `args` with standard output (and with `quiet` standard error) on
// /dev/null. -1 when it could not be started.
pid_t Start(const std::vector<std::string> &args, bool quiet = false)
{
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    if (quiet)
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    std::vector<std::string> copies = args;
    std::vector<char *> argv;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int failed = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return failed ? -1 : pid;
}

Ended Wait(pid_t pid, Clock::time_point start)
{
    Ended ended;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &ended.status, 0, &usage) != pid)
        return ended;
    ended.wall = std::chrono::duration<double>(Clock::now() - start).count();
    ended.cpu = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
    ended.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    return ended;
}

Ended Run(const std::vector<std::string> &args, bool quiet = false)
{
    const auto start = Clock::now();
    return Wait(Start(args, quiet), start);
}

bool ExitedNormally(const Ended &ended)
{
    return ended.status >= 0 && WIFEXITED(ended.status);
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

std::string Local(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

void Touch(const QString &path, qsizetype size = 0)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && size > 0)
        file.write(QByteArray(size, 'w'));
}

// A root of `entries` entries: a tenth folders, the rest empty files.
std::unique_ptr<QTemporaryDir> MakeRoot(int entries, const char *prefix)
{
    auto dir = std::make_unique<QTemporaryDir>();
    const int folders = entries / 10;
    for (int i = 0; i < folders; ++i)
        QDir().mkdir(dir->filePath(QStringLiteral("%1%2").arg(QLatin1StringView(prefix)).arg(i)));
    for (int i = folders; i < entries; ++i)
        Touch(dir->filePath(QStringLiteral("file%1.dat").arg(i)));
    return dir;
}

// state.range(0): entries in the root.
void BM_WormsweepVsFind(benchmark::State &state)
{
    static std::map<int, std::unique_ptr<QTemporaryDir>> roots;
    const int entries = static_cast<int>(state.range(0));
    auto &root = roots[entries];
    if (!root)
        root = MakeRoot(entries, "folder");
    const std::string dir = Local(root->path());
    std::vector<double> sweep, find, sweepCpu, findCpu;
    for (auto _ : state) {
        const Ended swept = Run({WORMSWEEP_PROGRAM, "--headless", dir});
        const Ended found = Run({"find", dir, "-maxdepth", "1"});
        if (!ExitedNormally(swept) || !ExitedNormally(found)) {
            state.SkipWithError("wormsweep or find did not run");
            return;
        }
        state.SetIterationTime(swept.wall);
        sweep.push_back(swept.wall * 1000);
        find.push_back(found.wall * 1000);
        sweepCpu.push_back(swept.cpu * 1000);
        findCpu.push_back(found.cpu * 1000);
    }
    state.counters["wormsweep_ms"] = Median(sweep);
    state.counters["find_ms"] = Median(find);
    state.counters["vs_find"] = Median(sweep) / Median(find);
    state.counters["cpu_vs_find"] = Median(sweepCpu) / std::max(Median(findCpu), 1e-3);
}
BENCHMARK(BM_WormsweepVsFind)
    ->ArgName("entries")
    ->Arg(1000)
    ->Arg(10000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(30);

// The calls of a whole run, from strace -c's total line; empty when strace
// cannot trace here.
std::optional<double> SystemCalls(const std::string &dir, const QTemporaryDir &scratch, bool keep)
{
    const std::string out = Local(scratch.filePath(QStringLiteral("strace.txt")));
    std::vector<std::string> args{"strace", "-f", "-c", "-o", out, WORMSWEEP_PROGRAM, "--headless"};
    if (!keep)
        args.push_back("--no-quarantine");
    args.push_back(dir);
    const Ended traced = Run(args, true);
    if (!ExitedNormally(traced))
        return std::nullopt;
    QFile file(QString::fromStdString(out));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 5 && fields.last() == "total")
            return fields[3].toDouble();
    }
    return std::nullopt;
}

// keep=1: each copy kept in the quarantine first, as by default;
// keep=0: --no-quarantine.
void BM_SystemCallsPerWormCopy(benchmark::State &state)
{
    const bool keep = state.range(0) != 0;
    constexpr int Copies = 50;
    constexpr qsizetype CopyLength = 45056;
    QTemporaryDir scratch;
    const auto withCopies = MakeRoot(Copies * 10, "folder");
    const auto without = MakeRoot(Copies * 10, "folder");
    std::vector<double> perCopy;
    for (auto _ : state) {
        for (int i = 0; i < Copies; ++i)
            Touch(withCopies->filePath(QStringLiteral("folder%1.exe").arg(i)), CopyLength);
        const auto with = SystemCalls(Local(withCopies->path()), scratch, keep);
        const auto base = SystemCalls(Local(without->path()), scratch, keep);
        if (!with || !base) {
            state.SkipWithError("strace cannot trace wormsweep here");
            return;
        }
        perCopy.push_back((*with - *base) / Copies);
    }
    state.counters["calls_per_copy"] = Median(perCopy);
}
BENCHMARK(BM_SystemCallsPerWormCopy)
    ->ArgName("keep")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// Temporary configuration and runtime folders for plugwatch's children.
struct ChildFolders
{
    ChildFolders()
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    }
    QTemporaryDir config;
    QTemporaryDir runtime;
};

std::vector<std::string> HeadlessPlugwatch(const std::vector<const QTemporaryDir *> &roots)
{
    std::vector<std::string> args{PLUGWATCH_PROGRAM, "--headless", "--only-given-roots"};
    for (const QTemporaryDir *root : roots) {
        args.push_back("--removable");
        args.push_back(Local(root->path()));
    }
    return args;
}

// Ends a child that runs until signalled.
Ended Stop(pid_t pid, Clock::time_point start)
{
    if (pid > 0)
        ::kill(pid, SIGTERM);
    return Wait(pid, start);
}

void BM_HeadlessPeakMemory(benchmark::State &state)
{
    ChildFolders folders;
    QTemporaryDir stick;
    std::vector<double> plugwatch, bare;
    for (auto _ : state) {
        const auto start = Clock::now();
        const pid_t p = Start(HeadlessPlugwatch({&stick}));
        const pid_t b = Start({BARE_CORE_APP_PROGRAM});
        std::this_thread::sleep_for(std::chrono::milliseconds(2500));
        const Ended pe = Stop(p, start);
        const Ended be = Stop(b, start);
        if (pe.status < 0 || be.status < 0 || pe.peakMiB <= 0 || be.peakMiB <= 0) {
            state.SkipWithError("plugwatch or the baseline did not run");
            return;
        }
        plugwatch.push_back(pe.peakMiB);
        bare.push_back(be.peakMiB);
        QFile::remove(folders.runtime.filePath(QStringLiteral("plugwatch.lock")));
    }
    state.counters["plugwatch_mib"] = Median(plugwatch);
    state.counters["bare_mib"] = Median(bare);
    state.counters["ratio"] = Median(plugwatch) / Median(bare);
}
BENCHMARK(BM_HeadlessPeakMemory)->Iterations(3)->Unit(benchmark::kMillisecond);

// Nanoseconds on a processor of every thread of the process.
double CpuNanoseconds(pid_t pid)
{
    double total = 0;
    const QString tasks = QStringLiteral("/proc/%1/task").arg(pid);
    for (const QString &task : QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile stat(tasks + u'/' + task + QStringLiteral("/schedstat"));
        if (stat.open(QIODevice::ReadOnly))
            total += stat.readAll().split(' ').value(0).toDouble();
    }
    return total;
}

// The clean roots of the idle rows, made once and left until they are old
// enough for their indexes to be kept.
const std::vector<std::unique_ptr<QTemporaryDir>> &CleanRoots()
{
    static const auto roots = [] {
        std::vector<std::unique_ptr<QTemporaryDir>> made;
        for (int i = 0; i < 8; ++i) {
            auto root = std::make_unique<QTemporaryDir>();
            for (int k = 0; k < 25000; ++k)
                Touch(root->filePath(QStringLiteral("DCIM%1.JPG").arg(k, 6, 10, QLatin1Char('0'))));
            made.push_back(std::move(root));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
        return made;
    }();
    return roots;
}

// plugwatch watching 4 and 8 clean roots and the bare application run side by
// side; after a start-up of 3 s, their processor time over 10 s is taken.
void BM_IdleWatching(benchmark::State &state)
{
    const auto &roots = CleanRoots();
    std::vector<const QTemporaryDir *> four, eight;
    for (std::size_t i = 0; i < roots.size(); ++i) {
        (i < 4 ? four : eight).push_back(roots[i].get());
        if (i < 4)
            eight.push_back(roots[i].get());
    }
    std::vector<double> fourPct, eightPct, barePct;
    for (auto _ : state) {
        // Each plugwatch its own runtime folder: they are separate users' instances.
        ChildFolders fourFolders;
        const auto start = Clock::now();
        const pid_t f = Start(HeadlessPlugwatch(four));
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ChildFolders eightFolders;
        const pid_t e = Start(HeadlessPlugwatch(eight));
        const pid_t b = Start({BARE_CORE_APP_PROGRAM});
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double f0 = CpuNanoseconds(f), e0 = CpuNanoseconds(e), b0 = CpuNanoseconds(b);
        const auto from = Clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(10));
        const double f1 = CpuNanoseconds(f), e1 = CpuNanoseconds(e), b1 = CpuNanoseconds(b);
        const double span = std::chrono::duration<double>(Clock::now() - from).count() * 1e9;
        const bool ran = f1 > 0 && e1 > 0 && b1 > 0;
        Stop(f, start);
        Stop(e, start);
        Stop(b, start);
        if (!ran) {
            state.SkipWithError("plugwatch or the baseline ended early");
            return;
        }
        fourPct.push_back(100 * (f1 - f0) / span);
        eightPct.push_back(100 * (e1 - e0) / span);
        barePct.push_back(100 * (b1 - b0) / span);
    }
    state.counters["four_roots_pct"] = Median(fourPct);
    state.counters["eight_roots_pct"] = Median(eightPct);
    state.counters["bare_pct"] = Median(barePct);
    state.counters["eight_vs_four"] = Median(eightPct) / Median(fourPct);
    state.counters["four_vs_bare"] = Median(fourPct) / Median(barePct);
}
BENCHMARK(BM_IdleWatching)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    ::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);
    // What the children delete is kept in a quarantine of their own.
    const QTemporaryDir state;
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
