/*
 * Runs a private PulseAudio server as a child process with a null sink, an optional sine source,
 * and a native socket in the object's temporary folder. start() waits until that socket file
 * appears, then sets PULSE_SERVER in this process's environment, which later sound clients and
 * child processes such as pactl inherit; stop() ends the server and removes the variable.
 */
#include "SoundServer.h"
#include "Wait.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QThread>

#include <algorithm>

namespace vntest {

namespace {

// Bounds the process start, the wait for the socket file and the pactl query.
constexpr int kStartWaitMs = 10000;

} // namespace

SoundServer::~SoundServer()
{
    stop();
}

bool SoundServer::start(QString* error)
{
    QString reason;
    if (!error)
        error = &reason;
    // A second start ends the first server; the same temporary folder is reused.
    stop();
    if (!m_folder.isValid()) {
        *error = QStringLiteral("no temporary folder for the sound server");
        return false;
    }
    const QString socket = QDir(m_folder.path()).filePath(QStringLiteral("native"));
    // Its own home and runtime folder keep it away from any server of the user's.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : { "HOME", "XDG_RUNTIME_DIR", "XDG_CONFIG_HOME", "XDG_STATE_HOME" })
        environment.insert(QString::fromLatin1(name), m_folder.path());
    environment.remove(QStringLiteral("DISPLAY"));
    // The child must not follow a PULSE_SERVER that an earlier start set in this process.
    environment.remove(QStringLiteral("PULSE_SERVER"));
    m_server.setProcessEnvironment(environment);
    // Merged channels let readAll() below report the server's log, which it writes to stderr.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // The socket sits in the private 0700 folder, so only this user reaches it.
    QStringList arguments { QStringLiteral("--no-cpu-limit"), QStringLiteral("-n"), QStringLiteral("--daemonize=no"),
        QStringLiteral("--exit-idle-time=-1"), QStringLiteral("--use-pid-file=no"), QStringLiteral("--disable-shm=yes"),
        QStringLiteral("--log-target=stderr"), QStringLiteral("-L"),
        QStringLiteral("module-native-protocol-unix auth-anonymous=1 socket=") + socket, QStringLiteral("-L"),
        QStringLiteral("module-null-sink sink_name=vornvms_test") };
    // A real source is the server's default microphone over the null sink's monitor.
    if (m_toneHertz > 0)
        arguments
            << QStringLiteral("-L")
            << QStringLiteral("module-sine-source source_name=vornvms_tone rate=8000 frequency=%1").arg(m_toneHertz);
    m_server.start(QStringLiteral("pulseaudio"), arguments);
    if (!m_server.waitForStarted(kStartWaitMs)) {
        *error = QStringLiteral("pulseaudio did not start: ") + m_server.errorString();
        return false;
    }
    QElapsedTimer clock;
    clock.start();
    // Polls every 20 ms and gives up early if the server exits.
    while (!QFileInfo(socket).exists() && m_server.state() == QProcess::Running && clock.elapsed() < kStartWaitMs)
        QThread::msleep(20);
    if (!QFileInfo(socket).exists()) {
        *error = QStringLiteral("pulseaudio opened no socket: ") + QString::fromLocal8Bit(m_server.readAll());
        stop();
        return false;
    }
    // Only now, with the socket in place, do this process and its children connect to this server.
    qputenv("PULSE_SERVER", ("unix:" + socket).toLocal8Bit());
    return true;
}

int SoundServer::microphoneReaders() const
{
    QProcess pactl;
    pactl.start(
        QStringLiteral("pactl"), { QStringLiteral("list"), QStringLiteral("short"), QStringLiteral("source-outputs") });
    if (!pactl.waitForFinished(kStartWaitMs) || pactl.exitCode() != 0)
        return -1;
    // Each non-empty output line is one source output, so for example two stream lines give 2.
    const QList<QByteArray> lines = pactl.readAllStandardOutput().split('\n');
    return int(
        std::count_if(lines.begin(), lines.end(), [](const QByteArray& line) { return !line.trimmed().isEmpty(); }));
}

void SoundServer::stop()
{
    // The variable is removed only when a server was running, and it is removed rather than set
    // back to any earlier value.
    if (m_server.state() != QProcess::NotRunning) {
        endProcess(m_server);
        qunsetenv("PULSE_SERVER");
    }
}

} // namespace vntest
