#pragma once

#include "PushLineReader.h"

#include <QByteArray>
#include <QJsonObject>
#include <QLocalSocket>
#include <QNetworkAccessManager>
#include <QObject>
#include <QPointer>
#include <QString>

class QNetworkReply;

// The companion's one job: show the client its key, take the start request,
// hold the account's push stream with the account's token and forward every
// push as one message. It reads the stream in bounded memory: a push too long
// for the link is skipped, and the pushes after it still pass.
// It ends with 0 when the client says "grpc_loginout" or goes away, and with
// 1 when the stream cannot be opened or ends, so that the client restarts it.
class PushCompanion : public QObject {
    Q_OBJECT
public:
    // recordPath: when not empty, every line from the client is appended there (for tests).
    PushCompanion(QString serverName, QByteArray key, QString recordPath);

    void run();

private:
    void readLink();
    void handle(const QByteArray& line);
    void record(const QByteArray& line, QJsonObject request) const;
    void openStream(const QString& userName, const QString& token);
    void readStream();
    void streamEnded();
    void forward(const QByteArray& pushLine);
    void send(const QString& type, const QString& content);

    QString m_serverName;
    QByteArray m_key;
    QString m_recordPath;
    QLocalSocket m_link;
    QNetworkAccessManager m_network;
    QPointer<QNetworkReply> m_stream;
    PushLineReader m_lines;
    QByteArray m_chunk;
    bool m_streamOpen = false;
};
