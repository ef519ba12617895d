// One paint of the programs' 89 x 25 BlueFrame button beside one paint of a
// QPushButton of the same size in the Fusion style, in the same run: the
// button's whole look into its back buffer against the style's push button
// (bevel, label and focus) into an image of the same size.
#include "host/Fonts.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace xpcontrols;

const QString kCaption = QStringLiteral("开启监控");

// Both draw the caption in the font the programs use.
void useProgramsFonts()
{
    static const bool installed = (host::InstallFontSubstitutions(), true);
    (void)installed;
}

void BM_XPButtonPaint(benchmark::State &state)
{
    useProgramsFonts();
    QWidget window;
    auto *button = new XPButton(&window);
    button->SetFont(FontObject{QStringLiteral("宋体"), 9, 400, false, false, false, 134});
    button->SetButtonStyle(BlueFrame);
    button->SetBackColor(static_cast<COLORREF>(0x8000000Fu));
    button->SetCaption(kCaption);
    button->resize(89, 25);
    button->ResizeSequence();
    for (auto _ : state) {
        button->Refresh();
        benchmark::DoNotOptimize(button->BackBufferDc());
    }
}
BENCHMARK(BM_XPButtonPaint)->Unit(benchmark::kMicrosecond);

// QPushButton paints through its style with the option it builds for itself.
class PushButton : public QPushButton
{
public:
    using QPushButton::initStyleOption;
    using QPushButton::QPushButton;
};

void BM_QPushButtonFusionPaint(benchmark::State &state)
{
    useProgramsFonts();
    std::unique_ptr<QStyle> fusion(QStyleFactory::create(QStringLiteral("Fusion")));
    if (!fusion) {
        state.SkipWithError("no Fusion style");
        return;
    }
    PushButton button(kCaption);
    button.setStyle(fusion.get());
    button.setFont(QFont(QStringLiteral("宋体"), 9));
    button.resize(89, 25);
    QImage image(89, 25, QImage::Format_RGB32);
    for (auto _ : state) {
        QStyleOptionButton option;
        button.initStyleOption(&option);
        QPainter painter(&image);
        fusion->drawControl(QStyle::CE_PushButton, &option, &painter, &button);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_QPushButtonFusionPaint)->Unit(benchmark::kMicrosecond);

} // namespace
