// Form2: the notice popup. A borderless window of 4215 x 3990 twips that rests
// just below the bottom-right corner of the screen, slides up to show a
// notice and slides back down. Its size and controls come from its stored
// layout (Form2.json). Its place is kept in twips (15 to the pixel) and only
// converted to pixels when the window is moved.
#pragma once

#include "xpcontrols/WindowLayout.h"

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

// The primary screen of the running desktop, in twips.
ScreenTwips PrimaryScreenTwips();

class Form2 : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SlideStep = 50;

    // The popup's creation: both slide timers at 1 ms, the slide-in on and the
    // slide-out off, the window parked below the screen. `screen` gives the
    // screen size (the primary screen when empty).
    explicit Form2(ScreenSizeSource screen = {});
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

    // One tick of the slide-in (Timer1) and of the slide-out (Timer2).
    void Timer1Tick();
    void Timer2Tick();

    QTimer &Timer1() { return m_timer1; }
    QTimer &Timer2() { return m_timer2; }

    xpcontrols::XPContainer *XPContainer1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    QLabel *Label4 = nullptr;
    xpcontrols::XPButton *XPButton1 = nullptr; // "不再提示"
    xpcontrols::XPButton *XPButton2 = nullptr; // "关闭"

private:
    ScreenTwips Screen() const;
    void MoveToTwips();

    ScreenSizeSource m_screen;
    QTimer m_timer1;
    QTimer m_timer2;
    int m_left = 0;
    int m_top = 0;
    int m_width = 0;
    int m_height = 0;
};

} // namespace monitor
