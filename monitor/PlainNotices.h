// A plain stand-in for the notice popup: a small frameless label in the
// bottom-right corner of the screen that goes away five seconds after the
// countdown starts.
#pragma once

#include "monitor/MonitorView.h"

#include <QTimer>

#include <memory>

class QLabel;

namespace monitor {

class PlainNotices final : public Notices
{
public:
    PlainNotices();
    ~PlainNotices() override;

    void ShowNotice(const QString &text) override;
    void SetNoticeText(const QString &text) override;
    void StartCountdown() override;

private:
    QLabel &Popup();

    std::unique_ptr<QLabel> m_popup;
    QTimer m_countdown;
};

} // namespace monitor
