#include "SystemColors.h"

#include <QGuiApplication>

#include <array>

namespace host::gdi {

namespace {

std::optional<QPalette> &paletteOverride()
{
    static std::optional<QPalette> palette;
    return palette;
}

QPalette currentPalette()
{
    if (paletteOverride())
        return *paletteOverride();
    if (qGuiApp)
        return QGuiApplication::palette();
    return QPalette();
}

struct SysColorRole
{
    QPalette::ColorGroup group;
    QPalette::ColorRole role;
};

// The nearest palette role for each system colour index.
constexpr std::array<SysColorRole, 31> kSysColorRoles{{
    {QPalette::Active, QPalette::Button},          // 0 scroll bar
    {QPalette::Active, QPalette::Dark},            // 1 desktop
    {QPalette::Active, QPalette::Highlight},       // 2 active caption
    {QPalette::Active, QPalette::Mid},             // 3 inactive caption
    {QPalette::Active, QPalette::Window},          // 4 menu
    {QPalette::Active, QPalette::Window},          // 5 window
    {QPalette::Active, QPalette::Shadow},          // 6 window frame
    {QPalette::Active, QPalette::WindowText},      // 7 menu text
    {QPalette::Active, QPalette::WindowText},      // 8 window text
    {QPalette::Active, QPalette::HighlightedText}, // 9 caption text
    {QPalette::Active, QPalette::Button},          // 10 active border
    {QPalette::Active, QPalette::Button},          // 11 inactive border
    {QPalette::Active, QPalette::Dark},            // 12 application workspace
    {QPalette::Active, QPalette::Highlight},       // 13 highlight
    {QPalette::Active, QPalette::HighlightedText}, // 14 highlight text
    {QPalette::Active, QPalette::Button},          // 15 button face
    {QPalette::Active, QPalette::Dark},            // 16 button shadow
    {QPalette::Disabled, QPalette::WindowText},    // 17 grey text
    {QPalette::Active, QPalette::ButtonText},      // 18 button text
    {QPalette::Disabled, QPalette::ButtonText},    // 19 inactive caption text
    {QPalette::Active, QPalette::Light},           // 20 button highlight
    {QPalette::Active, QPalette::Shadow},          // 21 3-D dark shadow
    {QPalette::Active, QPalette::Midlight},        // 22 3-D light
    {QPalette::Active, QPalette::ToolTipText},     // 23 info text
    {QPalette::Active, QPalette::ToolTipBase},     // 24 info background
    {QPalette::Active, QPalette::Button},          // 25 (unused)
    {QPalette::Active, QPalette::Link},            // 26 hot-tracked item
    {QPalette::Active, QPalette::Highlight},       // 27 gradient active caption
    {QPalette::Active, QPalette::Mid},             // 28 gradient inactive caption
    {QPalette::Active, QPalette::Highlight},       // 29 menu highlight
    {QPalette::Active, QPalette::Window},          // 30 menu bar
}};

} // namespace

QColor ToQColor(COLORREF rgb)
{
    return QColor(GetRValue(rgb), GetGValue(rgb), GetBValue(rgb));
}

COLORREF FromQColor(const QColor &color)
{
    return RGB(color.red(), color.green(), color.blue());
}

COLORREF GetSysColor(int index)
{
    if (index < 0 || index >= static_cast<int>(kSysColorRoles.size()))
        return 0;
    const SysColorRole entry = kSysColorRoles[static_cast<std::size_t>(index)];
    return FromQColor(currentPalette().color(entry.group, entry.role));
}

COLORREF TranslateColor(COLORREF value)
{
    if (value < 0)
        return GetSysColor(value & 0xFF);
    return value;
}

std::optional<COLORREF> OleTranslateColor(COLORREF value)
{
    const auto bits = static_cast<std::uint32_t>(value);
    switch (bits >> 24) {
    case 0x00:
        return value;
    case 0x02:
        return static_cast<COLORREF>(bits & 0xFFFFFFu);
    case 0x80: {
        const auto index = static_cast<int>(bits & 0xFFFFFFu);
        if (index >= static_cast<int>(kSysColorRoles.size()))
            return std::nullopt;
        return GetSysColor(index);
    }
    default:
        return std::nullopt;
    }
}

bool IsDarkPalette(const QPalette &palette)
{
    return palette.color(QPalette::Window).lightness() <
           palette.color(QPalette::WindowText).lightness();
}

void KeepLightPalette()
{
    if (!qGuiApp || !IsDarkPalette(QGuiApplication::palette()))
        return;
    // The light grey face of the desktops the windows were drawn for; every
    // other role follows from it (black text, white list and edit backs).
    QGuiApplication::setPalette(QPalette(QColor(240, 240, 240)));
}

void SetSystemPalette(const std::optional<QPalette> &palette)
{
    paletteOverride() = palette;
}

} // namespace host::gdi
