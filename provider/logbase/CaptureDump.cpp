#include "CaptureDump.h"

#include "AppPaths.h"

#include <csignal>
#include <cstring>
#include <execinfo.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDateTime>
#include <QDir>

namespace Base {

namespace {

char g_dumpPath[4096];
constexpr int kCrashSignals[] = {SIGSEGV, SIGABRT, SIGFPE, SIGILL, SIGBUS};

void writeText(int fd, const char* text)
{
    const ssize_t ignored = ::write(fd, text, std::strlen(text));
    (void)ignored;
}

void onCrash(int sig)
{
    const int fd = ::open(g_dumpPath, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        writeText(fd, "vornVms crashed: ");
        writeText(fd, strsignal(sig));
        writeText(fd, "\nbacktrace:\n");
        void* frames[128];
        const int count = backtrace(frames, 128);
        backtrace_symbols_fd(frames, count, fd);
        ::close(fd);
    }
    std::signal(sig, SIG_DFL);
    std::raise(sig);
}

} // namespace

void CCaptureDump::StartGenerateMiniDump()
{
    const QString folder = GetLogPath();
    CreateFileFloder(folder);
    const QString name = QStringLiteral("crash_%1_%2.txt")
                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd_HHmmss")))
                             .arg(::getpid());
    m_path = QDir(folder).filePath(name).toStdString();
    std::strncpy(g_dumpPath, m_path.c_str(), sizeof(g_dumpPath) - 1);

    // The first backtrace() loads its unwinder; do that now, not in the handler.
    void* warmUp[1];
    backtrace(warmUp, 1);

    for (int sig : kCrashSignals)
        std::signal(sig, onCrash);
    // A file that reaches the process's size limit would end the process by this signal; ignored,
    // the write fails with EFBIG instead, and a recording ends with its file kept and its cause told.
    std::signal(SIGXFSZ, SIG_IGN);
}

} // namespace Base
