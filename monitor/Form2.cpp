#include "monitor/Form2.h"

#include "xpcontrols/XPButton/XPButton.h"
#include "xpcontrols/XPContainer/XPContainer.h"

#include <QGuiApplication>
#include <QScreen>

namespace monitor {

namespace {

// Colour values hold red in the low byte.
constexpr std::int32_t Rgb(int red, int green, int blue)
{
    return red | (green << 8) | (blue << 16);
}

// A place on the popup, in twips as its layout stores it.
QRect TwipRect(int left, int top, int width, int height)
{
    return {qRound(left / double(TwipsPerPixel)), qRound(top / double(TwipsPerPixel)),
            qRound(width / double(TwipsPerPixel)), qRound(height / double(TwipsPerPixel))};
}

QLabel *MakeLabel(QWidget *parent, const QString &text, const QRect &place, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setGeometry(place);
    label->setFont(font);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// Both buttons: caption centred, the blue frame look, 宋体 9 point GB2312, a
// plain command button on the system button face; the gradient colour keeps
// its default.
xpcontrols::XPButton *MakeButton(QWidget *parent, const QString &caption, const QRect &place)
{
    auto *button = new xpcontrols::XPButton(parent);
    button->SetCaptionAlign(xpcontrols::AlignCenter);
    button->SetButtonStyle(xpcontrols::BlueFrame);
    xpcontrols::FontObject font;
    font.name = QStringLiteral("宋体");
    font.size = 9;
    font.charset = 134;
    button->SetFont(font);
    button->SetMode(xpcontrols::CommandMode);
    button->SetValue(false);
    button->SetBackColor(static_cast<xpcontrols::COLORREF>(0x8000000Fu));
    button->SetCaption(caption);
    button->setGeometry(place);
    return button;
}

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
    setWindowTitle(QStringLiteral("提示窗口"));
    setFixedSize(PopupWidth / TwipsPerPixel, PopupHeight / TwipsPerPixel);

    auto *panel = new xpcontrols::XPContainer(this);
    panel->setGeometry(rect());
    panel->SetCaption(QStringLiteral("提示窗口"));
    panel->SetHeaderLightColor(Rgb(255, 192, 192));
    panel->SetHeaderDarkColor(Rgb(255, 0, 0));
    panel->SetBackLightColor(Rgb(255, 255, 255));
    panel->SetBackDarkColor(Rgb(255, 255, 255));
    panel->SetBorderColor(Rgb(255, 0, 0));
    panel->SetTextColor(Rgb(255, 255, 255));
    XPContainer1 = panel;

    const QString yaHei = QStringLiteral("微软雅黑");
    QFont headline(yaHei, 12);
    headline.setBold(true);
    QFont bold(yaHei, 9);
    bold.setBold(true);
    Label1 = MakeLabel(XPContainer1, QStringLiteral("监控程序已启动 正在监控你的U盘"),
                       TwipRect(180, 540, 3855, 420), headline);
    Label2 =
        MakeLabel(XPContainer1, QStringLiteral("已检测到："), TwipRect(180, 1140, 3855, 300), bold);
    Label3 =
        MakeLabel(XPContainer1, QStringLiteral("Label3"), TwipRect(180, 1500, 3855, 960), bold);
    Label3->setWordWrap(true);
    Label4 =
        MakeLabel(XPContainer1, QStringLiteral("Label4"), TwipRect(180, 2610, 3855, 300), font());
    XPButton2 = MakeButton(XPContainer1, QStringLiteral("关闭"), TwipRect(360, 3270, 1440, 450));
    XPButton1 =
        MakeButton(XPContainer1, QStringLiteral("不再提示"), TwipRect(2415, 3270, 1440, 450));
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
         QPoint(qRound(m_left / double(TwipsPerPixel)), qRound(m_top / double(TwipsPerPixel))));
}

void Form2::Load()
{
    m_timer1.setInterval(1);
    m_timer2.setInterval(1);
    m_timer2.stop();
    const ScreenTwips screen = Screen();
    SetTop(screen.height);
    SetLeft(screen.width - PopupWidth);
}

void Form2::HideNotice()
{
    m_timer1.setInterval(1);
    const ScreenTwips screen = Screen();
    SetTop(screen.height - PopupHeight);
    SetLeft(screen.width - PopupWidth);
    m_timer2.start();
}

void Form2::Timer1Tick()
{
    if (Screen().height - PopupHeight < m_top)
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
