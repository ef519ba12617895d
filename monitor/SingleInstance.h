// One plugwatch at a time per user: a lock file in the user's runtime folder.
// A later start asks the running instance to show its window through a local
// socket beside the lock.
#pragma once

#include <QLockFile>
#include <QString>

#include <functional>
#include <memory>

namespace host::linuxfs {
class ShowRequestListener;
}

namespace monitor {

class SingleInstance
{
public:
    // The lock file in `runtimeDir`; empty for the user's runtime folder.
    explicit SingleInstance(const QString &runtimeDir = QString());
    ~SingleInstance();

    // Takes the lock if nobody holds it; true when another running instance
    // holds it. The lock is kept until this object goes.
    bool AnotherInstanceRunning();

    // For the instance that holds the lock: runs `show` whenever a later
    // start asks for the window.
    void ServeShowRequests(std::function<void()> show);
    // For a later start: asks the running instance to show its window.
    // False when it could not be reached (it runs without a window, say).
    bool AskRunningInstanceToShow();

private:
    QString m_socketPath;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<host::linuxfs::ShowRequestListener> m_listener;
    bool m_held = false;
};

} // namespace monitor
