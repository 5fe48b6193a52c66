/*
 * Routes SIGTERM and SIGINT through a nonblocking socket pair. The handler writes the signal
 * number as one byte, a socket notifier wakes the event loop, and readSignals hands each byte to
 * the callback. The pair's two descriptors are file-scope, shared by the handler and the object.
 */
#include "QuitOnSignal.h"

#include "provider/logbase/LogBase.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

const int kSignals[] = { SIGTERM, SIGINT };
int g_pipe[2] = { -1, -1 };

extern "C" void onSignal(int signal)
{
    // write can change errno, which the interrupted code may be in the middle of reading.
    const int saved = errno;
    const char number = char(signal);
    // A full socket already holds a signal to act on: this one may be dropped.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &number, 1);
    errno = saved;
}

void setHandler(void (*handler)(int))
{
    struct sigaction action = {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : kSignals)
        sigaction(signal, &action, nullptr);
}

} // namespace

QuitOnSignal::QuitOnSignal(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent)
    , m_onSignal(std::move(onSignal))
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0) {
        VN_LOG_ERROR("Dud", "no socket pair for the quit signals (errno {}); they end the client at once", errno);
        return;
    }
    m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &QuitOnSignal::readSignals);
    setHandler(::onSignal);
}

QuitOnSignal::~QuitOnSignal()
{
    if (!m_notifier)
        return;
    // The default actions come back before the descriptors close, so the handler never writes to a
    // closed one.
    setHandler(SIG_DFL);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void QuitOnSignal::readSignals()
{
    char numbers[16];
    // One read takes at most 16 bytes; a failed read returns -1 and runs no callback.
    const ssize_t count = ::read(g_pipe[0], numbers, sizeof numbers);
    for (ssize_t i = 0; i < count; ++i) {
        VN_LOG_INFO("Dud", "signal {}: the client ends", int(numbers[i]));
        m_onSignal(numbers[i]);
    }
}
