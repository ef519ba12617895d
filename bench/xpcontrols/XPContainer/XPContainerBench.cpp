// One repaint of the notice popup's panel (281 x 266, header and caption):
// clear, header gradient, body gradient and border.
#include "xpcontrols/XPContainer/XPContainer.h"

#include "host/gdi/SystemColors.h"

#include <benchmark/benchmark.h>

namespace {

void BM_PopupRepaint(benchmark::State &state)
{
    using host::gdi::RGB;
    xpcontrols::XPContainer panel;
    panel.resize(281, 266);
    panel.SetCaption(QStringLiteral("提示窗口"));
    panel.SetHeaderLightColor(RGB(255, 192, 192));
    panel.SetHeaderDarkColor(RGB(255, 0, 0));
    panel.SetBackLightColor(RGB(255, 255, 255));
    panel.SetBackDarkColor(RGB(255, 255, 255));
    panel.ResizeSteps();
    for (auto _ : state) {
        panel.Repaint();
        benchmark::DoNotOptimize(panel.Surface().constBits());
    }
}
BENCHMARK(BM_PopupRepaint);

} // namespace
