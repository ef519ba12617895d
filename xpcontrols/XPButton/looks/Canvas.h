// The surface one paint of an XPButton draws on: the button's state as the
// looks read it, and the drawing primitives every look is built from (box
// fill, pen and brush switch, background, gradient bands, the three-ring
// frame and the focus mark). A canvas lives for one paint.
#pragma once

#include "host/gdi/DeviceContext.h"
#include "xpcontrols/XPButton/ColorScheme.h"
#include "xpcontrols/XPButton/XPButtonTypes.h"

#include <array>
#include <cstdint>

namespace xpcontrols {

class XPButton;

namespace looks {

using host::gdi::POINT;

// A ring colour that is not drawn.
inline constexpr COLORREF kNone = -1;
inline constexpr COLORREF kBlack = host::gdi::RGB(0, 0, 0);
inline constexpr COLORREF kGrey = host::gdi::RGB(128, 128, 128);
inline constexpr COLORREF kWhite = host::gdi::RGB(255, 255, 255);

// The twelve ring colours, numbered 1 to 12: inner ring 1 left, 2 top,
// 3 right, 4 bottom; middle ring 5 to 8; outer ring 9 to 12. A negative
// colour leaves its segment out.
class RingColours
{
public:
    RingColours() { m_colours.fill(0); }
    COLORREF &operator[](int index) { return m_colours[static_cast<std::size_t>(index)]; }
    COLORREF operator[](int index) const { return m_colours[static_cast<std::size_t>(index)]; }
    // Gives colours first..last (inclusive) the one colour.
    void Set(int first, int last, COLORREF colour)
    {
        for (int i = first; i <= last; ++i)
            (*this)[i] = colour;
    }

private:
    std::array<COLORREF, 13> m_colours;
};

using RingPoints = std::array<POINT, 16>;

// Drawing state of a paint: 0 normal, 1 focused, 2 pressed; 3 is the look's
// own.
using DrawingState = std::int16_t;

class Canvas
{
public:
    explicit Canvas(XPButton &button);

    // --- the button as the looks read it --------------------------------------
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    std::int32_t Shape() const;
    std::int32_t Style() const;
    std::int32_t Mode() const;
    bool Toggle() const { return Mode() != CommandMode; }
    bool Value() const;
    bool Held() const;
    bool Hovering() const;
    bool DefaultLook() const;
    bool ButtonDown() const;
    bool PointerOver() const;
    // buttonDown and pointerOver together.
    bool PressedLook() const;
    // Held as a toggle, or checked.
    bool Latched() const { return (Held() && Toggle()) || Value(); }
    bool Enabled() const;
    bool ShowFocusRect() const;
    bool DesignMode() const;
    bool Oval() const { return Shape() >= ShapeOvalRim; }
    bool Slanted() const { return Shape() >= ShapeCutBottomLeft && Shape() <= ShapeParallelogram; }
    int BodyLeft() const;
    int BodyRight() const;
    COLORREF AmbientBackColor() const;
    const ColorScheme &Scheme() const;
    // Stored property values.
    COLORREF ForeColor() const;
    COLORREF HoverForeColor() const;
    COLORREF GradientColor() const;
    std::int32_t GradientMode() const;

    host::gdi::DeviceContext &Dc() { return m_dc; }

    // --- primitives --------------------------------------------------------------
    // kind 0: a solid brush (and, withPen, a pen of the same colour); kind 1:
    // a pen of penStyle and width; kind 2: the text colour of the context.
    // Inactive: the context's first brush and pen are selected back.
    enum ToolKind
    {
        BrushTool = 0,
        PenTool = 1,
        TextTool = 2,
    };
    void SelectTool(bool active, ToolKind kind, COLORREF colour, bool withPen = false,
                    int width = 1, int penStyle = host::gdi::PS_SOLID);
    // Fills (left, top) to (right - 1, bottom - 1) when there is no border;
    // with a border colour, outlines that box in the border pen.
    void DrawBox(int left, int top, int right, int bottom, COLORREF fill, COLORREF border = kNone,
                 int borderWidth = 1, int borderStyle = host::gdi::PS_SOLID);
    // The face: oval rims, then a gradient, BlueFrame's shading rows or a
    // flat fill. A negative hover colour becomes the face, a negative
    // gradient colour the face when a gradient is drawn. Returns the drawing
    // state (2 pressed look, 1 default look, else 0).
    DrawingState PaintBackground(COLORREF face, COLORREF &gradient, COLORREF &hover);
    // Bands across the whole control in the direction of GradientMode.
    void PaintGradient(COLORREF from, COLORREF to);
    // The three rings from the sixteen points, skipping negative colours;
    // outerStyle is the pen style of the outer ring (a negative style keeps
    // solid).
    void DrawRings(const RingColours &colours, int outerStyle = host::gdi::PS_SOLID);
    const RingPoints &Points() const { return m_points; }
    // Only while the default look is on: a line inside the frame for
    // slanted shapes, an ellipse inside an oval, and for a rectangle a box
    // round the caption (or picture) or inside the frame, solid or dotted.
    void DrawFocusMark(COLORREF colour, bool solid, bool aroundCaption);
    // Removes the clip; RestoreClip selects the oval's paint clip again.
    void RemoveClip();
    void RestoreClip();

    // The last step of every look.
    void DrawCaptionAndPicture(COLORREF face, COLORREF captionColor, bool shifted,
                               bool plainWhenDisabled);
    // RoundedBevel draws its caption with the hover fore colour replaced.
    void DrawCaptionWithHoverForeColor(COLORREF hoverForeColor, COLORREF face,
                                       COLORREF captionColor, bool shifted, bool plainWhenDisabled);

private:
    void PaintGradient(COLORREF from, COLORREF to, std::int32_t mode);
    void FillRingPoints();

    XPButton &m_button;
    host::gdi::DeviceContext &m_dc;
    int m_width;
    int m_height;
    RingPoints m_points{};
};

} // namespace looks
} // namespace xpcontrols
