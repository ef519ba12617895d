/*
 * Routes SIGINT and SIGTERM through a nonblocking socket pair. The handler writes one byte to one
 * end; a QSocketNotifier on the other end wakes the event loop, and Drain empties that end and
 * emits Received. The descriptors sit in a file-level array shared by the handler and the object.
 */
#include "TerminationSignals.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace monitor {

namespace {

// The two ends of the self-pipe: the handler writes one byte to [0], the
// event loop reads from [1].
int signalPipe[2] = {-1, -1};

extern "C" void OnTerminationSignal(int)
{
    // The handler saves errno around the write and restores it afterwards, leaving errno unchanged
    // for the code it interrupted.
    const int savedErrno = errno;
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(signalPipe[0], &byte, 1);
    errno = savedErrno;
}

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // If the pair cannot be made, no handler is installed and m_notifier stays null, which the
    // destructor checks.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, signalPipe) != 0)
        return;
    m_notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::Drain);

    struct sigaction action = {};
    action.sa_handler = OnTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal are resumed rather than failing.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGINT, &action, nullptr);
    ::sigaction(SIGTERM, &action, nullptr);
}

TerminationSignals::~TerminationSignals()
{
    if (!m_notifier)
        return;
    // The default actions come back before the descriptors close, so a late signal is not sent to
    // the handler.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    delete m_notifier;
    m_notifier = nullptr;
    ::close(signalPipe[0]);
    ::close(signalPipe[1]);
    signalPipe[0] = signalPipe[1] = -1;
}

void TerminationSignals::Drain()
{
    char bytes[16];
    // Reads until the nonblocking end is empty, so several signals that arrive together produce
    // one Received.
    while (::read(signalPipe[1], bytes, sizeof bytes) > 0) {
    }
    Q_EMIT Received();
}

} // namespace monitor
