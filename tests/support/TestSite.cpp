/*
 * Serves canned HTTPS replies on the loopback interface for tests. start() listens on port 0 so
 * the system picks a free port, which origin() reports. Each accepted connection becomes a
 * QSslSocket that gathers bytes until the blank line ending the request head; answer() then
 * records the request and either drops the connection for a path named by setClosing, or writes
 * that path's Reply (a 404 page when none was set) and closes. Paths match without their query.
 */
#include "TestSite.h"

#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>

namespace vntest {

namespace {

// Any status not listed here gets the word Status, so a 403 reply goes out as "403 Status".
QByteArray reasonFor(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 302:
        return "Found";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

} // namespace

TestSite::TestSite(const QString& certificatePath, const QString& keyPath)
    : m_certificatePath(certificatePath)
    , m_keyPath(keyPath)
{
}

bool TestSite::start()
{
    return listen(QHostAddress::LocalHost, 0);
}

QString TestSite::origin() const
{
    return QStringLiteral("https://127.0.0.1:%1").arg(serverPort());
}

void TestSite::setReply(const QByteArray& path, const Reply& reply)
{
    // Closing is checked first in answer(), so setting a reply must cancel an earlier setClosing
    // for the same path; removeAll also clears repeated entries.
    m_closing.removeAll(path);
    m_replies.insert(path, reply);
}

void TestSite::setClosing(const QByteArray& path)
{
    m_closing.append(path);
}

bool TestSite::received(const QByteArray& path) const
{
    for (const Request& request : m_requests) {
        if (request.path == path)
            return true;
    }
    return false;
}

void TestSite::incomingConnection(qintptr socketDescriptor)
{
    auto* socket = new QSslSocket(this);
    // When the descriptor cannot be adopted the connection is dropped unanswered and nothing is
    // recorded.
    if (!socket->setSocketDescriptor(socketDescriptor)) {
        delete socket;
        return;
    }
    socket->setLocalCertificate(m_certificatePath);
    socket->setPrivateKey(m_keyPath, QSsl::Ec);
    // The server is the socket's parent, so a socket whose peer never disconnects still goes with
    // the server.
    connect(socket, &QSslSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QSslSocket::readyRead, socket, [this, socket] {
        // One request per connection: the head is all a GET has.
        if (socket->property("answered").toBool())
            return;
        // A head can arrive over several readyRead signals, so the bytes so far are kept in a
        // dynamic property; once answered, later bytes on the connection are ignored.
        QByteArray head = socket->property("head").toByteArray() + socket->readAll();
        socket->setProperty("head", head);
        // Only the head is passed on; anything after the blank line is dropped.
        const int end = head.indexOf("\r\n\r\n");
        if (end < 0)
            return;
        socket->setProperty("answered", true);
        answer(socket, head.left(end));
    });
    socket->startServerEncryption();
}

void TestSite::answer(QIODevice* socket, const QByteArray& head)
{
    // For "GET /a/b?x=1 HTTP/1.1" the target is "/a/b?x=1" and the path "/a/b"; a request line
    // without a space gives an empty path.
    const QList<QByteArray> line = head.left(head.indexOf("\r\n")).split(' ');
    const QByteArray target = line.size() > 1 ? line.at(1) : QByteArray();
    const QByteArray path = target.left(target.indexOf('?') < 0 ? target.size() : target.indexOf('?'));
    // Recorded before the closing check, so received() is true for a refused path too.
    m_requests.append({ path, head });
    // incomingConnection is the only caller and passes a QSslSocket.
    auto* ssl = static_cast<QSslSocket*>(socket);
    if (m_closing.contains(path)) {
        ssl->disconnectFromHost();
        return;
    }
    Reply reply = m_replies.value(path, Reply { 404, "<!DOCTYPE html><title>404</title>" });
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + reasonFor(reply.status) + "\r\n";
    // Content-Length counts the body's bytes; Connection: close matches the disconnect after the
    // write.
    out += "Content-Type: " + reply.contentType + "\r\nContent-Length: " + QByteArray::number(reply.body.size())
        + "\r\nCache-Control: no-store\r\nConnection: close\r\n";
    // Extra headers follow the defaults, so a header given here can repeat one already sent.
    for (const auto& [name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "\r\n" + reply.body;
    ssl->write(out);
    // Pending bytes are written before the socket closes.
    ssl->disconnectFromHost();
}

} // namespace vntest
