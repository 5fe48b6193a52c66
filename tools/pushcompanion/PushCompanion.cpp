/*
 * Runs the push companion. It links to the client's local server, sends its key as a hello line,
 * and waits for a "start" envelope carrying a user name and token. openStream then opens one HTTP
 * stream to the gateway. readStream waits for status 200, reports login success once per stream,
 * and feeds raw bytes to m_lines, which calls forward for each whole line. forward drops hello and
 * heartbeat lines, keeps m_next one past the last seq, and hands the rest to send. The single-shot
 * idle timer, restarted on every open and read, drives reconnect, which reopens from m_next.
 */
#include "PushCompanion.h"

#include "provider/ipc/IpcEnvelope.h"
#include "provider/logbase/LogThrottle.h"
#include "provider/sharedata/HostUrl.h"
#include "provider/tls/TlsTrust.h"

#include <QCoreApplication>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

namespace {

// Module number written on every envelope sent or recorded. It is also the default for incoming
// lines before ParseEnvelope reads them.
constexpr int kModule = 0;
// What the stream may hold unread: the cloud waits while the companion is behind.
constexpr qint64 kStreamBufferBytes = 256 * 1024;
// Size of the reused read buffer m_chunk. For example, 200 KB already buffered is fed to the
// reader as 64 + 64 + 64 + 8 KB.
constexpr int kReadChunkBytes = 64 * 1024;

// Pushes come from outside: the lines they can cause pass a throttle.
LogThrottle& skipLog()
{
    // One throttle for the whole process, made on first use, so skipped stream lines and skipped
    // outgoing messages count against the same budget.
    static LogThrottle throttle(20, 1000);
    return throttle;
}

void warnSkipped(const char* what, qint64 bytes)
{
    int heldBack = 0;
    if (skipLog().allow(&heldBack)) {
        qWarning("push companion: %s of %lld bytes is over the link's limit of %d bytes; skipped (%d such lines "
                 "held back before)",
            what, static_cast<long long>(bytes), IPC::kMaxLineBytes, heldBack);
    }
}

// An object is sent as compact JSON text. Any other value goes through QJsonValue::toString, so a
// number or null becomes an empty string.
QString contentText(const QJsonValue& content)
{
    if (content.isObject())
        return QString::fromUtf8(QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact));
    return content.toString();
}

} // namespace

// The reader is given the link's line limit, so a stream line that could never fit the link is
// dropped before it is parsed.
PushCompanion::PushCompanion(QString serverName, QByteArray key, QString recordPath)
    : m_serverName(std::move(serverName))
    , m_key(std::move(key))
    , m_recordPath(std::move(recordPath))
    , m_lines(
          IPC::kMaxLineBytes, [this](const QByteArray& line) { forward(line); },
          [](qint64 bytes) { warnSkipped("a push line", bytes); })
    , m_chunk(kReadChunkBytes, Qt::Uninitialized)
{
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleTimeoutMs);
    connect(&m_idle, &QTimer::timeout, this, &PushCompanion::reconnect);
}

void PushCompanion::run()
{
    // Signals are wired before connectToServer, so even an immediate failure reaches a handler
    // that ends the event loop.
    connect(&m_link, &QLocalSocket::readyRead, this, &PushCompanion::readLink);
    connect(&m_link, &QLocalSocket::disconnected, this, [] { QCoreApplication::exit(0); });
    connect(&m_link, &QLocalSocket::errorOccurred, this, [this] {
        qWarning("push companion: the link to the client failed: %s", qPrintable(m_link.errorString()));
        QCoreApplication::exit(0);
    });
    connect(&m_link, &QLocalSocket::connected, this, [this] {
        const QJsonObject hello { { QStringLiteral("hello"), QString::fromLatin1(m_key) } };
        m_link.write(QJsonDocument(hello).toJson(QJsonDocument::Compact) + '\n');
    });
    m_link.connectToServer(m_serverName);
}

void PushCompanion::readLink()
{
    // Only whole lines are taken; a partial line waits in the socket until its newline arrives.
    // trimmed drops the newline.
    while (m_link.canReadLine())
        handle(m_link.readLine().trimmed());
}

void PushCompanion::handle(const QByteArray& line)
{
    int module = kModule;
    QString type;
    QString content;
    // Every line is recorded, even an unparsable one, before it is acted on. Only a start request
    // is decoded, so that record can mask its token.
    const bool parsed = IPC::ParseEnvelope(line, &module, &type, &content);
    QJsonObject request;
    if (parsed && type == QLatin1String("start"))
        request = QJsonDocument::fromJson(content.toLocal8Bit()).object();
    record(line, request);
    if (!parsed)
        return;
    if (type == QLatin1String("start")) {
        // While a stream is held, a repeated start is recorded but changes nothing.
        if (m_stream)
            return;
        m_userName = request.value(QStringLiteral("userName")).toString();
        m_token = request.value(QStringLiteral("token")).toString();
        openStream();
    } else if (type == QLatin1String("grpc_loginout")) {
        m_link.disconnectFromServer();
        QCoreApplication::exit(0);
    }
}

// The start request carries the login token: the record keeps only its first characters.
void PushCompanion::record(const QByteArray& line, QJsonObject request) const
{
    if (m_recordPath.isEmpty())
        return;
    QFile file(m_recordPath);
    if (!file.open(QIODevice::Append))
        return;
    // Lines without a token, which includes every non-start line, are written as received. request
    // is a copy, so masking it touches nothing else.
    if (!request.contains(QStringLiteral("token"))) {
        file.write(line + '\n');
        return;
    }
    // A token "abcdefgh" is recorded as "abcd***"; a token shorter than four characters is kept
    // whole. The envelope is rebuilt with kModule and "start".
    request.insert(
        QStringLiteral("token"), request.value(QStringLiteral("token")).toString().left(4) + QStringLiteral("***"));
    const QString masked = QString::fromUtf8(QJsonDocument(request).toJson(QJsonDocument::Compact));
    file.write(IPC::BuildEnvelope(kModule, QStringLiteral("start"), masked) + '\n');
}

void PushCompanion::openStream()
{
    // A missing name or token is reported as a login failure at once, no stream opens, and the
    // process keeps running.
    if (m_userName.isEmpty() || m_token.isEmpty()) {
        send(QStringLiteral("grpc_loginfailure"), QString());
        return;
    }
    QUrl url(vn::GetHostUrl(vn::HOST_GATEWAY) + QStringLiteral("push/v1/stream"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("userName"), m_userName);
    // On the first open m_next is -1, so no "from" is sent. After a reconnect the cloud is asked
    // to start at the push after the last one forwarded.
    if (m_next >= 0)
        query.addQueryItem(QStringLiteral("from"), QString::number(m_next));
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setRawHeader("AuthorizationToken", m_token.toUtf8());
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    // Each new stream starts unconfirmed and with an empty reader, so a half line from the dropped
    // stream is never joined to the new one.
    m_streamOpen = false;
    m_lines.reset();
    m_stream = m_network.get(request);
    // Qt stops reading the socket while this much is unread, which keeps memory near 256 KB plus
    // m_chunk.
    m_stream->setReadBufferSize(kStreamBufferBytes);
    connect(m_stream, &QNetworkReply::readyRead, this, &PushCompanion::readStream);
    connect(m_stream, &QNetworkReply::finished, this, &PushCompanion::streamEnded);
    m_idle.start();
}

void PushCompanion::readStream()
{
    m_idle.start();
    if (!m_streamOpen) {
        // Nothing is read until status 200 is seen, and the body of a refusal is left alone.
        if (m_stream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        m_streamOpen = true;
        send(QStringLiteral("grpc_loginsucess"), QString());
    }
    qint64 read = 0;
    while ((read = m_stream->read(m_chunk.data(), m_chunk.size())) > 0)
        m_lines.feed(m_chunk.constData(), read);
}

void PushCompanion::streamEnded()
{
    m_idle.stop();
    // The status is 0 when no HTTP reply arrived at all.
    const int status = m_stream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    qWarning("push companion: the push stream ended (HTTP %d): %s", status, qPrintable(m_stream->errorString()));
    // Only the cloud's refusal says the login is gone; a lost connection is tried again.
    if (!m_streamOpen && (status == 401 || status == 403))
        send(QStringLiteral("grpc_loginfailure"), QString());
    // Gives the link up to one second to carry the failure message out before the process ends
    // with 1.
    m_link.waitForBytesWritten(1000);
    QCoreApplication::exit(1);
}

void PushCompanion::reconnect()
{
    qWarning("push companion: nothing came over the push stream for %d s; it is opened again", kIdleTimeoutMs / 1000);
    // The old reply's signals are cut first, so the finished signal that abort emits cannot reach
    // streamEnded and end the process.
    m_stream->disconnect(this);
    m_stream->abort();
    m_stream->deleteLater();
    send(QStringLiteral("grpc_reconnecting"), QString());
    openStream();
}

void PushCompanion::forward(const QByteArray& pushLine)
{
    const QJsonObject push = QJsonDocument::fromJson(pushLine).object();
    // A line that is not a JSON object parses to an empty object, so its type is empty and it is
    // dropped below.
    const QString type = push.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("hello")) {
        const QJsonValue next = push.value(QStringLiteral("next"));
        if (next.isDouble())
            m_next = qint64(next.toDouble());
        return;
    }
    // The heartbeat is no push either.
    if (type.isEmpty() || type == QLatin1String("heartbeat"))
        return;
    const QJsonValue seq = push.value(QStringLiteral("seq"));
    // A push with seq 41 sets m_next to 42, the "from" of any later reconnect. Without a numeric
    // seq, m_next stays as it was.
    if (seq.isDouble())
        m_next = qint64(seq.toDouble()) + 1;
    send(type, contentText(push.value(QStringLiteral("content"))));
}

void PushCompanion::send(const QString& type, const QString& content)
{
    const QByteArray envelope = IPC::BuildEnvelope(kModule, type, content);
    // Quoting can make a push that fit the stream too long for the link, where the client would drop the link.
    if (envelope.size() > IPC::kMaxLineBytes) {
        warnSkipped("a push message", envelope.size());
        return;
    }
    // flush hands the bytes to the socket now instead of waiting for the event loop.
    m_link.write(envelope + '\n');
    m_link.flush();
}
