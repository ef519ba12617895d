/*
 * Drives the notice popup for the monitor: the Form2 window is built on the first notice and then
 * reused, and a five-tick countdown on the main window's Timer4 slides it away. ShowNotice and
 * SetNoticeText set the message, StartCountdown starts the timer, and each Timer4Tick updates the
 * countdown line until the fifth tick hides the popup and resets the count.
 */
#include "monitor/NoticePopup.h"

#include "host/Fonts.h"
#include "xpcontrols/XPButton/XPButton.h"
#include <QCoreApplication>

namespace monitor {

namespace {
constexpr int CountdownLength = 5;
}

QString CountdownText(int ticks)
{
    // %n is the number of seconds left.
    return QCoreApplication::translate("NoticePopup", "此窗口会在%n秒后自动关闭……", nullptr,
                                       CountdownLength - ticks);
}

NoticePopup::NoticePopup(QTimer &timer4, ScreenSizeSource screen, SlideClock clock)
    : NoticePopup(std::move(screen), std::move(clock))
{
    SetCountdownTimer(timer4);
}

NoticePopup::NoticePopup(ScreenSizeSource screen, SlideClock clock)
    : m_screen(std::move(screen)), m_clock(std::move(clock))
{
}

void NoticePopup::SetCountdownTimer(QTimer &timer4)
{
    // Removing the old timer's connection keeps a timer that is given twice, or a replaced one,
    // from running Timer4Tick twice per second.
    if (m_timer4)
        disconnect(m_timer4, nullptr, this, nullptr);
    m_timer4 = &timer4;
    connect(m_timer4, &QTimer::timeout, this, &NoticePopup::Timer4Tick);
}

NoticePopup::~NoticePopup() = default;

Form2 &NoticePopup::Popup()
{
    if (!m_form2) {
        // The popup's panel is the program's only text in Tahoma.
        host::AddTahomaFonts();
        m_form2 = std::make_unique<Form2>(m_screen, m_clock);
        connect(m_form2->XPButton1, &xpcontrols::XPButton::Click, this, [this] {
            if (onEndProgram)
                onEndProgram();
        });
    }
    return *m_form2;
}

void NoticePopup::ShowNotice(const QString &text)
{
    Form2 &popup = Popup();
    popup.StartSlideIn();
    popup.show();
    popup.Label3->setText(text);
}

void NoticePopup::SetNoticeText(const QString &text)
{
    Popup().Label3->setText(text);
}

void NoticePopup::StartCountdown()
{
    if (m_timer4 && !m_timer4->isActive())
        m_timer4->start();
}

void NoticePopup::HideNotice()
{
    Popup().HideNotice();
}

void NoticePopup::Timer4Tick()
{
    ++m_countdownTicks;
    Popup().Label4->setText(CountdownText(m_countdownTicks));
    if (m_countdownTicks == CountdownLength) {
        HideNotice();
        if (m_timer4)
            m_timer4->stop();
        // Back to 0 so that the next StartCountdown shows 4 again; a StartCountdown during a
        // running count leaves the count where it is.
        m_countdownTicks = 0;
    }
}

} // namespace monitor
