// One sweep over a root of 10,000 entries: 1,000 folders, 100 of them with a
// worm copy beside them, and 8,900 other files; and the same root with 9,000
// other files and no copies. The copies are written again
// before each timed sweep, outside the timing.
#include "cleaner/WormSweep.h"
#include "tests/support/FakeHost.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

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

// state.range(0): 1 with the 100 worm pairs, 0 with the same folders and
// files but no copies (the cost of the scan alone).
void BM_SweepRootOf10000Entries(benchmark::State &state)
{
    const bool withCopies = state.range(0) != 0;
    testing_support::FakeHost host;
    const QString dir = host.AddDrive(QStringLiteral("E:\\"), host::DRIVE_FIXED);
    const QByteArray copy(static_cast<qsizetype>(cleaner::WormCopyLength), 'w');
    QStringList copies;
    for (int i = 0; i < 1000; ++i) {
        const QString name = QStringLiteral("folder%1").arg(i, 4, 10, QLatin1Char('0'));
        QDir().mkpath(dir + u'/' + name);
        if (withCopies && i % 10 == 0)
            copies.append(dir + u'/' + name + u".exe");
    }
    for (int i = 0; i < (withCopies ? 8900 : 9000); ++i) {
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
    for (auto _ : state) {
        const int removed = cleaner::SweepAllDrives(host, controls);
        state.PauseTiming();
        if (removed != static_cast<int>(copies.size()))
            state.SkipWithError("the sweep did not remove every copy");
        host.messages.clear();
        writeCopies();
        state.ResumeTiming();
    }
    state.counters["entries"] = 10000;
}
BENCHMARK(BM_SweepRootOf10000Entries)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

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
