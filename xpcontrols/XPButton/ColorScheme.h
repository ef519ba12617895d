// XPButton's colours and caption font: the colour shift, the four face
// colours derived from the colour properties, and the logical font built from
// the Font property.
#pragma once

#include "host/gdi/GdiTypes.h"

#include <cstdint>

namespace xpcontrols {

struct FontObject;

using host::gdi::COLORREF;

// Adds `amount` to red and green; to blue as well, or with proportionalBlue
// amount x blue / 192 (truncated toward zero); each channel clamped to 0..255.
COLORREF ShiftColor(COLORREF color, std::int16_t amount, bool proportionalBlue);

struct ColorScheme
{
    COLORREF faceColor = 0;
    COLORREF pressedFaceColor = 0;
    COLORREF hoverFaceColor = 0;
    COLORREF checkedFaceColor = 0;
    friend bool operator==(const ColorScheme &, const ColorScheme &) = default;
};

// The scheme for a ButtonStyle from the BackColor and HoverBackColor values
// (system colours are translated).
ColorScheme BuildColorScheme(std::int32_t buttonStyle, COLORREF backColor, COLORREF hoverBackColor);

// The caption font's record: height from points and the screen's vertical
// dots per inch (rounded half to even), weight, italic, underline,
// strike-out, the default character set and the face name cut to its field.
host::gdi::LOGFONTA BuildCaptionLogFont(const FontObject &font, int dpiY);

} // namespace xpcontrols
