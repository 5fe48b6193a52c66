#pragma once

#include "PushLineReader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QNetworkReply;

// The companion's one job: show the client its key, take the start request,
// hold the account's push stream with the account's token and forward every
// push as one message. It reads the stream in bounded memory: a push too long
// for the link is skipped, and the pushes after it still pass.
// The cloud writes a heartbeat into a quiet stream every few seconds; a stream
// that brings nothing for kIdleTimeoutMs is taken for dead (a connection a
// router forgot stays open without a word): the companion says
// "grpc_reconnecting" and opens it again from the push it expected next, so
// that the cloud sends again what the dead one took.
// It ends with 0 when the client says "grpc_loginout" or goes away, and with
// 1 when the stream cannot be opened or ends, so that the client restarts it;
// a stream the cloud refuses is first told as "grpc_loginfailure".
class PushCompanion : public QObject {
    Q_OBJECT
public:
    static constexpr int kIdleTimeoutMs = 20 * 1000;

    // recordPath: when not empty, every line from the client is appended there (for tests).
    PushCompanion(QString serverName, QByteArray key, QString recordPath);

    void run();

private:
    void readLink();
    void handle(const QByteArray& line);
    void record(const QByteArray& line, QJsonObject request) const;
    void openStream();
    void readStream();
    void streamEnded();
    void reconnect();
    void forward(const QByteArray& pushLine);
    void send(const QString& type, const QString& content);

    QString m_serverName;
    QByteArray m_key;
    QString m_recordPath;
    QLocalSocket m_link;
    QNetworkAccessManager m_network;
    QString m_userName;
    QString m_token;
    QPointer<QNetworkReply> m_stream;
    QTimer m_idle;
    PushLineReader m_lines;
    QByteArray m_chunk;
    bool m_streamOpen = false;
    // The sequence number of the push the stream brings next, or -1 before the cloud named one.
    qint64 m_next = -1;
};
