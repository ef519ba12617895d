// The request of a later start of a program to its running instance: "show
// your window". One datagram on a local socket at a path in the user's
// private runtime folder, beside the instance lock.
#pragma once

#include "host/linux/UniqueFd.h"

#include <QString>

#include <functional>
#include <memory>

class QSocketNotifier;

namespace host::linuxfs {

// The running instance's end: hears show requests while it lives.
class ShowRequestListener
{
public:
    ShowRequestListener();
    ~ShowRequestListener();
    ShowRequestListener(const ShowRequestListener &) = delete;
    ShowRequestListener &operator=(const ShowRequestListener &) = delete;

    // Binds the socket at `path`, taking the place of a socket a gone
    // instance left there (the caller holds the instance lock), and runs
    // `onRequest` from the event loop for each request. False when the
    // socket cannot be made; anything at `path` that is not a socket is left
    // alone.
    bool Listen(const QString &path, std::function<void()> onRequest);

private:
    void ReadRequests();

    UniqueFd m_socket;
    std::unique_ptr<QSocketNotifier> m_notifier;
    std::function<void()> m_onRequest;
    QString m_path;
};

// A later start's end: sends one show request to the instance listening at
// `path`. False when nobody listens there.
bool SendShowRequest(const QString &path);

} // namespace host::linuxfs
