// One sweep pass over four removable fake drives: the cost the sweep timer
// pays every second while a stick is in. Then the same pass through the Linux
// host over four clean roots of 25,000 entries each, against one fstat per
// root.
#include "host/linux/FolderIndex.h"
#include "host/linux/LinuxHost.h"
#include "monitor/DriveSweep.h"
#include "tests/support/FakeHost.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace {

class NullLog final : public monitor::MonitorLog
{
public:
    void ClearLog() override {}
    void AddLogLine(const QString &) override {}
};

void SweepFourDrives(benchmark::State &state, const QByteArray *autorun)
{
    testing_support::FakeHost host;
    for (const char *root : {"E:\\", "F:\\", "G:\\", "H:\\"}) {
        const QString r = QString::fromLatin1(root);
        host.AddDrive(r, host::DRIVE_REMOVABLE);
        if (autorun)
            host.WriteFile(r + QStringLiteral("autorun.inf"), *autorun);
    }
    NullLog log;
    for (auto _ : state)
        monitor::SweepDrives(host, log);
}

const QByteArray Untouched = "[autorun]\r\n[autorun]\r\nicon=stick.ico\r\n";

void BM_SweepWithoutAutorun(benchmark::State &state)
{
    SweepFourDrives(state, nullptr);
}

void BM_SweepWithUntouchedAutorun(benchmark::State &state)
{
    SweepFourDrives(state, &Untouched);
}

BENCHMARK(BM_SweepWithoutAutorun);
BENCHMARK(BM_SweepWithUntouchedAutorun);

// Four sticks without autorun.inf, 25,000 files in each root, made once and
// left until their last change lies far enough in the past for the roots'
// indexes to be kept.
struct CleanRoots
{
    static constexpr int Entries = 25000;

    CleanRoots()
    {
        for (QTemporaryDir &root : roots) {
            const QByteArray path = QFile::encodeName(root.path());
            for (int i = 0; i < Entries; ++i) {
                const QByteArray name =
                    path + "/DCIM" + QByteArray::number(i).rightJustified(6, '0') + ".JPG";
                ::close(::open(name.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644));
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(3200));
    }

    host::linuxfs::LinuxHost Host() const
    {
        host::linuxfs::LinuxHostOptions options;
        options.includeMountedVolumes = false;
        for (const QTemporaryDir &root : roots)
            options.extraRoots.push_back({root.path(), host::DRIVE_REMOVABLE});
        return host::linuxfs::LinuxHost(options);
    }

    static const CleanRoots &Get()
    {
        static const CleanRoots made;
        return made;
    }

    std::array<QTemporaryDir, 4> roots;
};

void PassOverCleanRoots(benchmark::State &state)
{
    auto host = CleanRoots::Get().Host();
    NullLog log;
    monitor::SweepDrives(host, log);
    using host::linuxfs::FolderIndexCache;
    const std::uint64_t reads = FolderIndexCache::TotalReads();
    for (auto _ : state)
        monitor::SweepDrives(host, log);
    state.counters["listings_per_pass"] =
        benchmark::Counter(static_cast<double>(FolderIndexCache::TotalReads() - reads) /
                           static_cast<double>(state.iterations()));
}

// The roots unchanged: each answered by its index after one statx.
void BM_PassOverCleanRoots(benchmark::State &state)
{
    PassOverCleanRoots(state);
}

// The roots as if changed a moment ago (the realtime clock read an hour
// back): no index is kept and each root's listing is searched for
// autorun.inf, as every pass did before the index.
void BM_PassOverJustChangedRoots(benchmark::State &state)
{
    using host::linuxfs::FolderIndexCache;
    FolderIndexCache::SetDefaultClocks({[] {
                                            timespec now{};
                                            ::clock_gettime(CLOCK_REALTIME, &now);
                                            now.tv_sec -= 3600;
                                            return now;
                                        },
                                        [] {
                                            timespec now{};
                                            ::clock_gettime(CLOCK_BOOTTIME, &now);
                                            return now;
                                        }});
    PassOverCleanRoots(state);
    FolderIndexCache::SetDefaultClocks(FolderIndexCache::RealClocks());
}

// The baseline: one fstat of each root.
void BM_FstatPerRoot(benchmark::State &state)
{
    std::array<int, 4> fds{};
    for (std::size_t i = 0; i < fds.size(); ++i)
        fds[i] = ::open(QFile::encodeName(CleanRoots::Get().roots[i].path()).constData(),
                        O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (auto _ : state) {
        for (const int fd : fds) {
            struct stat st
            {
            };
            benchmark::DoNotOptimize(::fstat(fd, &st));
        }
    }
    for (const int fd : fds)
        ::close(fd);
}

BENCHMARK(BM_FstatPerRoot);
BENCHMARK(BM_PassOverCleanRoots);
BENCHMARK(BM_PassOverJustChangedRoots)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
