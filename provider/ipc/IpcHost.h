#pragma once

#include "IpcLibrary.h"
#include "IpcSocketPlace.h"

#include <QByteArray>
#include <QList>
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

    // Listens under a fresh unguessable name in a private folder; a name that
    // cannot be taken is replaced by another. Without a place it does not listen.
    void listen(const QString& programName);
    // Ends the companion, stops listening and removes the socket file.
    void close();
    // Peers that have not shown the key yet: how many may wait, and for how long.
    void setGuestLimits(int count, int waitMs);
    // Without a local server (no place for one) the companion's end is reported at once.
    // Once the process ends (its end hooks ran) nothing is started: the companion ends with the process.
    void start(const QString& program, const QByteArray& request);
    void send(const QByteArray& line);
    void setMsgCallback(MsgCallback callback, void* user);
    void setTimeoutCallback(TimeoutCallback callback, void* user);

    QString serverName() const;
    qint64 companionPid() const;

private:
    IpcHost();

    void listenHere();
    bool listenAt(const IpcSocketPlace& place);
    // Closes the server; its socket file and the folder made for it go.
    void stopListening();
    void accept();
    void dropGuest(QLocalSocket* socket);
    void readFrom(QLocalSocket* socket);
    // The first line of a connection must carry the key of the companion last started.
    bool admit(QLocalSocket* socket, const QByteArray& line);
    void endCompanion();
    void processEnded(QProcess* process);
    void reportEnded();
    void deliver(const QByteArray& line);

    QLocalServer* m_server = nullptr;
    IpcSocketPlace m_place;
    QString m_programName;
    QList<QLocalSocket*> m_guests;
    int m_maxGuests;
    int m_guestWaitMs;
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
