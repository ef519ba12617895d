/*
 * Sends notices to the freedesktop notification service on the session bus, asking once and
 * without blocking for its capabilities. Notices that arrive before the answer wait in m_waiting.
 * When the answer comes they are all sent, with bodies HTML-escaped if the service lists
 * body-markup. After an error the queue is dropped and m_asked is reset, so the next notice asks
 * again. Once m_bodyMarkup holds a value, each notice is sent at once.
 */
#include "host/linux/DesktopNotifier.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

#include <utility>

namespace host::linuxfs {

namespace {

const QString Service = QStringLiteral("org.freedesktop.Notifications");
const QString Path = QStringLiteral("/org/freedesktop/Notifications");
const QString Interface = QStringLiteral("org.freedesktop.Notifications");
constexpr uchar UrgencyNormal = 1;
constexpr uchar UrgencyCritical = 2;

QDBusMessage Call(const QString &method)
{
    return QDBusMessage::createMethodCall(Service, Path, Interface, method);
}

} // namespace

DesktopNotifier::DesktopNotifier() = default;
DesktopNotifier::~DesktopNotifier() = default;

void DesktopNotifier::Notify(const DesktopNotice &notice)
{
    // m_bodyMarkup is set only by a successful reply, so Send may dereference it.
    if (m_bodyMarkup) {
        Send(notice);
        return;
    }
    m_waiting.append(notice);
    if (m_asked)
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // The queued notices, this one included, are dropped. m_asked stays false, so each later
        // notice tries the bus again.
        m_waiting.clear();
        return;
    }
    m_asked = true;
    // The watcher is a child of this notifier and deletes itself once the reply arrives.
    auto *watcher =
        new QDBusPendingCallWatcher(bus.asyncCall(Call(QStringLiteral("GetCapabilities"))), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this](QDBusPendingCallWatcher *call) {
                call->deleteLater();
                const QDBusPendingReply<QStringList> reply = *call;
                // Taking the queue before looking at the error empties it whichever way the reply
                // went.
                const QList<DesktopNotice> waiting = std::exchange(m_waiting, {});
                if (reply.isError()) {
                    // No service: ask again at the next notice, one may have
                    // started since.
                    m_asked = false;
                    return;
                }
                m_bodyMarkup = reply.value().contains(QStringLiteral("body-markup"));
                for (const DesktopNotice &notice : waiting)
                    Send(notice);
            });
}

void DesktopNotifier::Send(const DesktopNotice &notice)
{
    QDBusMessage call = Call(QStringLiteral("Notify"));
    const QVariantMap hints{
        {QStringLiteral("urgency"),
         QVariant::fromValue(notice.critical ? UrgencyCritical : UrgencyNormal)},
        {QStringLiteral("desktop-entry"), notice.desktopEntry},
    };
    // Arguments follow Notify's order: replaces-id 0 asks for a new notice, the desktop entry
    // doubles as the icon, no actions are given, and an expiry of -1 leaves the timeout to the
    // server.
    call << notice.appName << 0u << notice.desktopEntry << notice.summary
         << (*m_bodyMarkup ? notice.body.toHtmlEscaped() : notice.body) << QStringList() << hints
         << -1;
    // The reply (the notice's number) is of no use: nothing waits for it.
    call.setAutoStartService(true);
    QDBusConnection::sessionBus().send(call);
}

} // namespace host::linuxfs
