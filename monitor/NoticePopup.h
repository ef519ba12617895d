// The notice operations of the main window: the popup (created on first use
// and kept to the end of the run) and its countdown on the main window's
// Timer4.
#pragma once

#include "monitor/Form2.h"
#include "monitor/MonitorView.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>

namespace monitor {

class NoticePopup final : public QObject, public Notices
{
public:
    // `timer4` is the main window's countdown timer; its ticks run Timer4Tick.
    explicit NoticePopup(QTimer &timer4, ScreenSizeSource screen = {}, SlideClock clock = {});
    // Without a countdown timer until SetCountdownTimer gives it one (the
    // main window creates its timers after the notices they drive).
    explicit NoticePopup(ScreenSizeSource screen = {}, SlideClock clock = {});
    void SetCountdownTimer(QTimer &timer4);
    ~NoticePopup() override;

    // Slide-in on, popup visible, message set.
    void ShowNotice(const QString &text) override;
    // Message set; visibility and place unchanged.
    void SetNoticeText(const QString &text) override;
    // Countdown on; a running countdown goes on with its count.
    void StartCountdown() override;
    // Popup at the shown place, sliding out.
    void HideNotice();

    // One countdown tick: the line counts 4, 3, 2, 1, 0, and the fifth tick
    // sends the popup away and stops the countdown.
    void Timer4Tick();

    // The popup, created on first use.
    Form2 &Popup();
    bool PopupCreated() const { return m_form2 != nullptr; }
    int CountdownTicks() const { return m_countdownTicks; }

    // Run by "不再提示": ends the program.
    std::function<void()> onEndProgram;

private:
    QTimer *m_timer4 = nullptr;
    ScreenSizeSource m_screen;
    SlideClock m_clock;
    std::unique_ptr<Form2> m_form2;
    int m_countdownTicks = 0;
};

// The text of the countdown line after `ticks` ticks.
QString CountdownText(int ticks);

} // namespace monitor
