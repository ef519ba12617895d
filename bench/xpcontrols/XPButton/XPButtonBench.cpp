// One resize sequence (window region, back buffer, layout and the paint that
// ends it) of a 89 x 25 BlueFrame button, the size both programs use.
#include "xpcontrols/XPButton/XPButton.h"

#include <QWidget>

#include <benchmark/benchmark.h>

namespace {

using namespace xpcontrols;

void programsButton(XPButton &button, int shape)
{
    button.SetFont(FontObject{QStringLiteral("宋体"), 9, 400, false, false, false, 134});
    button.SetButtonStyle(BlueFrame);
    button.SetButtonShape(shape);
    button.SetBackColor(static_cast<COLORREF>(0x8000000Fu));
    button.SetCaption(QStringLiteral("开启监控"));
    button.resize(89, 25);
}

void BM_ResizeSequence(benchmark::State &state)
{
    QWidget window;
    auto *button = new XPButton(&window);
    programsButton(*button, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        button->ResizeSequence();
        benchmark::DoNotOptimize(button->CaptionRect());
    }
}
BENCHMARK(BM_ResizeSequence)
    ->Arg(ShapeRectangle)
    ->Arg(ShapeCutBottomLeft)
    ->Arg(ShapeOvalRim)
    ->Unit(benchmark::kMicrosecond);

void BM_ShapeRegionOnly(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(BuildShapeGeometry(ShapeRectangle, BlueFrame, true, 89, 25));
}
BENCHMARK(BM_ShapeRegionOnly)->Unit(benchmark::kMicrosecond);

} // namespace
