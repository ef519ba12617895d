#include "monitor/Form2.h"

#include "monitor/LayoutControls.h"
#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QGuiApplication>
#include <QRegion>
#include <QScreen>

#include <algorithm>

namespace monitor {

namespace {

const QString LayoutPath = QStringLiteral(":/monitor/layouts/Form2.json");

} // namespace

ScreenTwips PrimaryScreenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    // The part of the screen that panels leave free: the popup rests above a
    // panel at the bottom and left of one at the right.
    const QRect place = screen->availableGeometry();
    return {place.width() * TwipsPerPixel, place.height() * TwipsPerPixel, place.topLeft()};
}

Form2::Form2(ScreenSizeSource screen, SlideClock clock)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      m_screen(std::move(screen)), m_clock(std::move(clock))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    xpcontrols::WindowLayout layout = LoadWindowLayout(LayoutPath);
    xpcontrols::TranslateTexts(layout, "Form2");
    setWindowTitle(layout.properties.ReadText(QStringLiteral("Caption"), QString()));
    m_width = layout.twips.width();
    m_height = layout.twips.height();
    setFixedSize(layout.pixels());
    auto control = [&layout](const char *name) -> const xpcontrols::ControlLayout & {
        return LayoutControl(layout, name);
    };

    XPContainer1 = new xpcontrols::XPContainer(this);
    xpcontrols::Restore(*XPContainer1, control("XPContainer1"));
    Label1 = MakeLabel(XPContainer1, control("Label1"), Qt::AlignTop);
    Label2 = MakeLabel(XPContainer1, control("Label2"), Qt::AlignTop);
    Label3 = MakeLabel(XPContainer1, control("Label3"), Qt::AlignTop);
    Label3->setWordWrap(true);
    Label4 = MakeLabel(XPContainer1, control("Label4"), Qt::AlignTop);
    XPButton2 = MakeButton(XPContainer1, control("XPButton2"));
    XPButton1 = MakeButton(XPContainer1, control("XPButton1"));
    connect(XPButton2, &xpcontrols::XPButton::Click, this, &Form2::HideNotice);

    if (!m_clock)
        m_steadyClock.start();
    m_frames.setTimerType(Qt::PreciseTimer);
    connect(&m_frames, &QTimer::timeout, this, &Form2::RunDueTicks);
    // The slide-in is on from creation: a new popup starts to slide at once.
    StartSlideTimer(m_timer1);
    Park(Screen());
    MoveToTwips();
}

Form2::~Form2() = default;

ScreenTwips Form2::Screen() const
{
    return m_screen ? m_screen() : PrimaryScreenTwips();
}

qint64 Form2::Now() const
{
    return m_clock ? m_clock() : m_steadyClock.elapsed();
}

void Form2::SetLeft(int twips)
{
    m_left = twips;
    MoveToTwips();
}

void Form2::SetTop(int twips)
{
    m_top = twips;
    MoveToTwips();
}

void Form2::MoveToTwips()
{
    const ScreenTwips screen = Screen();
    const QPoint place =
        screen.origin + QPoint(xpcontrols::TwipsToPixels(m_left), xpcontrols::TwipsToPixels(m_top));
    move(place);
    // What lies outside the screen's free area (over a panel) is cut away, so
    // the popup slides out from behind the panel and parks unseen there.
    const QRect area(screen.origin, QSize(xpcontrols::TwipsToPixels(screen.width),
                                          xpcontrols::TwipsToPixels(screen.height)));
    const QRect inside = area.translated(-place) & rect();
    QRegion shape;
    if (inside.isEmpty())
        shape = QRegion(-1, -1, 1, 1); // nothing of the window is left to show
    else if (inside != rect())
        shape = QRegion(inside);
    if (shape != mask())
        shape.isEmpty() ? clearMask() : setMask(shape);
}

void Form2::Park(const ScreenTwips &screen)
{
    m_timer2.m_active = false;
    m_top = screen.height;
    m_left = screen.width - m_width;
}

void Form2::SlideInStep(const ScreenTwips &screen)
{
    if (screen.height - m_height < m_top)
        m_top -= SlideStep;
    else
        m_timer1.m_active = false;
}

void Form2::SlideOutStep(const ScreenTwips &screen)
{
    if (m_top >= screen.height)
        Park(screen);
    else
        m_top += SlideStep;
}

void Form2::StartSlideTimer(SlideTimer &timer)
{
    // A slide that starts from rest ticks one millisecond from now.
    if (!Sliding())
        m_tickedUntil = Now();
    timer.m_active = true;
}

void Form2::Load()
{
    RunDueTicks();
    Park(Screen());
    MoveToTwips();
    UpdateFrameTimer(isVisible());
}

void Form2::HideNotice()
{
    RunDueTicks();
    const ScreenTwips screen = Screen();
    m_top = screen.height - m_height;
    m_left = screen.width - m_width;
    MoveToTwips();
    StartSlideTimer(m_timer2);
    UpdateFrameTimer(isVisible());
}

void Form2::StartSlideIn()
{
    RunDueTicks();
    StartSlideTimer(m_timer1);
    UpdateFrameTimer(isVisible());
}

void Form2::Timer1Tick()
{
    SlideInStep(Screen());
    MoveToTwips();
}

void Form2::Timer2Tick()
{
    SlideOutStep(Screen());
    MoveToTwips();
}

void Form2::RunDueTicks()
{
    const qint64 now = Now();
    if (!Sliding() || now <= m_tickedUntil) {
        m_tickedUntil = std::max(m_tickedUntil, now);
        UpdateFrameTimer(isVisible());
        return;
    }
    const ScreenTwips screen = Screen();
    const int startTop = m_top;
    while (Sliding() && m_tickedUntil < now) {
        ++m_tickedUntil;
        const int top = m_top;
        if (m_timer1.m_active)
            SlideInStep(screen);
        if (m_timer2.m_active)
            SlideOutStep(screen);
        // Both slides on and the popup where it was: each further millisecond
        // is the same, up and down again.
        if (m_timer1.m_active && m_timer2.m_active && m_top == top)
            m_tickedUntil = now;
    }
    if (!Sliding())
        m_tickedUntil = now;
    if (m_top != startTop)
        MoveToTwips();
    UpdateFrameTimer(isVisible());
}

void Form2::UpdateFrameTimer(bool visible)
{
    if (!visible || !Sliding()) {
        m_frames.stop();
        return;
    }
    if (m_frames.isActive())
        return;
    const QScreen *screen = this->screen();
    const qreal rate = screen && screen->refreshRate() > 1 ? screen->refreshRate() : 60;
    m_frames.start(std::max(1, qRound(1000 / rate)));
}

void Form2::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownBefore) {
        // What the popup did before anyone could see it is not shown: it
        // starts from the parked place, and its slide is timed from now.
        m_shownBefore = true;
        Park(Screen());
        m_tickedUntil = Now();
        MoveToTwips();
    } else {
        // A slide that ran unseen catches up before the first frame.
        RunDueTicks();
    }
    UpdateFrameTimer(true);
}

void Form2::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    UpdateFrameTimer(false);
}

} // namespace monitor
