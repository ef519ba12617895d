// One sweep pass over four removable fake drives: the cost the sweep timer
// pays every second while a stick is in.
#include "monitor/DriveSweep.h"
#include "tests/support/FakeHost.h"

#include <benchmark/benchmark.h>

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

} // namespace

BENCHMARK_MAIN();
