// The one routine that breaks text into lines for DrawText, used both to
// measure (DT_CALCRECT) and to draw, so that the two always agree.
#pragma once

#include "GdiObjects.h"

#include <QString>

#include <vector>

namespace host::gdi {

struct TextLine
{
    QString text;       // what is drawn, access-key marks removed
    int width = 0;      // advance width in pixels
    int underline = -1; // index of the access-key character in `text`, or -1
};

struct TextBlock
{
    std::vector<TextLine> lines;
    int width = 0; // widest line
    int lineHeight = 0;
    int ascent = 0;
    int Height() const { return static_cast<int>(lines.size()) * lineHeight; }
};

// Lines end at CR LF, CR or LF. "&&" stands for "&", and a single "&" marks
// the next character as the access key (underlined). With wordBreak, a line is
// broken at spaces, and before or after a double-byte (Chinese) character, so
// that it fits wrapWidth; a word wider than that stays whole on a line of its
// own.
TextBlock LayoutText(const Font &font, const QString &text, int wrapWidth, bool wordBreak);

} // namespace host::gdi
