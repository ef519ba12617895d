// Form2: the notice popup. A borderless window of 4215 x 3990 twips that rests
// just below the bottom-right corner of the screen, slides up to show a
// notice and slides back down. Its size and controls come from its stored
// layout (Form2.json). Its place is kept in twips (15 to the pixel) and only
// converted to pixels when the window is moved.
//
// The two slides move the popup 50 twips every millisecond. Rather than wake
// the program a thousand times a second, the popup runs the ticks that are
// due once per frame of the display and moves the window once for them: the
// same places at the same times, the same start, end and length, and no
// timer at all while the popup is hidden (an unseen slide catches up when the
// popup is shown again or next told to do something). The first show starts
// from the parked place, so the first notice slides in like every later one.
//
// The popup keeps to the screen's free area: its places are reckoned from the
// part of the screen that panels leave free, and what lies over a panel is
// cut away from the window.
#pragma once

#include "xpcontrols/WindowLayout.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPoint>
#include <QTimer>
#include <QWidget>

#include <functional>

namespace xpcontrols {
class XPButton;
class XPContainer;
} // namespace xpcontrols

namespace monitor {

inline constexpr int TwipsPerPixel = xpcontrols::kTwipsPerPixel;

// The screen's width and height in twips, and where it lies on the desktop
// in pixels (a primary screen need not start at the desktop's origin).
struct ScreenTwips
{
    int width = 0;
    int height = 0;
    QPoint origin;
};
using ScreenSizeSource = std::function<ScreenTwips()>;

// The free area of the primary screen (without the panels), in twips.
ScreenTwips PrimaryScreenTwips();

// Milliseconds of a steady clock, the time in which the slides tick.
using SlideClock = std::function<qint64()>;

// One of the popup's two 1 ms slide timers as its logic sees it: on or off.
// It wakes nothing by itself; Form2 runs its ticks.
class SlideTimer
{
public:
    bool isActive() const { return m_active; }
    int interval() const { return 1; }

private:
    friend class Form2;
    bool m_active = false;
};

class Form2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SlideStep = 50;

    // The popup's creation: both slide timers at 1 ms, the slide-in on and the
    // slide-out off, the window parked below the screen. `screen` gives the
    // screen size (the primary screen when empty), `clock` the slides' time
    // (a steady clock when empty).
    explicit Form2(ScreenSizeSource screen = {}, SlideClock clock = {});
    ~Form2() override;

    // The place and size in twips; the size is the stored layout's.
    int Left() const { return m_left; }
    int Top() const { return m_top; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }
    void SetLeft(int twips);
    void SetTop(int twips);

    // Both slide timers at 1 ms, the slide-out off, the popup at the parked
    // place (Top first, then Left).
    void Load();
    // The slide-in's interval at 1 ms, the popup at the shown place, the
    // slide-out on. The "关闭" button runs this too.
    void HideNotice();
    // Turns the slide-in (Timer1) on.
    void StartSlideIn();

    // One tick of the slide-in (Timer1) and of the slide-out (Timer2), the
    // window moved at once.
    void Timer1Tick();
    void Timer2Tick();
    // Runs every tick that fell due since the last ones, slide-in before
    // slide-out within each millisecond, and moves the window once. The frame
    // timer runs this.
    void RunDueTicks();

    const SlideTimer &Timer1() const { return m_timer1; }
    const SlideTimer &Timer2() const { return m_timer2; }
    // Paces the slides while the popup is visible and a slide runs.
    const QTimer &FrameTimer() const { return m_frames; }

    xpcontrols::XPContainer *XPContainer1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    xpcontrols::XPButton *XPButton1 = nullptr; // "不再提示"
    xpcontrols::XPButton *XPButton2 = nullptr; // "关闭"

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    ScreenTwips Screen() const;
    qint64 Now() const;
    bool Sliding() const { return m_timer1.m_active || m_timer2.m_active; }
    void MoveToTwips();
    // The steps of Load and of the two ticks on the place alone.
    void Park(const ScreenTwips &screen);
    void SlideInStep(const ScreenTwips &screen);
    void SlideOutStep(const ScreenTwips &screen);
    void StartSlideTimer(SlideTimer &timer);
    // The frame timer on exactly while the popup is visible and sliding.
    void UpdateFrameTimer(bool visible);

    ScreenSizeSource m_screen;
    SlideClock m_clock;
    QElapsedTimer m_steadyClock;
    SlideTimer m_timer1;
    SlideTimer m_timer2;
    QTimer m_frames;
    // The time up to which the slides have ticked.
    qint64 m_tickedUntil = 0;
    bool m_shownBefore = false;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace monitor
