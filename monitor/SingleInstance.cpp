#include "SingleInstance.h"

#include "host/linux/ShowRequest.h"

#include <QDir>
#include <QStandardPaths>

namespace monitor {

SingleInstance::SingleInstance(const QString &runtimeDir)
{
    const QDir dir(runtimeDir.isEmpty()
                       ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                       : runtimeDir);
    m_socketPath = dir.filePath(QStringLiteral("plugwatch.socket"));
    m_lock = std::make_unique<QLockFile>(dir.filePath(QStringLiteral("plugwatch.lock")));
    // A running instance holds the lock however long it runs; only the lock
    // of a process that is gone counts as stale.
    m_lock->setStaleLockTime(0);
}

SingleInstance::~SingleInstance() = default;

bool SingleInstance::AnotherInstanceRunning()
{
    if (m_held)
        return false;
    m_held = m_lock->tryLock(0);
    // A lock that cannot be made at all (no runtime folder, no right to
    // write there) says nothing about other instances.
    return !m_held && m_lock->error() == QLockFile::LockFailedError;
}

void SingleInstance::ServeShowRequests(std::function<void()> show)
{
    if (!m_held || m_listener)
        return;
    m_listener = std::make_unique<host::linuxfs::ShowRequestListener>();
    if (!m_listener->Listen(m_socketPath, std::move(show)))
        m_listener.reset();
}

bool SingleInstance::AskRunningInstanceToShow()
{
    return host::linuxfs::SendShowRequest(m_socketPath);
}

} // namespace monitor
