#include "monitor/Form2.h"

#include "monitor/LayoutControls.h"
#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QGuiApplication>
#include <QScreen>

namespace monitor {

namespace {

const QString LayoutPath = QStringLiteral(":/monitor/layouts/Form2.json");

} // namespace

ScreenTwips PrimaryScreenTwips()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return {};
    const QRect place = screen->geometry();
    return {place.width() * TwipsPerPixel, place.height() * TwipsPerPixel, place.topLeft()};
}

Form2::Form2(ScreenSizeSource screen)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                           Qt::X11BypassWindowManagerHint),
      m_screen(std::move(screen))
{
    setAttribute(Qt::WA_ShowWithoutActivating);
    const xpcontrols::WindowLayout layout = LoadWindowLayout(LayoutPath);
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

    m_timer1.setTimerType(Qt::PreciseTimer);
    m_timer2.setTimerType(Qt::PreciseTimer);
    connect(&m_timer1, &QTimer::timeout, this, &Form2::Timer1Tick);
    connect(&m_timer2, &QTimer::timeout, this, &Form2::Timer2Tick);
    // The slide-in is on from creation: a new popup starts to slide at once.
    m_timer1.setInterval(1);
    m_timer1.start();
    Load();
}

Form2::~Form2() = default;

ScreenTwips Form2::Screen() const
{
    return m_screen ? m_screen() : PrimaryScreenTwips();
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
    move(Screen().origin +
         QPoint(xpcontrols::TwipsToPixels(m_left), xpcontrols::TwipsToPixels(m_top)));
}

void Form2::Load()
{
    m_timer1.setInterval(1);
    m_timer2.setInterval(1);
    m_timer2.stop();
    const ScreenTwips screen = Screen();
    SetTop(screen.height);
    SetLeft(screen.width - m_width);
}

void Form2::HideNotice()
{
    m_timer1.setInterval(1);
    const ScreenTwips screen = Screen();
    SetTop(screen.height - m_height);
    SetLeft(screen.width - m_width);
    m_timer2.start();
}

void Form2::Timer1Tick()
{
    if (Screen().height - m_height < m_top)
        SetTop(m_top - SlideStep);
    else
        m_timer1.stop();
}

void Form2::Timer2Tick()
{
    if (m_top >= Screen().height)
        Load();
    else
        SetTop(m_top + SlideStep);
}

} // namespace monitor
