/*
 * Implements a progress bar that draws step by step onto a persistent image. FullReset redraws the
 * frame from pieces of the frame picture and resets the cursors. Each accepted SetValue then adds
 * to that image: full-colour blocks up to the value in the blocks style, or otherwise one step of
 * a three-shade marquee that moves 5 pixels. Setters refuse values that break the Min and Max
 * order, with a message, and keep the old value. Paint events copy the image, rebuilding it first
 * if the widget's size changed.
 */
#include "xpcontrols/Xp_ProgressBar/Xp_ProgressBar.h"

#include "host/Host.h"
#include "host/gdi/SystemColors.h"
#include "xpcontrols/PropertyBag.h"

#include <QMessageBox>
#include <QPainter>

#include <cmath>
#include <optional>

namespace xpcontrols {

namespace {

// Tiles start below the frame's top three rows.
constexpr int kInnerTop = 3;

// A number taken as a 16-bit integer: rounded to the nearest, ties to even;
// empty when it does not fit.
std::optional<std::int16_t> ToInt16(double number)
{
    if (!std::isfinite(number))
        return std::nullopt;
    const double rounded = std::nearbyint(number);
    if (rounded < -32768.0 || rounded > 32767.0)
        return std::nullopt;
    return static_cast<std::int16_t>(rounded);
}

// The block count after a reset: out-of-range counts are held at the limits,
// since nothing is drawn for such ranges anyway.
std::int16_t CountFrom(double number)
{
    if (auto n = ToInt16(number))
        return *n;
    // For example, 40000 gives 32767 and -1e9 gives -32768. NaN is not below 0, so it gives 32767.
    return number < 0 ? std::int16_t{-32768} : std::int16_t{32767};
}

} // namespace

Xp_ProgressBar::Xp_ProgressBar(QWidget *parent, host::Host *host)
    : QWidget(parent), m_host(host), m_pc(progress_tiles::Set(LookMaster))
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(kFrameWidth, kFrameHeight + 4);
}

void Xp_ProgressBar::Refuse(const QString &message)
{
    // A message sink set on the bar comes before the host's message box; with neither, a Qt dialog
    // is shown.
    const QString title = QStringLiteral("Error");
    if (m_messageSink)
        m_messageSink(message, title);
    else if (m_host)
        m_host->MsgBox(message, host::MB_ICONSTOP, title);
    else
        QMessageBox::critical(this, title, message);
}

void Xp_ProgressBar::MarkChanged(const QString &name)
{
    if (!m_changed.contains(name))
        m_changed.append(name);
}

void Xp_ProgressBar::SetValue(std::int32_t value)
{
    // A refused value leaves the value, the drawing and the changed list as they were.
    if (value > m_max) {
        Refuse(QStringLiteral("Value can NOT be higher than Maximum !"));
        return;
    }
    if (value < m_min) {
        Refuse(QStringLiteral("Value can NOT be smaller than minimum !"));
        return;
    }
    m_value = value;
    MarkChanged(QStringLiteral("Value"));
    // The step routines draw onto the surface, so it must already match the widget's size.
    EnsureSurface();
    // Outside the blocks style, reaching Max clears the bar through FullReset, and any other value
    // moves the marquee one step whatever its number.
    if (m_style == StyleBlocks)
        BlockStep();
    else if (value == m_max)
        FullReset();
    else
        MarqueeStep();
    update();
}

void Xp_ProgressBar::SetMin(double min)
{
    if (min > m_max) {
        Refuse(QStringLiteral("Minimum can NOT be biger than maximum !"));
        return;
    }
    if (min < 0) {
        Refuse(QStringLiteral("Minimum can NOT be smaller then 0 !"));
        return;
    }
    // Neither Min nor Max redraws the bar or rechecks Value; the next SetValue uses the new range.
    m_min = min;
    MarkChanged(QStringLiteral("Min"));
}

void Xp_ProgressBar::SetMax(double max)
{
    if (max < m_min) {
        Refuse(QStringLiteral("Maximum can NOT be smaller than minimum !"));
        return;
    }
    m_max = max;
    MarkChanged(QStringLiteral("Max"));
}

void Xp_ProgressBar::SetStyle(std::int32_t style)
{
    m_style = style;
    MarkChanged(QStringLiteral("Style"));
}

void Xp_ProgressBar::SetProgressLook(std::int32_t look)
{
    m_progressLook = look;
    MarkChanged(QStringLiteral("ProgressLook"));
    // A look outside 0 to 7 is stored but keeps the current tiles.
    if (look >= 0 && look < kTileSetCount)
        m_pc = progress_tiles::Set(look);
}

void Xp_ProgressBar::ReadProperties(const PropertyBag &bag)
{
    // Values are read without the setters' checks and nothing is redrawn. Only ProgressLook goes
    // through its setter, so the tiles follow it and its name is marked changed.
    m_min = bag.ReadNumber(QStringLiteral("Min"), 0);
    m_max = bag.ReadNumber(QStringLiteral("Max"), 100);
    m_value = bag.ReadLong(QStringLiteral("Value"), 0);
    m_style = bag.ReadLong(QStringLiteral("Style"), 0);
    SetProgressLook(bag.ReadLong(QStringLiteral("ProgressLook"), 0));
}

void Xp_ProgressBar::WriteProperties(PropertyBag &bag) const
{
    bag.Clear();
    bag.WriteNumber(QStringLiteral("Min"), m_min, 0);
    bag.WriteNumber(QStringLiteral("Max"), m_max, 100);
    bag.WriteLong(QStringLiteral("Value"), m_value, 0);
    bag.WriteLong(QStringLiteral("Style"), m_style, 0);
    bag.WriteLong(QStringLiteral("ProgressLook"), m_progressLook, 0);
}

void Xp_ProgressBar::EnsureSurface()
{
    // A hidden widget gets its resize notice only when it is shown; the bar
    // is measured as soon as it is drawn on.
    if (m_surface.size() != size())
        FullReset();
}

void Xp_ProgressBar::FullReset()
{
    const int w = width(), h = height();
    m_surface = QImage(std::max(w, 1), std::max(h, 1), QImage::Format_ARGB32);
    m_surface.fill(host::gdi::ToQColor(
        host::gdi::TranslateColor(static_cast<host::gdi::COLORREF>(0x8000000F))));
    const QImage &img = progress_tiles::Frame();
    using progress_tiles::StretchCopy;
    // Corners are copied 3 x 3 unscaled from the picture's corners (x 56 = 59 - 3, y 10 = 13 - 3).
    // The edges are stretched along the widget, and the 51 x 7 inside taken from (4, 4) is
    // stretched over the bar's inside.
    StretchCopy(m_surface, 0, 0, 3, 3, img, 0, 0, 3, 3);
    StretchCopy(m_surface, w - 3, 0, 3, 3, img, 56, 0, 3, 3);
    StretchCopy(m_surface, w - 3, h - 3, 3, 3, img, 56, 10, 3, 3);
    StretchCopy(m_surface, 0, h - 3, 3, 3, img, 0, 10, 3, 3);
    StretchCopy(m_surface, 3, 0, w - 6, 3, img, 3, 0, 12, 3);
    StretchCopy(m_surface, w - 3, 3, 3, h - 6, img, 56, 3, 3, 3);
    StretchCopy(m_surface, 3, h - 3, w - 6, 3, img, 3, 10, 1, 3);
    StretchCopy(m_surface, 0, 3, 3, h - 6, img, 0, 3, 3, 3);
    StretchCopy(m_surface, 3, 3, w - 6, h - 6, img, 4, 4, 51, 7);

    // The marquee's palest segment starts at x 4, inside the frame.
    m_marquee = 4;

    m_cursorX = 4;
    // A value that fell during BlockStep is left pending and sets the base and count here.
    // Otherwise the current value does, and it also becomes the last value shown.
    if (m_pending) {
        m_base = m_pendingValue - m_min;
        m_count = CountFrom(m_pendingValue - m_min);
        m_pending = false;
    } else {
        m_base = m_value - m_min;
        m_count = CountFrom(m_value - m_min);
        m_last = m_value - m_min;
    }
    m_full = false;
    m_width = w;
    m_blockHeight = h - 6;
    // Tile size taken from the palest tile, 8 x 10 for every set.
    m_tileWidth = m_pc[0].width();
    m_tileHeight = m_pc[0].height();
    update();
}

void Xp_ProgressBar::DrawTile(const QImage &tile, int x, int width)
{
    // Stretches the whole tile to `width` columns and m_blockHeight rows. At height 17 that is 11
    // rows drawn from a 10-row tile.
    progress_tiles::StretchCopy(m_surface, x, kInnerTop, width, m_blockHeight, tile, 0, 0,
                                tile.width(), tile.height());
}

void Xp_ProgressBar::BlockStep()
{
    // While no block has been drawn since the last reset, the bar is reset again, which recomputes
    // the base and count from the current value.
    if (m_cursorX == 4)
        FullReset();
    // A falling value is kept as pending, and the reset restarts the drawing with the count taken
    // from it.
    if (m_value < m_last) {
        m_pendingValue = m_value;
        m_pending = true;
        FullReset();
    } else {
        m_last = m_value;
    }
    if (m_value <= m_min)
        FullReset();

    // A range of 0 has no pixels per unit, and one above 32767 does not fit
    // the step arithmetic: such a bar shows its frame only.
    const auto range = ToInt16(m_max - m_min);
    if (!range || *range <= 0)
        return;

    // One percent of the range, but 0 whenever Max is not 100 and the value is positive.
    double step = *range * 0.01;
    if (m_max != 100 && m_value > 0)
        step = 0;
    if (m_value < m_base + m_min)
        return;
    m_base += step;

    // Pixels per unit: a range of 100 and a width of 59 give 0.59. A count of 50 then draws while
    // the cursor is below 29.5, so blocks go at x 4, 14 and 24.
    const double perUnit = (100.0 / *range) * (m_width * 0.01);
    while (m_cursorX < perUnit * m_count) {
        // When the next block would reach the right edge, RowEnd fills the rest and marks the bar
        // full. That ends this and every later loop until a reset.
        if (m_cursorX + 10 >= m_width)
            RowEnd();
        if (m_full)
            break;
        DrawTile(m_pc[2], m_cursorX, m_tileWidth);
        m_cursorX += 10;
    }
    // The count grows by one per step and stops at the 16-bit limit.
    if (m_count < 32767)
        ++m_count;
}

void Xp_ProgressBar::RowEnd()
{
    // The space left before the right frame: width 59 with the cursor at 54 leaves 2 columns.
    const int rest = m_width - 3 - m_cursorX;
    if (rest > 0)
        DrawTile(m_pc[2], m_cursorX, rest);
    m_full = true;
}

void Xp_ProgressBar::MarqueeStep()
{
    // Half a tile, 4 columns wide.
    const int segment = m_tileWidth / 2;
    const int m = m_marquee;
    // Each step draws the palest shade at m, the paler at m + 5 and the full colour at m + 10, and
    // blanks m - 5 where the previous step's palest shade was. m = 4 follows a reset and m = 2
    // follows a wrap, and neither has anything behind it to blank.
    if (m != 2 && m != 4)
        DrawTile(progress_tiles::Blank(), m - 5, segment);
    if (m + 20 < m_width)
        DrawTile(m_pc[2], m + 10, segment);
    if (m + 10 < m_width)
        DrawTile(m_pc[1], m + 5, segment);
    if (m + 5 < m_width)
        DrawTile(m_pc[0], m, segment);
    if (m + 5 < m_width) {
        m_marquee = m + 5;
        return;
    }
    // At the right end the rest of the inside is blanked and the marquee restarts at x 2.
    if (m_width - 3 - m > 0)
        DrawTile(progress_tiles::Blank(), m, m_width - 3 - m);
    m_marquee = 2;
}

void Xp_ProgressBar::paintEvent(QPaintEvent *)
{
    EnsureSurface();
    QPainter painter(this);
    painter.drawImage(0, 0, m_surface);
}

void Xp_ProgressBar::resizeEvent(QResizeEvent *)
{
    // Any size change rebuilds the frame and restarts the drawing.
    FullReset();
}

} // namespace xpcontrols
