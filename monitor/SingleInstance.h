// One plugwatch at a time per user: a lock file in the user's runtime folder.
#pragma once

#include <QLockFile>
#include <QString>

#include <memory>

namespace monitor {

class SingleInstance
{
public:
    // The lock file in `runtimeDir`; empty for the user's runtime folder.
    explicit SingleInstance(const QString &runtimeDir = QString());

    // Takes the lock if nobody holds it; true when another running instance
    // holds it. The lock is kept until this object goes.
    bool AnotherInstanceRunning();

private:
    std::unique_ptr<QLockFile> m_lock;
    bool m_held = false;
};

} // namespace monitor
