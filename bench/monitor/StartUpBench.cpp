// Start to first paint on the X display of DISPLAY: plugwatch's main window
// against a bare Qt window of the same size, in the same run.
//
// Each iteration starts this program again as a child in one of two roles:
// `--plugwatch` starts as plugwatch's main does (the application, the Linux
// host, fonts, the main window, its Load showing it), `--bare` shows a plain
// QWidget of plugwatch's size. The child writes one line to its standard output
// as soon as its window's first paint has been handed to the display (the
// event loop's next turn after the first paint event); the time counted is
// from the spawn to that line. The child then ends at once.
//
// The children's plugwatch sees no drive and no autostart entry of the user
// (its configuration and runtime folders are temporary), cannot set the clock
// (its host refuses, and the right to is dropped before it starts), and its
// window is shown in the foreground as on a first start.
#include "host/Fonts.h"
#include "host/linux/LinuxHost.h"
#include "monitor/CommandLine.h"
#include "monitor/Form1.h"
#include "monitor/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>

#include <linux/capability.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

// The threads of this process.
qsizetype ThreadCount()
{
    return QDir(QStringLiteral("/proc/self/task"))
        .entryList(QDir::Dirs | QDir::NoDotAndDotDot)
        .size();
}

// The font files this process has opened (FreeType maps them), by name.
QByteArray FontFiles()
{
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return {};
    QList<QByteArray> files;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QByteArray path = line.mid(line.indexOf('/'));
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if (line.contains('/') && !files.contains(name) &&
            (name.endsWith(".ttf") || name.endsWith(".ttc") || name.endsWith(".otf")))
            files.append(name);
    }
    return files.join(',');
}

// Writes "WIDTHxHEIGHT threads=N fonts=..." on standard output once `window` has painted and the
// paint has gone to the display, then ends the process.
class FirstPaintReporter : public QObject
{
public:
    explicit FirstPaintReporter(QWidget &window) : m_window(window)
    {
        window.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == &m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            QTimer::singleShot(0, this, [this] {
                std::printf("%dx%d threads=%lld fonts=%s\n", m_window.width(), m_window.height(),
                            static_cast<long long>(ThreadCount()), FontFiles().constData());
                std::fflush(stdout);
                ::_exit(0);
            });
        }
        return false;
    }

private:
    QWidget &m_window;
    bool m_seen = false;
};

class NoClockHost final : public host::linuxfs::LinuxHost
{
public:
    using LinuxHost::LinuxHost;
    bool SetLocalTime(const host::SYSTEMTIME &) override { return false; }
};

int RunPlugwatch(int argc, char **argv)
{
    monitor::ChooseWindowSystem();
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("plugwatch"));
    host::linuxfs::LinuxHostOptions options;
    NoClockHost host(options);
    monitor::SingleInstance instance;
    host::InsertFontSubstitutions();
    QApplication::setQuitOnLastWindowClosed(false);
    monitor::Form1 form(host);
    form.Controller().hooks.anotherInstanceRunning = [&] {
        return instance.AnotherInstanceRunning();
    };
    FirstPaintReporter reporter(form);
    form.Load();
    return QCoreApplication::exec();
}

int RunBare(int argc, char **argv, int width, int height)
{
    QApplication app(argc, argv);
    QWidget window;
    window.resize(width, height);
    FirstPaintReporter reporter(window);
    window.show();
    return QCoreApplication::exec();
}

// Starts this program with `args`, and returns the seconds until its line
// came and the line.
std::pair<double, std::string> TimeChild(const std::vector<std::string> &args)
{
    int out[2];
    if (::pipe(out) != 0)
        return {-1, {}};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::vector<char *> argv;
    static std::string self = "/proc/self/exe";
    std::string program = self;
    argv.push_back(program.data());
    std::vector<std::string> copies = args;
    for (std::string &arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(out[1]);
    std::string line;
    char c = 0;
    while (!failed && ::read(out[0], &c, 1) == 1 && c != '\n')
        line.push_back(c);
    const auto end = std::chrono::steady_clock::now();
    ::close(out[0]);
    if (failed)
        return {-1, {}};
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (line.empty())
        return {-1, {}};
    return {std::chrono::duration<double>(end - start).count(), line};
}

std::string g_plugwatchSize;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// Each iteration starts plugwatch and the bare window one after the other, so
// that both meet the same load of a shared machine; the iteration's time is
// plugwatch's, and the counters give the medians in milliseconds and their
// ratio.
void BM_StartToFirstPaint(benchmark::State &state)
{
    std::vector<double> plugwatch;
    std::vector<double> bare;
    for (auto _ : state) {
        const double p = TimeChild({"--plugwatch"}).first;
        const double b = TimeChild({"--bare", g_plugwatchSize}).first;
        if (p < 0 || b < 0) {
            state.SkipWithError("a child did not paint");
            return;
        }
        plugwatch.push_back(p * 1000);
        bare.push_back(b * 1000);
        state.SetIterationTime(p);
    }
    state.counters["plugwatch_ms"] = Median(plugwatch);
    state.counters["bare_ms"] = Median(bare);
    state.counters["ratio"] = Median(plugwatch) / Median(bare);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--plugwatch") == 0) {
        argv[1] = argv[0];
        return RunPlugwatch(argc - 1, argv + 1);
    }
    if (argc >= 3 && std::strcmp(argv[1], "--bare") == 0) {
        int width = 0;
        int height = 0;
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2)
            return 2;
        argv[2] = argv[0];
        return RunBare(argc - 2, argv + 2, width, height);
    }

    if (!std::getenv("DISPLAY")) {
        std::fprintf(stderr, "start_up_bench: needs an X display (DISPLAY)\n");
        return 77;
    }
    // The children's own folders, and no right to set the clock.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.filePath(QStringLiteral("config")).toLocal8Bit());
    const QString runtime = home.filePath(QStringLiteral("runtime"));
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
    qunsetenv("QT_QPA_PLATFORM");
    ::prctl(PR_CAPBSET_DROP, CAP_SYS_TIME, 0, 0, 0);

    // The bare window takes plugwatch's size, as its first start reports it.
    const auto [seconds, line] = TimeChild({"--plugwatch"});
    const auto [bareSeconds, bareLine] = TimeChild({"--bare", line.substr(0, line.find(' '))});
    if (seconds < 0 || bareSeconds < 0) {
        std::fprintf(stderr, "start_up_bench: a window did not paint\n");
        return 1;
    }
    g_plugwatchSize = line.substr(0, line.find(' '));
    // What each had open at its first paint: its size, threads and fonts.
    std::fprintf(stderr, "plugwatch: %s\nbare:      %s\n", line.c_str(), bareLine.c_str());

    benchmark::RegisterBenchmark("BM_StartToFirstPaint", BM_StartToFirstPaint)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
