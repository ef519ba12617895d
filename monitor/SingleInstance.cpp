#include "SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace monitor {

namespace {
const QByteArray ShowRequest = "show\n";
constexpr int SocketTimeoutMs = 1000;
} // namespace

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
    if (!m_held || m_server)
        return;
    m_show = std::move(show);
    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // We hold the lock, so a socket left there belongs to an instance that is gone.
    QLocalServer::removeServer(m_socketPath);
    if (!m_server->listen(m_socketPath))
        return;
    QObject::connect(m_server.get(), &QLocalServer::newConnection, m_server.get(), [this] {
        while (QLocalSocket *socket = m_server->nextPendingConnection()) {
            QObject::connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
                if (socket->canReadLine() && socket->readLine() == ShowRequest && m_show)
                    m_show();
            });
        }
    });
}

bool SingleInstance::AskRunningInstanceToShow()
{
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    if (!socket.waitForConnected(SocketTimeoutMs))
        return false;
    socket.write(ShowRequest);
    const bool sent = socket.waitForBytesWritten(SocketTimeoutMs);
    socket.disconnectFromServer();
    return sent;
}

} // namespace monitor
