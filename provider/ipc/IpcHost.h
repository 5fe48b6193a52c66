#pragma once

#include "IpcLibrary.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <mutex>

class QLocalServer;
class QLocalSocket;
class QProcess;

namespace IPC {

// The library's state: the local server, the one companion process and its
// connection. Lives on its own thread, where all socket and process work
// runs; the public calls may come from any thread.
class IpcHost : public QObject {
    Q_OBJECT
public:
    static IpcHost& instance();

    void listen(const QString& programName);
    void start(const QString& program, const QByteArray& request);
    void send(const QByteArray& line);
    void setMsgCallback(MsgCallback callback, void* user);
    void setTimeoutCallback(TimeoutCallback callback, void* user);

    QString serverName() const;
    qint64 companionPid() const;

private:
    IpcHost();

    void accept();
    void readFrom(QLocalSocket* socket);
    // The first line of a connection must carry the key of the companion last started.
    bool admit(QLocalSocket* socket, const QByteArray& line);
    void endCompanion();
    void processEnded(QProcess* process);
    void deliver(const QByteArray& line);

    QLocalServer* m_server = nullptr;
    QPointer<QProcess> m_process;
    QPointer<QLocalSocket> m_companion;
    QByteArray m_key;
    QByteArray m_request;

    std::mutex m_callbackMutex;
    MsgCallback m_msgCallback = nullptr;
    void* m_msgUser = nullptr;
    TimeoutCallback m_timeoutCallback = nullptr;
    void* m_timeoutUser = nullptr;

    mutable std::mutex m_stateMutex;
    QString m_serverName;
    qint64 m_pid = 0;
};

} // namespace IPC
