// Desktop notifications through the freedesktop notification service on the
// session bus. Nothing waits for the service, and without one (no session
// bus, nobody serving notifications) nothing is shown and nothing fails.
#pragma once

#include <QObject>
#include <QString>

#include <optional>

namespace host::linuxfs {

struct DesktopNotice
{
    QString appName;
    // The program's menu entry without ".desktop", also its icon's name.
    QString desktopEntry;
    QString summary;
    // Plain text; escaped for services that read markup.
    QString body;
    bool critical = false;
};

class DesktopNotifier : public QObject
{
public:
    // Asks nothing of the bus until the first notice.
    DesktopNotifier();
    ~DesktopNotifier() override;

    // Sends the notice; the first one waits (without blocking) for the
    // service's capabilities, so that its body is escaped only where the
    // service reads markup.
    void Notify(const DesktopNotice &notice);

private:
    void Send(const DesktopNotice &notice);

    // Whether the service reads markup in bodies; unknown until it answers.
    std::optional<bool> m_bodyMarkup;
    bool m_asked = false;
    QList<DesktopNotice> m_waiting;
};

} // namespace host::linuxfs
