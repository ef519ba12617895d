/*
 * Shows each notice in one lazily made frameless label at the bottom-right of the primary screen's
 * free area. A single-shot five-second timer, started only by StartCountdown, hides it.
 */
#include "PlainNotices.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace monitor {

namespace {
constexpr int CountdownMs = 5000;
}

PlainNotices::PlainNotices()
{
    m_countdown.setSingleShot(true);
    m_countdown.setInterval(CountdownMs);
    // StartCountdown does not make the label, so the timer can fire before one exists.
    QObject::connect(&m_countdown, &QTimer::timeout, [this] {
        if (m_popup)
            m_popup->hide();
    });
}

PlainNotices::~PlainNotices() = default;

QLabel &PlainNotices::Popup()
{
    if (!m_popup) {
        m_popup = std::make_unique<QLabel>();
        m_popup->setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
        m_popup->setFont(QFont(QStringLiteral("微软雅黑"), 9, QFont::Bold));
        m_popup->setMargin(12);
        m_popup->setStyleSheet(
            QStringLiteral("background: white; border: 1px solid rgb(255, 0, 0);"));
    }
    return *m_popup;
}

void PlainNotices::ShowNotice(const QString &text)
{
    QLabel &popup = Popup();
    popup.setText(text);
    popup.adjustSize();
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Lines up the label's bottom-right corner with the free area's, using the size adjustSize
        // just gave it for the new text.
        popup.move(area.right() - popup.width(), area.bottom() - popup.height());
    }
    popup.show();
}

void PlainNotices::SetNoticeText(const QString &text)
{
    Popup().setText(text);
}

void PlainNotices::StartCountdown()
{
    // A running countdown is not restarted, so repeated calls still hide the label five seconds
    // after the first call.
    if (!m_countdown.isActive())
        m_countdown.start();
}

} // namespace monitor
