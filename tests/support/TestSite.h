#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QPair>
#include <QString>
#include <QTcpServer>

namespace vntest {

// A small HTTPS site of the test's own on 127.0.0.1 (a free port) with a
// certificate the client trusts (the demo cloud fixture's): it answers each
// path with what the test set, refuses to answer paths the test names (the
// connection is closed), answers 404 elsewhere, and records every request as
// it came (request line and headers). Serves while events are processed.
class TestSite : public QTcpServer {
    Q_OBJECT
public:
    struct Reply {
        Reply(int status = 200, const QByteArray& body = QByteArray(),
            const QByteArray& contentType = "text/html;charset=utf-8",
            const QList<QPair<QByteArray, QByteArray>>& headers = {})
            : status(status)
            , body(body)
            , contentType(contentType)
            , headers(headers)
        {
        }
        int status;
        QByteArray body;
        QByteArray contentType;
        QList<QPair<QByteArray, QByteArray>> headers;
    };
    struct Request {
        // The path without the query.
        QByteArray path;
        // The request line and the headers as received.
        QByteArray head;
    };

    TestSite(const QString& certificatePath, const QString& keyPath);
    bool start();
    // "https://127.0.0.1:<port>"
    QString origin() const;

    void setReply(const QByteArray& path, const Reply& reply);
    void setClosing(const QByteArray& path);
    QList<Request> requests() const { return m_requests; }
    // Whether a request for the path came.
    bool received(const QByteArray& path) const;

protected:
    void incomingConnection(qintptr socketDescriptor) override;

private:
    void answer(QIODevice* socket, const QByteArray& head);

    QString m_certificatePath;
    QString m_keyPath;
    QHash<QByteArray, Reply> m_replies;
    QList<QByteArray> m_closing;
    QList<Request> m_requests;
};

} // namespace vntest
