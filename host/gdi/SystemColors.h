// Colour values as the controls store them: a signed 32-bit integer that is
// either an RGB colour (red in the low byte) or, with the top bit set, a
// system colour whose index is the low byte. System colours come from the
// running style's palette; tests fix the palette with SetSystemPalette.
#pragma once

#include <QColor>
#include <QPalette>

#include <cstdint>
#include <optional>

namespace host::gdi {

using COLORREF = std::int32_t;

inline constexpr COLORREF RGB(int r, int g, int b)
{
    return static_cast<COLORREF>((r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16));
}
inline constexpr int GetRValue(COLORREF c)
{
    return c & 0xFF;
}
inline constexpr int GetGValue(COLORREF c)
{
    return (c >> 8) & 0xFF;
}
inline constexpr int GetBValue(COLORREF c)
{
    return (c >> 16) & 0xFF;
}

QColor ToQColor(COLORREF rgb);
COLORREF FromQColor(const QColor &color);

// The RGB value of system colour `index` (0..30).
COLORREF GetSysColor(int index);

// A negative value yields the system colour of index (value AND 0xFF); any
// other value is returned unchanged.
COLORREF TranslateColor(COLORREF value);

// Translation that can fail: RGB values (top byte 0), palette-relative values
// (top byte 2) and system colours with a known index translate; anything
// else is refused.
std::optional<COLORREF> OleTranslateColor(COLORREF value);

// Replaces the palette the system colours are read from (tests use a fixed
// one); std::nullopt returns to the application's palette.
void SetSystemPalette(const std::optional<QPalette> &palette);

// The windows are drawn for a light back: fixed text colours (dark red, dark
// blue, black), the white popup with its black headline, and buttons shaded
// from the button face. Under a dark desktop theme (window text lighter than
// the window) the application takes a light palette instead; a light theme's
// palette is kept as it is. Run before the first widget.
void KeepLightPalette();

// Whether a palette's window text is lighter than its window.
bool IsDarkPalette(const QPalette &palette);

} // namespace host::gdi
