#include "SingleInstance.h"

#include <QDir>
#include <QStandardPaths>

namespace monitor {

SingleInstance::SingleInstance(const QString &runtimeDir)
{
    const QString dir = runtimeDir.isEmpty()
                            ? QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)
                            : runtimeDir;
    m_lock = std::make_unique<QLockFile>(QDir(dir).filePath(QStringLiteral("plugwatch.lock")));
    // A running instance holds the lock however long it runs; only the lock
    // of a process that is gone counts as stale.
    m_lock->setStaleLockTime(0);
}

bool SingleInstance::AnotherInstanceRunning()
{
    if (m_held)
        return false;
    m_held = m_lock->tryLock(0);
    // A lock that cannot be made at all (no runtime folder, no right to
    // write there) says nothing about other instances.
    return !m_held && m_lock->error() == QLockFile::LockFailedError;
}

} // namespace monitor
