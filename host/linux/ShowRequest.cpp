/*
 * Carries one fixed request over a Unix datagram socket bound at a filesystem path. Listen binds
 * the socket, limits it to its owner and hands the descriptor to a QSocketNotifier. Each time the
 * notifier fires, ReadRequests drains the socket and calls the stored callback once per matching
 * datagram. SendShowRequest sends one datagram from an unbound socket to the same path. The
 * destructor drops the notifier before the socket closes and removes the socket file the listener
 * bound.
 */
#include "host/linux/ShowRequest.h"

#include <QFile>
#include <QSocketNotifier>

#include <cstring>
#include <optional>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace host::linuxfs {

namespace {

constexpr char Request[] = "show\n";
// Excludes the terminating NUL, so exactly the text's characters go on the wire.
constexpr std::size_t RequestLength = sizeof Request - 1;

// The socket address of `path`; none when the path does not fit.
std::optional<sockaddr_un> AddressOf(const QString &path)
{
    const QByteArray bytes = QFile::encodeName(path);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room in sun_path for the NUL that ends it, which the zeroed address
    // supplies.
    if (bytes.isEmpty() || static_cast<std::size_t>(bytes.size()) >= sizeof address.sun_path)
        return std::nullopt;
    std::memcpy(address.sun_path, bytes.constData(), static_cast<std::size_t>(bytes.size()));
    return address;
}

UniqueFd DatagramSocket()
{
    return UniqueFd(::socket(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0));
}

} // namespace

ShowRequestListener::ShowRequestListener() = default;

ShowRequestListener::~ShowRequestListener()
{
    m_notifier.reset();
    if (m_socket.valid())
        ::unlink(QFile::encodeName(m_path).constData());
}

bool ShowRequestListener::Listen(const QString &path, std::function<void()> onRequest)
{
    // A listener binds only once.
    if (m_socket.valid())
        return false;
    const auto address = AddressOf(path);
    if (!address)
        return false;
    UniqueFd socket = DatagramSocket();
    if (!socket.valid())
        return false;
    struct stat left
    {
    };
    // A leftover socket file would make bind fail, so it is removed; any other kind of file makes
    // Listen fail.
    if (::lstat(address->sun_path, &left) == 0) {
        if (!S_ISSOCK(left.st_mode))
            return false;
        ::unlink(address->sun_path);
    }
    if (::bind(socket.get(), reinterpret_cast<const sockaddr *>(&*address), sizeof *address) != 0)
        return false;
    // Only the user may send (the runtime folder is the user's alone in any
    // case).
    ::chmod(address->sun_path, 0600);
    m_socket = std::move(socket);
    m_path = path;
    m_onRequest = std::move(onRequest);
    m_notifier = std::make_unique<QSocketNotifier>(m_socket.get(), QSocketNotifier::Read);
    QObject::connect(m_notifier.get(), &QSocketNotifier::activated, m_notifier.get(),
                     [this] { ReadRequests(); });
    return true;
}

void ShowRequestListener::ReadRequests()
{
    char buffer[16];
    for (;;) {
        // With MSG_TRUNC, recv returns the datagram's full length even when it is longer than the
        // buffer, so a longer datagram that starts with the request does not match.
        const ssize_t got = ::recv(m_socket.get(), buffer, sizeof buffer, MSG_TRUNC);
        // The socket is non-blocking, so an empty queue ends the loop here.
        if (got < 0)
            return;
        if (static_cast<std::size_t>(got) == RequestLength &&
            std::memcmp(buffer, Request, RequestLength) == 0 && m_onRequest)
            m_onRequest();
    }
}

bool SendShowRequest(const QString &path)
{
    const auto address = AddressOf(path);
    if (!address)
        return false;
    const UniqueFd socket = DatagramSocket();
    if (!socket.valid())
        return false;
    const ssize_t sent = ::sendto(socket.get(), Request, RequestLength, MSG_NOSIGNAL,
                                  reinterpret_cast<const sockaddr *>(&*address), sizeof *address);
    // A short send counts as failure.
    return sent == static_cast<ssize_t>(RequestLength);
}

} // namespace host::linuxfs
