// XPButton's geometry: the window region of each shape with the corner trims
// of each style, the body edges, and the placement of caption and picture.
// Plain functions of the sizes and properties, so the widget only wires them.
#pragma once

#include "host/gdi/Region.h"

#include <QString>

#include <functional>
#include <optional>

namespace xpcontrols {

using host::gdi::RECT;
using host::gdi::Region;

// The horizontal run of a slanted edge for a control `height` pixels high
// (45 degrees: height + 1).
int SlantRun(int height);

struct ShapeGeometry
{
    Region windowRegion;
    std::optional<Region> paintClip; // the oval shapes' inner ellipse
    int bodyLeft = 0;
    int bodyRight = 0;
    int width = 0; // the control's width, widened for a narrow slanted shape
};

// The region, clip and body edges for a control of width x height pixels.
// Style 3 trims its corners only while `enabled`.
ShapeGeometry BuildShapeGeometry(int shape, int style, bool enabled, int width, int height);

// The horizontal span the content may use: left L, right limit R, width W.
struct ContentSpan
{
    int left = 0;
    int right = 0;
    int width = 0;
    friend bool operator==(const ContentSpan &, const ContentSpan &) = default;
};

ContentSpan ComputeContentSpan(int shape, int width, int height, int bodyRight);

struct LayoutInput
{
    ContentSpan span;
    int height = 0;
    QString caption; // as the property holds it ("||" still in it)
    int captionStyle = 0;
    int captionAlign = 2;
    int pictureAlign = 0;
    int pictureSizePx = 16;
    bool hasPicture = false;
};

struct LayoutResult
{
    RECT captionRect;
    RECT pictureRect;
};

// Measures the caption text (CR LF line breaks) broken at word boundaries
// within a box; returns the measured width and height.
using MeasureCaption = std::function<QSize(const QString &text, int boxWidth, int boxHeight)>;

// The caption with each "||" turned into a line break.
QString CaptionText(const QString &caption);

LayoutResult LayoutContent(const LayoutInput &input, const MeasureCaption &measure);

} // namespace xpcontrols
