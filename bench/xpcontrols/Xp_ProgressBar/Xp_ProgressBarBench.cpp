// One block step at Value = Max on the cleaner's bar (289 x 17, blue look):
// the reset it starts with and the 28 blocks and the squeezed last one.
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include <benchmark/benchmark.h>

namespace {

void BM_BlockStepAtMax(benchmark::State &state)
{
    xpcontrols::Xp_ProgressBar bar;
    bar.resize(289, 17);
    bar.SetProgressLook(xpcontrols::Xp_ProgressBar::LookBlue);
    for (auto _ : state) {
        state.PauseTiming();
        bar.SetValue(0); // back to an empty bar, as after the window opens
        bar.FullReset();
        state.ResumeTiming();
        bar.SetValue(100);
        benchmark::DoNotOptimize(bar.Surface().constBits());
    }
}
BENCHMARK(BM_BlockStepAtMax);

} // namespace
