/*
 * Builds colour ramps and reports the screen size, which a size fixed by SetScreenSize overrides.
 */
#include "Gradient.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace host::gdi {

namespace {

// The size fixed by SetScreenSize; when empty, the primary screen is asked.
std::optional<QSize> g_screenSize;

} // namespace

std::vector<COLORREF> BuildGradient(COLORREF from, COLORREF to, int count)
{
    std::vector<COLORREF> table;
    if (count <= 0)
        return table;
    table.reserve(static_cast<std::size_t>(count));
    table.push_back(from);
    if (count == 1)
        return table;
    float c[3] = {static_cast<float>(GetRValue(from)), static_cast<float>(GetGValue(from)),
                  static_cast<float>(GetBValue(from))};
    const float t[3] = {static_cast<float>(GetRValue(to)), static_cast<float>(GetGValue(to)),
                        static_cast<float>(GetBValue(to))};
    float step[3];
    // Each channel moves by an equal share of the distance per entry, accumulated in c: from 0 to
    // 255 over 4 entries the step is 85, giving 0, 85, 170, 255.
    for (int i = 0; i < 3; ++i)
        step[i] = (t[i] - c[i]) / static_cast<float>(count - 1);
    for (int k = 1; k < count; ++k) {
        int channel[3];
        for (int i = 0; i < 3; ++i) {
            // Clamping before flooring keeps every channel within 0..255.
            c[i] = std::clamp(c[i] + step[i], 0.0f, 255.0f);
            channel[i] = static_cast<int>(std::floor(c[i]));
        }
        table.push_back(RGB(channel[0], channel[1], channel[2]));
    }
    return table;
}

QSize ScreenSize()
{
    if (g_screenSize)
        return *g_screenSize;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return QSize(800, 600);
}

void SetScreenSize(const std::optional<QSize> &size)
{
    g_screenSize = size;
}

} // namespace host::gdi
