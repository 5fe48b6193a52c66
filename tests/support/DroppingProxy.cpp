/*
 * Runs a TLS relay in front of a started demo cloud on its own thread, presenting the cloud's own
 * certificate and key so clients that trust the cloud accept it. Each client connection buffers
 * bytes until complete() sees a whole request; GET /kept is answered locally, anything else is
 * sent once over a new upstream connection, and when the cloud's first answer bytes arrive both
 * connections are aborted and m_dropped goes up. The constructor blocks until the relay listens,
 * so port() is valid on return.
 */
#include "DroppingProxy.h"

#include "DemoCloudFixture.h"

#include <QFile>
#include <QHostAddress>
#include <QPointer>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>

#include <memory>

namespace vntest {

namespace {

// The whole request: its headers and as many body bytes as they announce.
bool complete(const QByteArray& request)
{
    // Without the blank line ending the headers the request is not complete yet.
    const int end = request.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    qint64 length = 0;
    // Header names compare case-insensitively; with several Content-Length lines the last one
    // counts.
    for (const QByteArray& line : request.left(end).split('\n')) {
        const int colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == "content-length")
            length = line.mid(colon + 1).trimmed().toLongLong();
    }
    // Example: headers ending at index 100 with Content-Length 5 make the request complete at 109
    // bytes (100 + 4 + 5).
    return request.size() - (end + 4) >= length;
}

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class Relay : public QTcpServer {
public:
    Relay(const DemoCloudFixture& cloud, std::atomic<int>* dropped)
        : m_upstreamPort(quint16(cloud.port()))
        , m_certificate(readFile(cloud.caCertificatePath()))
        , m_key(readFile(cloud.keyPath()), QSsl::Ec)
        , m_dropped(dropped)
    {
    }

protected:
    void incomingConnection(qintptr handle) override
    {
        // The socket is a child of the relay, so it lives on the relay's thread and is deleted
        // with it at the latest.
        auto* client = new QSslSocket(this);
        client->setSocketDescriptor(handle);
        client->setLocalCertificate(m_certificate);
        client->setPrivateKey(m_key);
        client->setPeerVerifyMode(QSslSocket::VerifyNone);
        auto request = std::make_shared<QByteArray>();
        connect(client, &QSslSocket::readyRead, this, [this, client, request] {
            *request += client->readAll();
            // After a request has been passed on, further bytes on that connection are ignored.
            if (!complete(*request) || client->property("passed").toBool())
                return;
            if (request->startsWith("GET /kept ")) {
                // Clearing the buffer lets the next request on the same kept connection be parsed
                // from its start.
                request->clear();
                client->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}");
                return;
            }
            client->setProperty("passed", true);
            passOn(client, *request);
        });
        connect(client, &QSslSocket::disconnected, client, &QObject::deleteLater);
        client->startServerEncryption();
    }

private:
    void passOn(QSslSocket* client, const QByteArray& request)
    {
        auto* upstream = new QSslSocket(this);
        QSslConfiguration trust = upstream->sslConfiguration();
        // Upstream trusts only the cloud's certificate, the same one the relay presents to
        // clients.
        trust.setCaCertificates({ m_certificate });
        upstream->setSslConfiguration(trust);
        connect(upstream, &QSslSocket::encrypted, upstream, [upstream, request] { upstream->write(request); });
        // The cloud has done the request once it answers: the client hears nothing of it.
        connect(upstream, &QSslSocket::readyRead, upstream, [this, client = QPointer<QSslSocket>(client), upstream] {
            // Disconnecting first keeps later readyRead signals from counting the same answer
            // again.
            upstream->disconnect();
            ++*m_dropped;
            // The QPointer is null if the client already disconnected and was deleted.
            if (client)
                client->abort();
            upstream->abort();
            upstream->deleteLater();
        });
        upstream->connectToHostEncrypted(QStringLiteral("127.0.0.1"), m_upstreamPort);
    }

    const quint16 m_upstreamPort;
    const QSslCertificate m_certificate;
    const QSslKey m_key;
    std::atomic<int>* const m_dropped;
};

} // namespace

DroppingProxy::DroppingProxy(const DemoCloudFixture& cloud)
{
    // The thread must run before the blocking invocation below, or that call would wait forever.
    m_thread.start();
    auto* relay = new Relay(cloud, &m_dropped);
    relay->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, relay, &QObject::deleteLater);
    // Blocks until listen has run on the relay's thread; if it fails m_port stays 0.
    QMetaObject::invokeMethod(
        relay,
        [this, relay] {
            if (relay->listen(QHostAddress::LocalHost, 0))
                m_port = relay->serverPort();
        },
        Qt::BlockingQueuedConnection);
}

DroppingProxy::~DroppingProxy()
{
    // Ending the thread emits finished, which deletes the relay and, through it, any open sockets.
    m_thread.quit();
    m_thread.wait();
}

QString DroppingProxy::root() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(port());
}

} // namespace vntest
