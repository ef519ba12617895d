// The enumerations of XPButton. Properties take and return plain integers
// (a setter ignores a value outside its range), so these name the values.
#pragma once

#include <cstdint>

namespace xpcontrols {

// Stored under "BackStyle", with Classic3D as the default. The bevelled looks share BevelLook's
// sequence; BlueFrame paints on its own.
enum XPButtonStyle : std::int32_t
{
    Classic3D = 0,
    FramedBevel = 1,
    BlueFrame = 2,
    EtchedFlat = 3,
    ThinBevel = 4,
    HoverOutline = 5,
    SoftBevel = 6,
    RoundedBevel = 7,
};

// The order matters: m_mode > CommandMode picks the check and option buttons. These flip their
// value on a click, but an option button that is already set stays set.
enum XPButtonMode : std::int32_t
{
    CommandMode = 0,
    CheckMode = 1,
    OptionMode = 2,
};

enum CaptionAlignment : std::int32_t
{
    AlignLeft = 0,
    AlignRight = 1,
    AlignCenter = 2,
};

enum CaptionEffect : std::int32_t
{
    CaptionFlat = 0,
    CaptionEmbossed = 1,
    CaptionEngraved = 2,
};

enum XPButtonShape : std::int32_t
{
    ShapeRectangle = 0,
    ShapeCutBottomLeft = 1,
    ShapeCutTopRight = 2,
    ShapeParallelogram = 3,
    ShapeOvalRim = 4,
    ShapeOvalRimUnpressed = 5,
    ShapeOvalOutline = 6,
};

enum PictureAlignment : std::int32_t
{
    PictureLeftEdge = 0,
    PictureLeftOfCaption = 1,
    PictureRightEdge = 2,
    PictureRightOfCaption = 3,
    PictureTopCenter = 4,
    PictureBottomCenter = 5,
};

enum PictureSizing : std::int32_t
{
    PictureSize16 = 0,
    PictureSize24 = 1,
    PictureSize32 = 2,
    PictureStretch = 3,
    PictureFit = 4,
};

enum GradientDirection : std::int32_t
{
    GradientNone = 0,
    GradientHorizontal = 1,
    GradientHorizontalReversed = 2,
    GradientVertical = 3,
    GradientVerticalReversed = 4,
};

// Bits meant to be combined; the value 1 is not among them.
enum FontStyleBits : std::int32_t
{
    FontStyleBold = 2,
    FontStyleItalic = 4,
    FontStyleUnderline = 8,
};

enum HoverColorLock : std::int32_t
{
    LockBoth = 0,
    LockForeOnly = 1,
    LockBackOnly = 2,
    LockNone = 3,
};

// Default of "mPointer" in Read and Write.
inline constexpr std::int16_t PointerDefault = 0;
inline constexpr std::int16_t PointerCustom = 99;

// Flag bits of the state byte.
enum StateBit : std::uint8_t
{
    // Checked by AccessKeyPressed, which refreshes only when this bit is clear.
    defaultLook = 1,
    // Set by a left press or the space bar, and cleared on the matching release or when the focus
    // leaves during a space press.
    buttonDown = 2,
    // Set while hovering, and held for one Refresh during a space press.
    pointerOver = 4,
};

enum PictureKind : std::int32_t
{
    PictureKindBitmap = 0,
    PictureKindIcon = 1,
};

} // namespace xpcontrols
