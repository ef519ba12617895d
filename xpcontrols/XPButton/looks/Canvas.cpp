/*
 * Gives each look read access to one XPButton's paint state and a set of drawing steps, all of
 * which draw into the button's buffer device context. The width and height are copied when the
 * canvas is built, so a canvas follows the size the button had at that moment. SelectTool and
 * DrawBox sit under everything else: PaintBackground and PaintGradient fill the face, and
 * FillRingPoints lays out sixteen frame points that DrawRings joins with coloured segments.
 * DrawFocusMark draws the focus mark. Any step that draws an oval rim first calls RemoveClip, and
 * must call RestoreClip afterwards so the button's paint clip is selected again.
 */
#include "Canvas.h"

#include "host/gdi/Gradient.h"
#include "xpcontrols/XPButton/XPButton.h"

#include <cmath>
#include <utility>

namespace xpcontrols::looks {

using namespace host::gdi;

// Dereferences the button's buffer context, so that context must exist before a canvas is made for
// the paint.
Canvas::Canvas(XPButton &button)
    : m_button(button), m_dc(*button.m_bufferDc), m_width(button.width()), m_height(button.height())
{
}

std::int32_t Canvas::Shape() const
{
    return m_button.m_buttonShape;
}
std::int32_t Canvas::Style() const
{
    return m_button.m_buttonStyle;
}
std::int32_t Canvas::Mode() const
{
    return m_button.m_mode;
}
bool Canvas::Value() const
{
    return m_button.m_value;
}
bool Canvas::Held() const
{
    return m_button.m_held;
}
bool Canvas::Hovering() const
{
    return m_button.m_hovering;
}
bool Canvas::DefaultLook() const
{
    // defaultLook, buttonDown and pointerOver are bits of the one state word, and each accessor
    // tests a single bit.
    return (m_button.m_state & defaultLook) != 0;
}
bool Canvas::ButtonDown() const
{
    return (m_button.m_state & buttonDown) != 0;
}
bool Canvas::PointerOver() const
{
    return (m_button.m_state & pointerOver) != 0;
}
bool Canvas::PressedLook() const
{
    // Both bits are needed, so a press dragged off the button no longer looks pressed.
    return ButtonDown() && PointerOver();
}
bool Canvas::Enabled() const
{
    return m_button.Enabled();
}
bool Canvas::ShowFocusRect() const
{
    return m_button.m_showFocusRect;
}
bool Canvas::DesignMode() const
{
    return m_button.m_designMode;
}
int Canvas::BodyLeft() const
{
    return m_button.m_bodyLeft;
}
int Canvas::BodyRight() const
{
    return m_button.m_bodyRight;
}
COLORREF Canvas::AmbientBackColor() const
{
    return m_button.m_ambientBackColor;
}
const ColorScheme &Canvas::Scheme() const
{
    return m_button.m_scheme;
}
COLORREF Canvas::ForeColor() const
{
    return m_button.m_foreColor;
}
COLORREF Canvas::HoverForeColor() const
{
    return m_button.m_hoverForeColor;
}
COLORREF Canvas::GradientColor() const
{
    return m_button.m_gradientColor;
}
std::int32_t Canvas::GradientMode() const
{
    return m_button.m_gradientMode;
}

// --- primitives -------------------------------------------------------------------

void Canvas::SelectTool(bool active, ToolKind kind, COLORREF colour, bool withPen, int width,
                        int penStyle)
{
    // Inactive selects back the button's initial brush and pen, each only if it is present; kind,
    // colour and width are ignored then.
    if (!active) {
        if (m_button.m_initialBrush)
            m_dc.SelectBrush(*m_button.m_initialBrush);
        if (m_button.m_initialPen)
            m_dc.SelectPen(*m_button.m_initialPen);
        return;
    }
    switch (kind) {
    case BrushTool:
        // With withPen, the brush comes with a pen of the same colour, so the outline a Rectangle
        // draws matches its fill.
        m_dc.SelectBrush(CreateSolidBrush(colour));
        if (withPen)
            m_dc.SelectPen(CreatePen(penStyle, width, colour));
        break;
    case PenTool:
        m_dc.SelectPen(CreatePen(penStyle, width, colour));
        break;
    case TextTool:
        // Only the text colour goes through TranslateColor; brushes and pens take the colour as
        // given.
        m_dc.SetTextColor(TranslateColor(colour));
        break;
    }
}

void Canvas::DrawBox(int left, int top, int right, int bottom, COLORREF fill, COLORREF border,
                     int borderWidth, int borderStyle)
{
    // With a border, the border pen is selected first and the brush call leaves it in place.
    // Without one, the brush call also selects a pen of the fill colour, so the box comes out as a
    // single colour.
    if (border != kNone)
        SelectTool(true, PenTool, border, false, borderWidth, borderStyle);
    SelectTool(true, BrushTool, fill, border == kNone);
    m_dc.Rectangle(left, top, right, bottom);
}

void Canvas::RemoveClip()
{
    m_dc.SelectClipRgn(nullptr);
}

void Canvas::RestoreClip()
{
    const auto &clip = m_button.m_paintClip;
    // An empty paint clip selects null, which removes the clip entirely.
    m_dc.SelectClipRgn(clip ? &*clip : nullptr);
}

DrawingState Canvas::PaintBackground(COLORREF face, COLORREF &gradient, COLORREF &hover)
{
    const bool pressed = PressedLook();
    // A pressed look wins over the default look: a button that is both pressed and default returns
    // 2.
    const DrawingState state = pressed ? 2 : DefaultLook() ? 1 : 0;
    // kNone (-1) means no hover colour, so the face is used. The parameter is a reference, so the
    // caller sees the resolved value.
    if (hover < 0)
        hover = face;
    // A toggle takes the hover fill only while unchecked; a command button takes it only while it
    // is not pressed.
    const bool hoverFill = Hovering() && (Toggle() ? !Value() : !pressed);
    const COLORREF fill = hoverFill ? hover : face;

    // The clip is removed so the rim can be drawn over the whole rectangle, and it is selected
    // back afterwards.
    if (Oval()) {
        RemoveClip();
        // With the HoverOutline style, the rim is drawn only while the button is hovered or
        // pressed.
        if (Style() != HoverOutline || Hovering() || pressed) {
            // The outline shape gets a 2-pixel black arc on the full bounds. The rim shape, and
            // other oval shapes while not pressed, get a vertical gradient from the ambient colour
            // shifted by 172 to the ambient colour shifted by -32, reversed while pressed.
            if (Shape() == ShapeOvalOutline) {
                SelectTool(true, PenTool, kBlack, false, 2);
                m_dc.Arc(0, 0, m_width, m_height);
            } else if (Shape() == ShapeOvalRim || !pressed) {
                const COLORREF ambient = AmbientBackColor();
                PaintGradient(ShiftColor(ambient, 172, false), ShiftColor(ambient, -32, false),
                              pressed ? GradientVerticalReversed : GradientVertical);
            }
            RestoreClip();
        }
    }

    // A gradient is drawn only while the button is unchecked.
    if (!Value() && GradientMode() != GradientNone) {
        // While hovered, and not pressed, a hover back colour that differs from the gradient
        // colour gives a flat hover fill instead of the gradient.
        if (Hovering() && !pressed && GradientColor() != m_button.m_hoverBackColor) {
            DrawBox(0, 0, m_width, m_height, hover);
        } else {
            // A negative gradient colour becomes the face, so the gradient comes out flat; the
            // caller sees the resolved value.
            if (gradient < 0)
                gradient = face;
            PaintGradient(face, gradient);
        }
    } else if (Style() == BlueFrame && (Enabled() || Toggle())) {
        // Shading rows: each row a little darker than the one above; row 0
        // and the outer columns are left for the frame.
        const double perRow = -(25.0 / m_height);
        // Each one-pixel row from 1 to height - 1 is darkened by a rounded share of 25. For a
        // height of 20 the step is -1.25, so row 1 shifts by -1 and row 19 by round(-23.75) = -24.
        for (int i = 1; i <= m_height - 1; ++i) {
            const auto amount = static_cast<std::int16_t>(std::nearbyint(perRow * i));
            DrawBox(1, i, m_width - 1, i + 1, ShiftColor(fill, amount, true));
        }
    } else {
        // A flat fill covers every other case, including a checked button that has a gradient mode
        // and a disabled BlueFrame command button.
        DrawBox(0, 0, m_width, m_height, fill);
    }
    return state;
}

void Canvas::PaintGradient(COLORREF from, COLORREF to)
{
    PaintGradient(from, to, GradientMode());
}

void Canvas::PaintGradient(COLORREF from, COLORREF to, std::int32_t mode)
{
    // Modes at or above GradientVertical run top to bottom; lower modes run left to right.
    const bool vertical = mode >= GradientVertical;
    const int extent = vertical ? m_height : m_width;
    // A zero or negative extent returns early, which also keeps the division below from dividing
    // by zero.
    if (extent <= 0)
        return;
    const QSize screen = ScreenSize();
    const int screenExtent = vertical ? screen.height() : screen.width();
    // A control of more than a quarter of the screen gets 2-pixel bands.
    const bool coarse = screenExtent / extent < 4;
    const int bands = coarse ? extent / 2 : extent;
    const int bandSize = coarse ? 2 : 1;
    // The table holds exactly bands colours, so every index below is in range.
    const std::vector<COLORREF> table = BuildGradient(from, to, bands);
    RECT band = vertical ? RECT{0, 0, m_width, bandSize} : RECT{0, 0, bandSize, m_height};
    for (int i = 0; i < bands; ++i) {
        // An odd mode takes the table in order, starting from from; an even mode takes it
        // reversed, so the first band gets to.
        const int index = (mode % 2) != 0 ? i : bands - 1 - i;
        DrawBox(band.left, band.top, band.right, band.bottom,
                table[static_cast<std::size_t>(index)]);
        // Each band is the previous one moved by bandSize along the gradient.
        band = vertical ? band.Offset(0, bandSize) : band.Offset(bandSize, 0);
    }
}

void Canvas::FillRingPoints()
{
    const int shape = Shape();
    // sl is 1 for the shapes cut at the bottom left and for the parallelogram; sr is 1 for the
    // shapes cut at the top right and for the parallelogram. These factors move the points at the
    // slanted corners.
    const int sl = shape == ShapeCutBottomLeft || shape == ShapeParallelogram ? 1 : 0;
    const int sr = shape == ShapeCutTopRight || shape == ShapeParallelogram ? 1 : 0;
    const int bl = BodyLeft();
    const int br = BodyRight();
    const int w = m_width;
    const int h = m_height;
    // Points 0 to 4 trace the inner ring, 5 to 9 the middle ring and 10 to 14 the outer ring, each
    // in the order bottom-left, top-left, top-right, bottom-right, then back toward the
    // bottom-left. Point 15 ends the extra bottom segment. For a plain rectangle with bl 0 and br
    // w, the inner ring runs (2, h-3), (2, 2), (w-3, 2), (w-3, h-3), (1, h-3).
    m_points = {{
        {bl + 2 - 4 * sl, h - 3},
        {2 + 2 * sl, 2},
        {br - 3 + 3 * sr, 2},
        {w - 3 - 3 * sr, h - 3},
        {bl + 1 - 4 * sl, h - 3},
        {bl + 1 - 3 * sl, h - 2},
        {1 + sl, 1},
        {br - 2 + 2 * sr, 1},
        {w - 2 - 2 * sr, h - 2},
        {bl - 4 * sl, h - 2},
        {bl - sl, h - 1 + sl},
        {0, 0},
        {br - 1 + sr, 0},
        {w - 1, h - 1 + sr},
        {bl - 1 - 2 * sl, h - 1},
        {w - 1, h - 1},
    }};
}

void Canvas::DrawRings(const RingColours &colours, int outerStyle)
{
    // The points are rebuilt on every call from the current shape and body edges.
    FillRingPoints();
    std::optional<COLORREF> lastColour;
    // Segment k joins points k and k+1. k = 4 and k = 9 are skipped because they would join the
    // end of one ring to the start of the next. k 0 to 3 use colours 1 to 4, k 5 to 8 use colours
    // 5 to 8, and k 10 to 13 use colours 9 to 12.
    for (int k = 0; k <= 13; ++k) {
        if (k == 4 || k == 9)
            continue;
        const int index = k <= 3 ? k + 1 : k <= 8 ? k : k - 1;
        const COLORREF colour = colours[index];
        if (colour < 0)
            continue;
        // A new pen is selected only when the colour differs from that of the last segment drawn.
        if (colour != lastColour) {
            // Only the outer ring, k 10 to 13, takes outerStyle, and a negative outerStyle keeps
            // the solid style.
            const int style = k >= 10 && outerStyle >= 0 ? outerStyle : PS_SOLID;
            SelectTool(true, PenTool, colour, false, 1, style);
            lastColour = colour;
        }
        const POINT segment[2] = {m_points[static_cast<std::size_t>(k)],
                                  m_points[static_cast<std::size_t>(k + 1)]};
        m_dc.Polyline(segment);
    }
    const int sr = Shape() == ShapeCutTopRight || Shape() == ShapeParallelogram ? 1 : 0;
    // The extra segment from point 14 to point 15 uses whichever pen the loop left selected, and
    // is drawn only when the outer bottom colour (12) is drawn.
    if (colours[12] >= 0 && m_width != sr) {
        // Evens out the bottom edge of the slanted shapes.
        const POINT bottom[2] = {m_points[14], m_points[15]};
        m_dc.Polyline(bottom);
    }
}

void Canvas::DrawFocusMark(COLORREF colour, bool solid, bool aroundCaption)
{
    // Without the default look, nothing is selected or drawn.
    if (!DefaultLook())
        return;
    SelectTool(true, PenTool, colour);
    const int w = m_width;
    const int h = m_height;
    const int bl = BodyLeft();
    const int br = BodyRight();
    if (Slanted()) {
        // a is 1 when the body starts to the right of column 0, and b is 1 when the body ends
        // before the full width. The five points close the line into a loop inside the frame.
        const int a = bl != 0 ? 1 : 0;
        const int b = w > br ? 1 : 0;
        const POINT line[5] = {{bl + 4 - 6 * a, h - 5},
                               {4 + 4 * a, 4},
                               {br - 5 + 4 * b, 4},
                               {w - 5 - 6 * b, h - 5},
                               {bl + 3 - 4 * a, h - 5}};
        m_dc.Polyline(line);
        return;
    }
    if (Oval()) {
        RemoveClip();
        // The outline shape's ellipse sits 2 pixels in from the edge instead of 3.
        const int e = Shape() == ShapeOvalOutline ? 1 : 0;
        m_dc.Arc(3 - e, 3 - e, w - 3 + e, h - 3 + e);
        RestoreClip();
        return;
    }
    if (aroundCaption) {
        // The caption rectangle is used, or the picture rectangle when the caption is empty.
        RECT r = m_button.m_caption.isEmpty() ? m_button.m_pictureRect : m_button.m_captionRect;
        if (solid) {
            // The solid box is closed and lies 3 pixels outside the rectangle on every side.
            const POINT line[5] = {{r.left - 3, r.top - 3},
                                   {r.right + 3, r.top - 3},
                                   {r.right + 3, r.bottom + 3},
                                   {r.left - 3, r.bottom + 3},
                                   {r.left - 3, r.top - 3}};
            m_dc.Polyline(line);
        } else {
            // The dotted box moves 1 pixel right and down while the button is checked or pressed.
            // For a rectangle (10, 5, 40, 20) with d 0, the result is (7, 2, 43, 23).
            const int d = Value() || PressedLook() ? 1 : 0;
            r = r.Offset(d - 3, d - 3);
            r.right += 6;
            r.bottom += 6;
            m_dc.DrawFocusRect(r);
        }
        return;
    }
    // Otherwise a box 4 pixels inside the body edges and the top and bottom.
    const RECT r{bl + 4, 4, br - 4, h - 4};
    if (solid) {
        const POINT line[5] = {{r.left, r.bottom},
                               {r.left, r.top},
                               {r.right, r.top},
                               {r.right, r.bottom},
                               {r.left, r.bottom}};
        m_dc.Polyline(line);
    } else {
        m_dc.DrawFocusRect(r);
    }
}

void Canvas::DrawCaptionAndPicture(COLORREF face, COLORREF captionColor, bool shifted,
                                   bool plainWhenDisabled)
{
    m_button.DrawCaptionAndPicture(face, captionColor, shifted, plainWhenDisabled);
}

void Canvas::DrawCaptionWithHoverForeColor(COLORREF hoverForeColor, COLORREF face,
                                           COLORREF captionColor, bool shifted,
                                           bool plainWhenDisabled)
{
    // The stored hover fore colour is swapped out for this one call and put back afterwards, so
    // the property is unchanged once the paint is done.
    const COLORREF stored = std::exchange(m_button.m_hoverForeColor, hoverForeColor);
    m_button.DrawCaptionAndPicture(face, captionColor, shifted, plainWhenDisabled);
    m_button.m_hoverForeColor = stored;
}

} // namespace xpcontrols::looks
