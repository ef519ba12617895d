// Start to first paint on the X display of DISPLAY: plugwatch's main window
// against a bare Qt window of the same size, in the same run, each started as
// a process of its own.
//
// Each iteration starts three programs: plugwatch_first_paint (plugwatch as
// its main starts it: the application, the Linux host, fonts, the main
// window, its Load showing it; linked as plugwatch's window is), bare_window
// (bench/baseline: a plain QWidget of plugwatch's size, linked against Qt
// Widgets alone), and this program with `--bare-text`, a plain QWidget of
// that size that draws the texts of plugwatch's window (captions, menu
// titles) in its font, each at its control's place. Each writes its window's
// size on a line of its own as soon as the first paint has been handed to
// the display (FirstPaintReporter.h); the time counted is from the spawn to
// that line. It then writes what it had open (threads, font files) on a
// second line, and ends at once; its peak memory is taken at its end.
//
// bare_window is the baseline (ratio, mib_ratio); `--bare-text` tells how
// much of the difference is the text the window must draw at all: the font
// database, the font and the glyphs (ratio_text, mib_ratio_text).
//
// The children's plugwatch sees no drive and no autostart entry of the user
// (its configuration and runtime folders are temporary, the runtime folder on
// tmpfs as a desktop session's is, and holds no lock left by an earlier
// child), cannot set the clock (its host refuses, and the right to is dropped
// before it starts), and its window is shown in the foreground as on a first
// start.
#include "bench/monitor/FirstPaintReporter.h"
#include "host/Fonts.h"
#include "monitor/LayoutControls.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include <linux/capability.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// A plain window that draws the texts of plugwatch's window, in its font, at
// their controls' places, and nothing else.
class TextWindow : public QWidget
{
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(QFont(QStringLiteral("宋体"), 9));
        const xpcontrols::WindowLayout layout =
            monitor::LoadWindowLayout(QStringLiteral(":/monitor/layouts/Form1.json"));
        painter.drawText(QPoint(4, 14), QStringLiteral("文件(&F)  关于(&A)"));
        for (const xpcontrols::ControlLayout &control : layout.controls) {
            const QString caption = control.properties.ReadText(QStringLiteral("Caption"), {});
            painter.drawText(control.pixels().translated(0, 20), Qt::AlignLeft | Qt::AlignVCenter,
                             caption);
        }
    }
};

// A window of that size that draws plugwatch's texts.
int RunBareText(int argc, char **argv, int width, int height)
{
    QApplication app(argc, argv);
    host::InsertFontSubstitutions();
    TextWindow window;
    window.resize(width, height);
    bench::FirstPaintReporter reporter(window);
    window.show();
    return QCoreApplication::exec();
}

QString g_runtimeDir;

struct ChildRun
{
    double seconds = -1;   // until the first line came
    double cpuSeconds = 0; // all its threads, user and system, to its end
    std::string size;      // the first line
    std::string details;   // the second
    double peakMiB = 0;    // its peak resident memory (ru_maxrss)
};

// Starts `program` with `args` and times it until its first line.
ChildRun TimeChild(const char *program, const std::vector<std::string> &args)
{
    int out[2];
    if (::pipe(out) != 0)
        return {};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    std::string name = program;
    argv.push_back(name.data());
    std::vector<std::string> copies = args;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program, &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    ChildRun run;
    char c = 0;
    while (!failed && ::read(out[0], &c, 1) == 1 && c != '\n')
        run.size.push_back(c);
    const auto end = std::chrono::steady_clock::now();
    while (!failed && ::read(out[0], &c, 1) == 1 && c != '\n')
        run.details.push_back(c);
    ::close(out[0]);
    if (failed)
        return {};
    int status = 0;
    rusage usage{};
    ::wait4(pid, &status, 0, &usage);
    run.cpuSeconds = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                     static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    run.peakMiB = static_cast<double>(usage.ru_maxrss) / 1024.0;
    // The child ended holding its lock: the next one starts as a first start.
    QFile::remove(g_runtimeDir + QStringLiteral("/plugwatch.lock"));
    if (!run.size.empty())
        run.seconds = std::chrono::duration<double>(end - start).count();
    return run;
}

std::string g_plugwatchSize;

ChildRun RunPlugwatch()
{
    return TimeChild(PLUGWATCH_FIRST_PAINT_PROGRAM, {});
}

ChildRun RunBare(const std::string &size)
{
    return TimeChild(BARE_WINDOW_PROGRAM, {size});
}

ChildRun RunBareText(const std::string &size)
{
    return TimeChild("/proc/self/exe", {"--bare-text", size});
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

double Quantile(std::vector<double> values, double q)
{
    std::sort(values.begin(), values.end());
    return values[static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5)];
}

// Each iteration starts plugwatch, the bare window and the bare window with
// the texts one after the other, so that all meet the same load of a shared
// machine; the iteration's time is plugwatch's. The counters give the medians
// in milliseconds, the ratios of the medians, and the spread of the
// per-iteration ratio to the bare window (its quartiles). The processor time
// of each child (all its threads, to its end just after the paint) is given
// beside it: on a busy machine it varies less than the time on the clock.
void BM_StartToFirstPaint(benchmark::State &state)
{
    std::vector<double> plugwatch;
    std::vector<double> bare;
    std::vector<double> bareText;
    std::vector<double> ratios;
    std::vector<double> plugwatchCpu;
    std::vector<double> bareCpu;
    std::vector<double> bareTextCpu;
    std::vector<double> plugwatchMiB;
    std::vector<double> bareMiB;
    std::vector<double> bareTextMiB;
    for (auto _ : state) {
        const ChildRun p = RunPlugwatch();
        const ChildRun b = RunBare(g_plugwatchSize);
        const ChildRun t = RunBareText(g_plugwatchSize);
        if (p.seconds < 0 || b.seconds < 0 || t.seconds < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        plugwatch.push_back(p.seconds * 1000);
        bare.push_back(b.seconds * 1000);
        bareText.push_back(t.seconds * 1000);
        ratios.push_back(p.seconds / b.seconds);
        plugwatchCpu.push_back(p.cpuSeconds * 1000);
        bareCpu.push_back(b.cpuSeconds * 1000);
        bareTextCpu.push_back(t.cpuSeconds * 1000);
        plugwatchMiB.push_back(p.peakMiB);
        bareMiB.push_back(b.peakMiB);
        bareTextMiB.push_back(t.peakMiB);
        state.SetIterationTime(p.seconds);
    }
    state.counters["plugwatch_ms"] = Median(plugwatch);
    state.counters["bare_ms"] = Median(bare);
    state.counters["bare_text_ms"] = Median(bareText);
    state.counters["ratio"] = Median(plugwatch) / Median(bare);
    state.counters["ratio_q1"] = Quantile(ratios, 0.25);
    state.counters["ratio_q3"] = Quantile(ratios, 0.75);
    state.counters["ratio_text"] = Median(plugwatch) / Median(bareText);
    state.counters["plugwatch_cpu_ms"] = Median(plugwatchCpu);
    state.counters["bare_cpu_ms"] = Median(bareCpu);
    state.counters["bare_text_cpu_ms"] = Median(bareTextCpu);
    state.counters["plugwatch_mib"] = Median(plugwatchMiB);
    state.counters["bare_mib"] = Median(bareMiB);
    state.counters["mib_ratio"] = Median(plugwatchMiB) / Median(bareMiB);
    state.counters["bare_text_mib"] = Median(bareTextMiB);
    state.counters["mib_ratio_text"] = Median(plugwatchMiB) / Median(bareTextMiB);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--bare-text") == 0) {
        int width = 0;
        int height = 0;
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
            return 2;
        argv[2] = argv[0];
        return RunBareText(argc - 2, argv + 2, width, height);
    }

    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "start_up_bench: needs an X display (DISPLAY)\n");
        return 77;
    }
    // The children's own folders, and no right to set the clock. A session's
    // runtime folder is on tmpfs, where the lock file costs no disk write.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    QString runtimeBase = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtimeBase.isEmpty() && QDir(QStringLiteral("/dev/shm")).exists())
        runtimeBase = QStringLiteral("/dev/shm");
    QTemporaryDir runtime(runtimeBase.isEmpty()
                              ? QDir::tempPath() + QStringLiteral("/start_up_bench-XXXXXX")
                              : runtimeBase + QStringLiteral("/start_up_bench-XXXXXX"));
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    g_runtimeDir = runtime.path();
    qputenv("XDG_RUNTIME_DIR", g_runtimeDir.toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    ::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);

    // The bare windows take plugwatch's size, as its first start reports it.
    const ChildRun plugwatch = RunPlugwatch();
    const ChildRun bare = RunBare(plugwatch.size);
    const ChildRun bareText = RunBareText(plugwatch.size);
    if (plugwatch.seconds < 0 || bare.seconds < 0 || bareText.seconds < 0) {
        std::fprintf(stderr, "start_up_bench: a window did not paint\n");
        return 1;
    }
    g_plugwatchSize = plugwatch.size;
    // What each had open at its first paint: its size, threads and fonts.
    for (const auto &[name, run] : {std::pair{"plugwatch:", &plugwatch}, std::pair{"bare:", &bare},
                                    std::pair{"bare text:", &bareText}})
        std::fprintf(stderr, "%-10s %s %s\n", name, run->size.c_str(), run->details.c_str());

    benchmark::RegisterBenchmark("BM_StartToFirstPaint", BM_StartToFirstPaint)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(30);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
