/*
 * Keeps one socket path and one folder path in fixed buffers, so they can be removed without
 * allocating from an exit hook or a signal handler. remember installs the hooks the first time and
 * arms the buffers, forget disarms them, and removeNow consumes the armed flag, so at most one
 * removal runs per remember.
 */
#include "IpcSocketCleanup.h"

#include "provider/logbase/ProcessEnd.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstring>
#include <mutex>

#include <unistd.h>

namespace IPC {

namespace {

constexpr int kEndSignals[] = { SIGHUP, SIGINT, SIGTERM };
constexpr size_t kPathBuffer = 4096;

// Plain buffers: a signal handler may read them, and only while g_armed holds.
char g_socketPath[kPathBuffer];
char g_ownFolder[kPathBuffer];
std::atomic<bool> g_armed { false };
static_assert(std::atomic<bool>::is_always_lock_free, "read inside a signal handler");
std::mutex g_writeMutex;
struct sigaction g_before[sizeof(kEndSignals) / sizeof(kEndSignals[0])];

void copyPath(char* target, const QString& path)
{
    const QByteArray encoded = QFile::encodeName(path);
    // Longer paths are cut to 4095 bytes so that the terminator always fits.
    const size_t length = std::min(size_t(encoded.size()), kPathBuffer - 1);
    std::memcpy(target, encoded.constData(), length);
    target[length] = '\0';
}

void onEndSignal(int signal)
{
    IpcSocketCleanup::removeNow();
    // The process then ends as the signal would have ended it.
    for (size_t i = 0; i < sizeof(kEndSignals) / sizeof(kEndSignals[0]); ++i) {
        // Puts back the disposition saved at install time, which was the default one, so the
        // raised signal ends the process.
        if (kEndSignals[i] == signal)
            ::sigaction(signal, &g_before[i], nullptr);
    }
    ::raise(signal);
}

void installOnce()
{
    static const bool installed = [] {
        Base::AtProcessEnd(&IpcSocketCleanup::removeNow);
        for (size_t i = 0; i < sizeof(kEndSignals) / sizeof(kEndSignals[0]); ++i) {
            // A signal that is ignored or has a handler of someone else's does not end the process here.
            if (::sigaction(kEndSignals[i], nullptr, &g_before[i]) != 0 || g_before[i].sa_handler != SIG_DFL
                || (g_before[i].sa_flags & SA_SIGINFO) != 0)
                continue;
            struct sigaction action { };
            action.sa_handler = onEndSignal;
            sigemptyset(&action.sa_mask);
            ::sigaction(kEndSignals[i], &action, nullptr);
        }
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace

void IpcSocketCleanup::remember(const QString& socketPath, const QString& ownFolder)
{
    installOnce();
    std::lock_guard<std::mutex> lock(g_writeMutex);
    // The buffers are disarmed while they are rewritten, so a signal arriving mid-copy finds
    // nothing to remove instead of a half-written path.
    g_armed = false;
    copyPath(g_socketPath, socketPath);
    copyPath(g_ownFolder, ownFolder);
    g_armed = true;
}

void IpcSocketCleanup::forget()
{
    std::lock_guard<std::mutex> lock(g_writeMutex);
    g_armed = false;
}

void IpcSocketCleanup::removeNow()
{
    // The exchange lets only the first of an exit hook, a signal or an explicit call act; every
    // later call returns here.
    if (!g_armed.exchange(false))
        return;
    ::unlink(g_socketPath);
    // An empty folder path leaves folders alone, and only the socket file is unlinked.
    if (g_ownFolder[0] != '\0')
        ::rmdir(g_ownFolder);
}

} // namespace IPC
