#include "TextLayout.h"

namespace host::gdi {

namespace {

// Removes the access-key marks of one line; returns the index of the marked
// character in the result, or -1.
int stripPrefixes(const QString &in, QString &out)
{
    int underline = -1;
    out.clear();
    out.reserve(in.size());
    for (qsizetype i = 0; i < in.size(); ++i) {
        if (in[i] == u'&') {
            if (i + 1 < in.size() && in[i + 1] == u'&') {
                out += u'&';
                ++i;
                continue;
            }
            if (i + 1 < in.size())
                underline = static_cast<int>(out.size());
            continue;
        }
        out += in[i];
    }
    return underline;
}

// A double-byte character of the code page: a line may break before and
// after it even without a space, as lines of Chinese text do.
bool isDoubleByte(QChar ch)
{
    return ch.unicode() >= 0x80;
}

// The end of the word that starts at `from`: the next space, or the next
// place where a double-byte character begins or ends.
qsizetype wordEndFrom(const QString &text, qsizetype from)
{
    qsizetype end = from;
    while (end < text.size() && text[end] != u' ') {
        ++end;
        if (end < text.size() && text[end] != u' ' &&
            (isDoubleByte(text[end - 1]) || isDoubleByte(text[end])) && !text[end].isLowSurrogate())
            break;
    }
    return end;
}

int trimmedEnd(const QString &text, qsizetype start, qsizetype end)
{
    while (end > start && text[end - 1] == u' ')
        --end;
    return static_cast<int>(end);
}

} // namespace

TextBlock LayoutText(const Font &font, const QString &text, int wrapWidth, bool wordBreak)
{
    const QFontMetrics &metrics = font.Metrics();
    TextBlock block;
    block.lineHeight = metrics.height();
    block.ascent = metrics.ascent();

    auto addLine = [&](const QString &display, qsizetype start, qsizetype end, int underline) {
        TextLine line;
        line.text = display.mid(start, end - start);
        line.width = font.Advance(line.text);
        if (underline >= start && underline < end)
            line.underline = static_cast<int>(underline - start);
        block.width = std::max(block.width, line.width);
        block.lines.push_back(std::move(line));
    };

    QString display;
    qsizetype pos = 0;
    while (true) {
        qsizetype end = pos;
        while (end < text.size() && text[end] != u'\r' && text[end] != u'\n')
            ++end;
        const int underline = stripPrefixes(text.mid(pos, end - pos), display);

        if (!wordBreak) {
            addLine(display, 0, display.size(), underline);
        } else {
            qsizetype start = 0;
            do {
                // The longest run of whole words from `start` that fits.
                qsizetype fit = -1;
                qsizetype cut = start;
                while (cut < display.size() && display[cut] == u' ')
                    ++cut;
                while (cut <= display.size()) {
                    const qsizetype wordEnd = wordEndFrom(display, cut);
                    const int lineEnd = trimmedEnd(display, start, wordEnd);
                    const int width = font.Advance(display.mid(start, lineEnd - start));
                    if (fit >= 0 && width > wrapWidth)
                        break;
                    fit = wordEnd;
                    if (wordEnd >= display.size() || width > wrapWidth)
                        break;
                    cut = wordEnd;
                    while (cut < display.size() && display[cut] == u' ')
                        ++cut;
                    if (cut >= display.size())
                        break;
                }
                addLine(display, start, trimmedEnd(display, start, fit), underline);
                start = fit;
                while (start < display.size() && display[start] == u' ')
                    ++start;
            } while (start < display.size());
        }

        if (end >= text.size())
            break;
        pos = end + 1;
        if (text[end] == u'\r' && pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
    return block;
}

} // namespace host::gdi
