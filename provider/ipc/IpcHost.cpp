#include "IpcHost.h"

#include "IpcEnvelope.h"
#include "IpcSocketCleanup.h"

#include "provider/logbase/LogBase.h"
#include "provider/logbase/LogThrottle.h"
#include "provider/logbase/ProcessEnd.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QRandomGenerator>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <utility>

namespace IPC {

namespace {

constexpr char kTag[] = "Ipc";
// The greeting is one short line; a peer that has not shown the key gets no more room.
constexpr qint64 kMaxGuestLineBytes = 1024;
// The companion connects once at a time; a few more allow for a restart that overlaps.
constexpr int kDefaultMaxGuests = 4;
// Room for a slow start of the companion, not for a peer that only holds the line.
constexpr int kDefaultGuestWaitMs = 5000;
constexpr int kNameAttempts = 8;
constexpr int kKeyBytes = 24;
// How long a companion whose link closed may take to end by itself.
constexpr int kLinkGraceMs = 2000;

// Set once the process ends: a restart asked for during the close starts nothing.
std::atomic<bool> g_processEnding { false };

void refuseStarts()
{
    g_processEnding = true;
}

QByteArray makeKey()
{
    QByteArray key(kKeyBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(key.data()), kKeyBytes / 4);
    return key.toHex();
}

// Every line a local peer can cause by connecting or sending passes here.
LogThrottle& peerLog()
{
    static LogThrottle throttle(20, 1000);
    return throttle;
}

template <typename Work> void runOn(QObject* context, Work work)
{
    QMetaObject::invokeMethod(context, std::move(work), Qt::QueuedConnection);
}

} // namespace

IpcHost& IpcHost::instance()
{
    // Never destroyed: its thread serves the link until the process ends.
    static IpcHost* host = [] {
        auto* created = new IpcHost();
        auto* thread = new QThread();
        thread->setObjectName(QStringLiteral("IpcHost"));
        created->moveToThread(thread);
        thread->start();
        return created;
    }();
    return *host;
}

IpcHost::IpcHost()
    : m_maxGuests(kDefaultMaxGuests)
    , m_guestWaitMs(kDefaultGuestWaitMs)
{
    Base::AtProcessEnd(&refuseStarts);
}

void IpcHost::listen(const QString& programName)
{
    QMetaObject::invokeMethod(
        this,
        [this, programName] {
            if (m_server && m_server->isListening() && programName == m_programName)
                return;
            m_programName = programName;
            listenHere();
        },
        Qt::BlockingQueuedConnection);
}

void IpcHost::listenHere()
{
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        const IpcSocketPlace place = IpcSocketPlace::fresh(m_programName);
        // No place at all was told where it was looked for.
        if (place.isNull() || listenAt(place))
            return;
    }
    VN_LOG_ERROR(kTag, "the local server does not listen after {} names", kNameAttempts);
}

bool IpcHost::listenAt(const IpcSocketPlace& place)
{
    // One server for the process: the sockets it handed out are its children, so a new one
    // would take the waiting peers with it.
    if (!m_server) {
        m_server = new QLocalServer(this);
        m_server->setSocketOptions(QLocalServer::UserAccessOption);
        connect(m_server, &QLocalServer::newConnection, this, &IpcHost::accept);
    }
    stopListening();
    // Never removes what is there: a taken name is left alone and another one tried.
    if (!m_server->listen(place.path())) {
        VN_LOG_WARN(kTag, "the local server cannot take a name: {}", m_server->errorString());
        place.removeOwnFolder();
        return false;
    }
    m_place = place;
    IpcSocketCleanup::remember(place.path(), place.ownFolder());
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_serverName = m_server->fullServerName();
    return true;
}

void IpcHost::stopListening()
{
    if (m_server)
        m_server->close();
    IpcSocketCleanup::forget();
    m_place.removeOwnFolder();
    m_place = IpcSocketPlace();
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_serverName.clear();
}

void IpcHost::close()
{
    QMetaObject::invokeMethod(
        this,
        [this] {
            endCompanion();
            for (QLocalSocket* guest : std::exchange(m_guests, {}))
                guest->abort();
            stopListening();
        },
        Qt::BlockingQueuedConnection);
}

void IpcHost::setGuestLimits(int count, int waitMs)
{
    QMetaObject::invokeMethod(
        this,
        [this, count, waitMs] {
            m_maxGuests = count;
            m_guestWaitMs = waitMs;
        },
        Qt::BlockingQueuedConnection);
}

QString IpcHost::serverName() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_serverName;
}

qint64 IpcHost::companionPid() const
{
    std::lock_guard<std::mutex> lock(m_stateMutex);
    return m_pid;
}

void IpcHost::setMsgCallback(MsgCallback callback, void* user)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_msgCallback = callback;
    m_msgUser = user;
}

void IpcHost::setTimeoutCallback(TimeoutCallback callback, void* user)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    m_timeoutCallback = callback;
    m_timeoutUser = user;
}

void IpcHost::start(const QString& program, const QByteArray& request)
{
    runOn(this, [this, program, request] {
        endCompanion();
        if (g_processEnding) {
            VN_LOG_INFO(kTag, "the process ends: no companion is started");
            return;
        }
        if (!m_server || !m_server->isListening())
            listenHere();
        if (!m_server || !m_server->isListening()) {
            // Told as an ended companion, so the client tries again after its pause.
            VN_LOG_ERROR(kTag, "no local server: the companion is not started");
            reportEnded();
            return;
        }
        m_key = makeKey();
        m_request = request;
        auto* process = new QProcess(this);
        process->setProgram(program);
        // The server's name is no secret; the key goes only through the pipe. The companion ends with this process.
        process->setArguments({ QStringLiteral("--server"), m_server->fullServerName(), QStringLiteral("--parent"),
            QString::number(QCoreApplication::applicationPid()) });
        process->setProcessChannelMode(QProcess::ForwardedChannels);
        connect(process, QOverload<int, QProcess::ExitStatus>::of(&QProcess::finished), this,
            [this, process] { processEnded(process); });
        connect(process, &QProcess::errorOccurred, this, [this, process](QProcess::ProcessError error) {
            if (error == QProcess::FailedToStart)
                processEnded(process);
        });
        m_process = process;
        process->start(QIODevice::ReadWrite);
        process->write(m_key + '\n');
        process->closeWriteChannel();
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_pid = process->processId();
        VN_LOG_INFO(kTag, "companion {} started, pid {}", program, m_pid);
    });
}

void IpcHost::send(const QByteArray& line)
{
    runOn(this, [this, line] {
        if (!m_companion || m_companion->state() != QLocalSocket::ConnectedState) {
            VN_LOG_WARN(kTag, "no companion connected; a message is dropped");
            return;
        }
        m_companion->write(line + '\n');
        m_companion->flush();
    });
}

void IpcHost::accept()
{
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        // The oldest waiting peer makes room, so idle strangers never keep the companion out.
        if (m_guests.size() >= m_maxGuests) {
            VN_LOG_THROTTLED(
                peerLog(), Base::LogLevel::Warn, kTag, "too many local peers without the key; the oldest is dropped");
            dropGuest(m_guests.first());
        }
        m_guests << socket;
        QTimer::singleShot(m_guestWaitMs, socket, [this, socket] {
            if (!m_guests.contains(socket))
                return;
            VN_LOG_THROTTLED(
                peerLog(), Base::LogLevel::Warn, kTag, "a local peer did not show the key in time; dropped");
            dropGuest(socket);
        });
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] { readFrom(socket); });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_guests.removeOne(socket);
            // The companion lives only as long as its link: one that does not end by itself soon after
            // (as it does on "grpc_loginout") is ended, and its end is reported.
            if (socket == m_companion && m_process) {
                QPointer<QProcess> process = m_process;
                QTimer::singleShot(kLinkGraceMs, this, [process] {
                    if (process && process->state() != QProcess::NotRunning)
                        process->kill();
                });
            }
            socket->deleteLater();
        });
    }
}

void IpcHost::dropGuest(QLocalSocket* socket)
{
    m_guests.removeOne(socket);
    socket->abort();
}

void IpcHost::readFrom(QLocalSocket* socket)
{
    while (socket->canReadLine()) {
        const QByteArray line = socket->readLine().trimmed();
        if (socket != m_companion) {
            if (!admit(socket, line))
                return;
            continue;
        }
        if (!line.isEmpty())
            deliver(line);
    }
    if (socket->bytesAvailable() > (socket == m_companion ? qint64(kMaxLineBytes) : kMaxGuestLineBytes)) {
        VN_LOG_THROTTLED(peerLog(), Base::LogLevel::Warn, kTag, "a local peer sent an endless line; dropped");
        if (socket == m_companion)
            socket->abort();
        else
            dropGuest(socket);
    }
}

bool IpcHost::admit(QLocalSocket* socket, const QByteArray& line)
{
    const QByteArray key = QJsonDocument::fromJson(line).object().value(QStringLiteral("hello")).toString().toLatin1();
    if (m_key.isEmpty() || key != m_key || m_companion) {
        VN_LOG_THROTTLED(peerLog(), Base::LogLevel::Warn, kTag,
            "a local peer that is not the companion connected; its messages are dropped");
        dropGuest(socket);
        return false;
    }
    m_guests.removeOne(socket);
    m_key.clear();
    m_companion = socket;
    socket->write(BuildEnvelope(IPC_MODULE_PUSH, QStringLiteral("start"), QString::fromLocal8Bit(m_request)) + '\n');
    socket->flush();
    return true;
}

void IpcHost::endCompanion()
{
    m_key.clear();
    if (m_companion) {
        m_companion->disconnect(this);
        m_companion->abort();
        m_companion->deleteLater();
        m_companion = nullptr;
    }
    if (m_process) {
        // Replaced on purpose: its end is no time-out.
        QProcess* process = m_process;
        m_process = nullptr;
        process->disconnect(this);
        process->kill();
        process->waitForFinished(1000);
        process->deleteLater();
    }
    std::lock_guard<std::mutex> lock(m_stateMutex);
    m_pid = 0;
}

void IpcHost::processEnded(QProcess* process)
{
    if (process != m_process)
        return;
    if (process->exitStatus() == QProcess::NormalExit)
        VN_LOG_INFO(kTag, "companion ended with exit code {}", process->exitCode());
    else
        VN_LOG_WARN(kTag, "companion ended abnormally: {}", process->errorString());
    m_process = nullptr;
    m_key.clear();
    process->deleteLater();
    if (m_companion) {
        m_companion->abort();
        m_companion = nullptr;
    }
    {
        std::lock_guard<std::mutex> lock(m_stateMutex);
        m_pid = 0;
    }
    reportEnded();
}

void IpcHost::reportEnded()
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    if (m_timeoutCallback)
        m_timeoutCallback(m_timeoutUser, 0);
}

void IpcHost::deliver(const QByteArray& line)
{
    std::lock_guard<std::mutex> lock(m_callbackMutex);
    if (m_msgCallback)
        m_msgCallback(m_msgUser, line.constData(), line.size());
}

} // namespace IPC
