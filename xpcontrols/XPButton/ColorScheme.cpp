/*
 * Derives XPButton's colours and caption font: ShiftColor lightens or darkens a colour,
 * BuildColorScheme uses it to turn BackColor and HoverBackColor into the four face colours of a
 * ButtonStyle, and BuildCaptionLogFont turns a FontObject into a logical font record.
 */
#include "ColorScheme.h"

#include "XPButtonTypes.h"
#include "host/gdi/AnsiText.h"
#include "xpcontrols/PropertyBag.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace xpcontrols {

using host::gdi::RGB;
using host::gdi::TranslateColor;

COLORREF ShiftColor(COLORREF color, std::int16_t amount, bool proportionalBlue)
{
    int red = host::gdi::GetRValue(color) + amount;
    int green = host::gdi::GetGValue(color) + amount;
    int blue = host::gdi::GetBValue(color);
    // With proportionalBlue the shift scales with the blue already there: blue 128 shifted by 48
    // gains 48 x 128 / 192 = 32, giving 160, while blue 0 never moves.
    blue += proportionalBlue ? (amount * blue) / 192 : amount;
    return RGB(std::clamp(red, 0, 255), std::clamp(green, 0, 255), std::clamp(blue, 0, 255));
}

ColorScheme BuildColorScheme(std::int32_t buttonStyle, COLORREF backColor, COLORREF hoverBackColor)
{
    ColorScheme scheme;
    scheme.faceColor = scheme.pressedFaceColor = TranslateColor(backColor);
    scheme.hoverFaceColor = TranslateColor(hoverBackColor);
    switch (buttonStyle) {
    case RoundedBevel:
        scheme.faceColor = ShiftColor(scheme.faceColor, 31, false);
        scheme.pressedFaceColor = RGB(112, 112, 112);
        scheme.hoverFaceColor = ShiftColor(scheme.hoverFaceColor, 31, false);
        // Grey 128 shifted by 16 gives red and green 144 and blue 128 + 2048 / 192 = 138.
        scheme.checkedFaceColor = ShiftColor(RGB(128, 128, 128), 16, true);
        break;
    case BlueFrame:
        scheme.faceColor = ShiftColor(scheme.faceColor, 48, true);
        // Derived from the face as already lightened above, so it must follow that line.
        scheme.pressedFaceColor = ShiftColor(scheme.faceColor, -32, true);
        scheme.hoverFaceColor = ShiftColor(scheme.hoverFaceColor, 48, true);
        // White less 32 gives 223, 223 and blue 255 - 42 = 213, the quotient -42.5 truncated
        // toward zero.
        scheme.checkedFaceColor = ShiftColor(RGB(255, 255, 255), -32, true);
        break;
    case EtchedFlat:
        scheme.pressedFaceColor = RGB(140, 140, 140);
        scheme.checkedFaceColor = RGB(171, 171, 171);
        break;
    default:
        scheme.checkedFaceColor = RGB(223, 223, 223);
        break;
    }
    return scheme;
}

host::gdi::LOGFONTA BuildCaptionLogFont(const FontObject &font, int dpiY)
{
    host::gdi::LOGFONTA logFont{};
    const double twipsPerDot = 1440.0 / (dpiY > 0 ? dpiY : 96);
    // std::nearbyint rounds half to even in the default rounding mode. The
    // stored forms hold no size beyond kMaxFontSize; a font set otherwise is
    // kept within the field, never converted beyond it.
    const double height = std::nearbyint(-(font.size * 20.0) / twipsPerDot);
    // Points times 20 are twips, divided by twips per dot and negated: 9 points at 96 dpi give
    // -12; a dpi of 0 or less counts as 96, and a non-finite height stores 0.
    logFont.lfHeight =
        std::isfinite(height)
            ? static_cast<std::int32_t>(
                  std::clamp(height, static_cast<double>(std::numeric_limits<std::int32_t>::min()),
                             static_cast<double>(std::numeric_limits<std::int32_t>::max())))
            : 0;
    logFont.lfWeight = font.weight;
    logFont.lfItalic = font.italic ? 1 : 0;
    logFont.lfUnderline = font.underline ? 1 : 0;
    logFont.lfStrikeOut = font.strikethrough ? 1 : 0;
    logFont.lfCharSet = host::gdi::DEFAULT_CHARSET;
    host::gdi::CopyFaceName(font.name, logFont.lfFaceName, host::gdi::LF_FACESIZE);
    return logFont;
}

} // namespace xpcontrols
