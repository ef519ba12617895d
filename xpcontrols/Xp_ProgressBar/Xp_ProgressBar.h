// Xp_ProgressBar: a horizontal progress bar drawn from small pictures, a
// rounded frame and block tiles in one of eight colour looks. In the block
// style each accepted Value adds blocks from left to right; in the marquee
// style it moves a group of three narrow segments one step to the right.
//
// The painting lives on a persistent surface (what is drawn stays until a
// reset clears it); paint events only show that surface. Refused property
// values are told in a message box through the host, or a Qt message box
// when the bar has no host, or to a message sink when one is set.
#pragma once

#include "xpcontrols/Xp_ProgressBar/ProgressTiles.h"

#include <QImage>
#include <QWidget>

#include <cstdint>
#include <functional>

namespace host {
class Host;
}

namespace xpcontrols {

class PropertyBag;

class Xp_ProgressBar : public QWidget
{
    Q_OBJECT

public:
    enum Style : std::int32_t
    {
        StyleBlocks = 0,
        StyleMarquee = 1
    };
    enum Look : std::int32_t
    {
        LookMaster = 0,
        LookBlue,
        LookBlueMetal,
        LookGoldMetal,
        LookGreenMetal,
        LookGreyMetal,
        LookOrangeMetal,
        LookRedMetal,
    };

    explicit Xp_ProgressBar(QWidget *parent = nullptr, host::Host *host = nullptr);

    // The host whose message box tells refused values (nullptr: a Qt box).
    void SetHost(host::Host *host) { m_host = host; }
    // Takes the messages of refused values in place of any message box
    // (a tool without a screen prints them).
    using MessageSink = std::function<void(const QString &text, const QString &title)>;
    void SetMessageSink(MessageSink sink) { m_messageSink = std::move(sink); }

    std::int32_t Value() const { return m_value; }
    void SetValue(std::int32_t value);
    double Min() const { return m_min; }
    void SetMin(double min);
    double Max() const { return m_max; }
    void SetMax(double max);
    std::int32_t Style() const { return m_style; }
    void SetStyle(std::int32_t style);
    std::int32_t ProgressLook() const { return m_progressLook; }
    void SetProgressLook(std::int32_t look);

    // The window's stored form: keys "Min", "Max", "Value", "Style",
    // "ProgressLook". Reading runs the ProgressLook setter (copies its tiles).
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // Property names set since creation or the last ClearChanged (what the
    // window would save).
    const QStringList &ChangedProperties() const { return m_changed; }
    void ClearChanged() { m_changed.clear(); }

    // The drawing surface as it stands (pixels of the whole control).
    const QImage &Surface() const { return m_surface; }

    // Clears the surface to the back colour, draws the empty frame and
    // resets the block and marquee state. Runs on every resize.
    void FullReset();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void Refuse(const QString &message);
    void MarkChanged(const QString &name);
    void EnsureSurface();
    void BlockStep();
    void RowEnd();
    void MarqueeStep();
    // Copies the whole of `tile` into (x, 3, width, blockHeight).
    void DrawTile(const QImage &tile, int x, int width);

    host::Host *m_host = nullptr;
    MessageSink m_messageSink;

    // Properties.
    std::int32_t m_value = 0;
    double m_min = 0;
    double m_max = 100;
    std::int32_t m_style = StyleBlocks;
    std::int32_t m_progressLook = LookMaster;
    TileSet m_pc; // the working tiles, copies of the current look's set
    QStringList m_changed;

    // Painting state.
    QImage m_surface;
    int m_cursorX = 4;         // left edge of the next block
    std::int16_t m_count = 0;  // block-style steps (N)
    double m_base = 0;         // B
    double m_last = 0;         // L
    double m_pendingValue = 0; // P
    bool m_pending = false;
    bool m_full = false; // F
    int m_marquee = 4;   // M
    int m_width = 0;     // measures taken at the last reset
    int m_blockHeight = 0;
    int m_tileWidth = kTileWidth;
    int m_tileHeight = kTileHeight;
};

} // namespace xpcontrols
