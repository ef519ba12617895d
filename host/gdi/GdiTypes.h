// Plain records and constants of the drawing layer, with the values the
// controls pass to it.
#pragma once

#include "SystemColors.h"

#include <QRect>

#include <cstdint>

namespace host::gdi {

struct POINT
{
    int x = 0;
    int y = 0;
    friend bool operator==(const POINT &, const POINT &) = default;
};

// Right and bottom are exclusive.
struct RECT
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    int Width() const { return right - left; }
    int Height() const { return bottom - top; }
    RECT Offset(int dx, int dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
    QRect ToQRect() const { return QRect(left, top, right - left, bottom - top); }
    friend bool operator==(const RECT &, const RECT &) = default;
};

inline constexpr COLORREF CLR_INVALID = static_cast<COLORREF>(0xFFFFFFFFu);

// Pen styles.
inline constexpr int PS_SOLID = 0;
inline constexpr int PS_DOT = 2;
inline constexpr int PS_NULL = 5;

// Background modes: anything but OPAQUE draws text without a background.
inline constexpr int TRANSPARENT = 1;
inline constexpr int OPAQUE = 2;

// Polygon fill mode and region combination.
inline constexpr int ALTERNATE = 1;
inline constexpr int WINDING = 2;
inline constexpr int RGN_DIFF = 4;

// DrawText formats.
inline constexpr unsigned DT_LEFT = 0x0;
inline constexpr unsigned DT_CENTER = 0x1;
inline constexpr unsigned DT_RIGHT = 0x2;
inline constexpr unsigned DT_WORDBREAK = 0x10;
inline constexpr unsigned DT_NOCLIP = 0x100;
inline constexpr unsigned DT_CALCRECT = 0x400;

// Raster operations.
inline constexpr std::uint32_t SRCCOPY = 0xCC0020;
inline constexpr std::uint32_t SRCAND = 0x8800C6;
inline constexpr std::uint32_t SRCPAINT = 0xEE0086;
inline constexpr std::uint32_t SRCINVERT = 0x660046;
inline constexpr std::uint32_t DSna = 0x220326;    // destination and not source
inline constexpr std::uint32_t PSDPxax = 0xB8074A; // brush where source is 0, else destination
inline constexpr std::uint32_t PATCOPY = 0xF00021;
inline constexpr std::uint32_t BLACKNESS = 0x000042;
inline constexpr std::uint32_t WHITENESS = 0xFF0062;

// Font weights (the same scale as QFont::Weight).
inline constexpr int FW_NORMAL = 400;
inline constexpr int FW_BOLD = 700;

inline constexpr int LF_FACESIZE = 32;
inline constexpr int DEFAULT_CHARSET = 1;

// The logical font record. The face name holds ANSI (code page 936) bytes and
// always ends in a NUL within its 32 bytes.
struct LOGFONTA
{
    std::int32_t lfHeight = 0;
    std::int32_t lfWidth = 0;
    std::int32_t lfEscapement = 0;
    std::int32_t lfOrientation = 0;
    std::int32_t lfWeight = 0;
    std::uint8_t lfItalic = 0;
    std::uint8_t lfUnderline = 0;
    std::uint8_t lfStrikeOut = 0;
    std::uint8_t lfCharSet = 0;
    std::uint8_t lfOutPrecision = 0;
    std::uint8_t lfClipPrecision = 0;
    std::uint8_t lfQuality = 0;
    std::uint8_t lfPitchAndFamily = 0;
    char lfFaceName[LF_FACESIZE] = {};
};

} // namespace host::gdi
