/*
 * Computes XPButton's geometry from sizes and properties alone: BuildShapeGeometry gives the
 * window region, an oval's paint clip and the body edges, ComputeContentSpan turns shape and body
 * edge into the span the content may use, and LayoutContent places caption and picture in that
 * span with a caller-supplied measurer.
 */
#include "ShapeGeometry.h"

#include "XPButtonTypes.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace xpcontrols {

using host::gdi::POINT;
using host::gdi::WINDING;

namespace {

// The corner pieces removed from the main region.
enum class Trim
{
    Left,
    LeftStyle3,
    Right,
    RightStyle3,
    LeftTriangles,
    RightTriangles
};

// Cuts each piece out of the region: one pixel per corner for the plain trims, or triangles with
// two-pixel legs at the top corners and three-pixel legs at the bottom.
Region applyTrim(Region region, Trim trim, int w, int h)
{
    auto cut = [&region](const Region &piece) { region = Region::Difference(region, piece); };
    auto pixel = [&cut](int x, int y) { cut(Region::Rect(x, y, x + 1, y + 1)); };
    auto triangle = [&cut](POINT a, POINT b, POINT c) {
        const std::array<POINT, 3> points{a, b, c};
        cut(Region::Polygon(points, WINDING));
    };
    switch (trim) {
    case Trim::Left:
        pixel(0, 0);
        pixel(0, h - 1);
        break;
    case Trim::LeftStyle3:
        pixel(0, h - 1);
        break;
    case Trim::Right:
        pixel(w - 1, h - 1);
        pixel(w - 1, 0);
        break;
    case Trim::RightStyle3:
        pixel(w - 1, 0);
        break;
    case Trim::LeftTriangles:
        triangle({0, 0}, {2, 0}, {0, 2});
        triangle({0, h}, {3, h}, {0, h - 3});
        break;
    case Trim::RightTriangles:
        triangle({w, 0}, {w - 2, 0}, {w, 2});
        triangle({w, h}, {w - 3, h}, {w, h - 3});
        break;
    }
    return region;
}

} // namespace

int SlantRun(int height)
{
    // CLng(4 * ((SH + 1) / 4)) in single precision.
    const float run = 4.0f * ((static_cast<float>(height) + 1.0f) / 4.0f);
    // For a control 23 pixels high this gives 24.
    return static_cast<int>(std::lrint(run));
}

ShapeGeometry BuildShapeGeometry(int shape, int style, bool enabled, int width, int height)
{
    ShapeGeometry g;
    g.width = width;
    g.bodyLeft = 0;
    g.bodyRight = width;
    const bool style3Trims = style == EtchedFlat && enabled;

    if (shape >= ShapeCutBottomLeft && shape <= ShapeParallelogram) {
        const int c = SlantRun(height);
        int w = width;
        // A slanted shape needs at least 5 pixels beside its slant, so the width grows in steps of
        // 5: width 20, height 23 (run 24) goes 20, 25, 30 and stops where 30 - 24 = 6.
        while (w - c < 5)
            w += 5;
        if (w != width) {
            g.width = w;
            g.bodyRight = w;
        }
        const int sw = g.width;
        const int d = sw - c;
        std::array<POINT, 4> points{{{0, 0}, {0, height + 1}, {sw + 1, height + 1}, {sw + 1, 0}}};
        if (shape == ShapeCutBottomLeft || shape == ShapeParallelogram) {
            points[1] = {c, height + 1};
            g.bodyLeft = c;
        }
        if (shape == ShapeCutTopRight || shape == ShapeParallelogram) {
            points[3] = {d + 1, 0};
            g.bodyRight = d;
        }
        g.windowRegion = Region::Polygon(points, WINDING);
        if (shape != ShapeParallelogram) {
            // Only the straight side is trimmed: the left side for a cut top right, the right side
            // for a cut bottom left; a parallelogram keeps all its corners.
            const bool left = shape == ShapeCutTopRight; // the straight side
            if (style == FramedBevel)
                g.windowRegion =
                    applyTrim(g.windowRegion, left ? Trim::Left : Trim::Right, sw, height);
            else if (style == BlueFrame || style == RoundedBevel)
                g.windowRegion = applyTrim(
                    g.windowRegion, left ? Trim::LeftTriangles : Trim::RightTriangles, sw, height);
            else if (style3Trims)
                g.windowRegion = applyTrim(g.windowRegion,
                                           left ? Trim::LeftStyle3 : Trim::RightStyle3, sw, height);
        }
    } else if (shape >= ShapeOvalRim && shape <= ShapeOvalOutline) {
        g.windowRegion = Region::Ellipse(0, 0, width + 1, height + 1);
        // The outline oval clips painting two pixels inside its edge, the other ovals one.
        if (shape == ShapeOvalOutline)
            g.paintClip = Region::Ellipse(2, 2, width - 1, height - 1);
        else
            g.paintClip = Region::Ellipse(1, 1, width, height);
    } else {
        g.windowRegion = Region::Rect(0, 0, width + 1, height + 1);
        auto both = [&](Trim left, Trim right) {
            g.windowRegion = applyTrim(g.windowRegion, left, width, height);
            g.windowRegion = applyTrim(g.windowRegion, right, width, height);
        };
        if (style == FramedBevel)
            both(Trim::Left, Trim::Right);
        else if (style == BlueFrame || style == RoundedBevel)
            both(Trim::LeftTriangles, Trim::RightTriangles);
        else if (style3Trims)
            both(Trim::LeftStyle3, Trim::RightStyle3);
    }
    if (g.bodyRight == 0)
        g.bodyRight = g.width;
    return g;
}

ContentSpan ComputeContentSpan(int shape, int width, int height, int bodyRight)
{
    const int c = SlantRun(height);
    const int d = width - c;
    switch (shape) {
    case ShapeCutBottomLeft: {
        // Content starts two thirds along the slant (c - c / 3 in integers): run 24 gives left 16,
        // so width 30 yields the span 16, 30, 14.
        const int left = c - c / 3;
        return {left, width, width - left};
    }
    case ShapeCutTopRight: {
        // Content may reach a third of the run past the body edge d: width 60, height 23 give d 36
        // and right 36 + 8 = 44.
        const int right = (width - d) / 3 + d;
        return {0, right, right};
    }
    case ShapeParallelogram: {
        const int left = c - c / 3;
        const int right = (width - d) / 3 + d;
        return {left, right, right - left};
    }
    default:
        // The content width here comes from bodyRight, not from width.
        return {0, width, bodyRight};
    }
}

QString CaptionText(const QString &caption)
{
    QString text = caption;
    text.replace(QStringLiteral("||"), QStringLiteral("\r\n"));
    return text;
}

LayoutResult LayoutContent(const LayoutInput &in, const MeasureCaption &measure)
{
    const int l = in.span.left;
    const int r = in.span.right;
    const int w = in.span.width;
    const int sh = in.height;
    const int px = in.pictureSizePx;

    int leftRoom = 0;
    int rightRoom = 0;
    int topRoom = 0;
    int bottomRoom = 0;
    // Only pictures of 32 pixels or less reserve room beside, above or below the caption; larger
    // sizes reserve none.
    if (in.hasPicture && px <= 32) {
        switch (in.pictureAlign) {
        case PictureLeftEdge:
        case PictureLeftOfCaption:
            leftRoom = px;
            break;
        case PictureRightEdge:
        case PictureRightOfCaption:
            rightRoom = px;
            break;
        case PictureTopCenter:
            topRoom = px;
            break;
        case PictureBottomCenter:
            bottomRoom = px;
            break;
        default:
            break;
        }
    }

    LayoutResult out;
    RECT &cr = out.captionRect;
    RECT &pr = out.pictureRect;
    const bool hasCaption = !in.caption.isEmpty();
    // With no caption th stays -3, so a bottom-centred picture's top, t + th + 3, reduces to t.
    int th = -3;
    if (hasCaption) {
        QSize size = measure(CaptionText(in.caption), w - 12 - (leftRoom + rightRoom),
                             sh - 12 - (topRoom + bottomRoom));
        int tw = size.width();
        th = size.height();
        // The embossed and engraved copies drawn in DrawCaptionAndPicture reach a pixel or two
        // beyond the text, so the box grows 2 pixels in width and height.
        if (in.captionStyle != CaptionFlat) {
            tw += 2;
            th += 2;
        }
        int dx = 0;
        if (in.captionAlign == AlignLeft) {
            dx = l + leftRoom + 6 + (leftRoom > 0 ? 6 : 0);
        } else if (in.captionAlign == AlignRight) {
            dx = r - rightRoom - 6 - tw - (rightRoom > 0 ? 6 : 0);
        } else if (leftRoom > 0 && in.pictureAlign == PictureLeftOfCaption) {
            dx = (w - (tw + leftRoom + 6)) / 2 + l + 6 + leftRoom;
        } else if (rightRoom > 0 && in.pictureAlign == PictureRightOfCaption) {
            dx = (w - (tw + rightRoom + 6)) / 2 + l;
        } else {
            // Centred in the width left after the reserved room: w 80, caption 40 and no picture
            // give dx 20.
            dx = (w - leftRoom - rightRoom - tw) / 2 + l + leftRoom;
        }
        cr = RECT{0, 0, tw, th}.Offset(dx, 0);
    }
    auto moveCaptionDown = [&](int dy) {
        if (hasCaption)
            cr = cr.Offset(0, dy);
    };

    if (in.hasPicture) {
        int left = 0;
        int top = 0;
        switch (in.pictureAlign) {
        case PictureLeftEdge:
            left = l + 6;
            break;
        case PictureLeftOfCaption:
            left = hasCaption ? cr.left - 6 - leftRoom : l + 6;
            break;
        case PictureRightEdge:
            left = r - 6 - rightRoom;
            break;
        case PictureRightOfCaption:
            left = hasCaption ? cr.right + 6 : r - 6 - rightRoom;
            break;
        default:
            left = (w - px) / 2 + l;
            break;
        }
        if (in.pictureAlign == PictureTopCenter) {
            // Picture and caption are centred as a stack, the caption 2 pixels under the picture:
            // height 60, caption 16, picture 16 give picture top 14 and caption top 32.
            top = (sh - (th + topRoom)) / 2;
            moveCaptionDown(top + 2 + topRoom);
        } else if (in.pictureAlign == PictureBottomCenter) {
            // Caption above, picture below: with the same numbers t is 14, the caption top 15 and
            // the picture top 14 + 16 + 3 = 33.
            const int t = (sh - (th + bottomRoom)) / 2;
            top = t + th + 3;
            moveCaptionDown(t + 1);
        } else {
            moveCaptionDown((sh - th) / 2);
            top = (sh - px) / 2;
        }
        pr = RECT{left, top, left + px, top + px};
    } else {
        moveCaptionDown((sh - th) / 2);
    }

    // Both rectangles are kept inside a 6-pixel margin at left, top and bottom and within the
    // span's right limit r.
    for (RECT *rect : {&cr, &pr}) {
        rect->left = std::max(rect->left, 6);
        rect->top = std::max(rect->top, 6);
        rect->right = std::min(rect->right, r);
        rect->bottom = std::min(rect->bottom, sh - 6);
    }
    return out;
}

} // namespace xpcontrols
