#include "PushCompanion.h"

#include "provider/ipc/IpcEnvelope.h"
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

constexpr int kModule = 0;

QString contentText(const QJsonValue& content)
{
    if (content.isObject())
        return QString::fromUtf8(QJsonDocument(content.toObject()).toJson(QJsonDocument::Compact));
    return content.toString();
}

} // namespace

PushCompanion::PushCompanion(QString serverName, QByteArray key, QString recordPath)
    : m_serverName(std::move(serverName))
    , m_key(std::move(key))
    , m_recordPath(std::move(recordPath))
{
}

void PushCompanion::run()
{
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
    while (m_link.canReadLine())
        handle(m_link.readLine().trimmed());
}

void PushCompanion::handle(const QByteArray& line)
{
    if (!m_recordPath.isEmpty()) {
        QFile record(m_recordPath);
        if (record.open(QIODevice::Append))
            record.write(line + '\n');
    }
    int module = kModule;
    QString type;
    QString content;
    if (!IPC::ParseEnvelope(line, &module, &type, &content))
        return;
    if (type == QLatin1String("start")) {
        const QJsonObject request = QJsonDocument::fromJson(content.toLocal8Bit()).object();
        openStream(request.value(QStringLiteral("userName")).toString());
    } else if (type == QLatin1String("grpc_loginout")) {
        m_link.disconnectFromServer();
        QCoreApplication::exit(0);
    }
}

void PushCompanion::openStream(const QString& userName)
{
    if (m_stream || userName.isEmpty()) {
        if (userName.isEmpty())
            send(QStringLiteral("grpc_loginfailure"), QString());
        return;
    }
    QUrl url(vn::GetHostUrl(vn::HOST_GATEWAY) + QStringLiteral("push/v1/stream"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("userName"), userName);
    url.setQuery(query);
    QNetworkRequest request(url);
    request.setSslConfiguration(vn::TlsTrust::sslConfiguration());
    m_stream = m_network.get(request);
    connect(m_stream, &QNetworkReply::readyRead, this, &PushCompanion::readStream);
    connect(m_stream, &QNetworkReply::finished, this, &PushCompanion::streamEnded);
}

void PushCompanion::readStream()
{
    if (!m_streamOpen) {
        if (m_stream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
            return;
        m_streamOpen = true;
        send(QStringLiteral("grpc_loginsucess"), QString());
    }
    m_pending += m_stream->readAll();
    int end = 0;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        forward(m_pending.left(end));
        m_pending.remove(0, end + 1);
    }
}

void PushCompanion::streamEnded()
{
    qWarning("push companion: the push stream ended: %s", qPrintable(m_stream->errorString()));
    if (!m_streamOpen)
        send(QStringLiteral("grpc_loginfailure"), QString());
    m_link.waitForBytesWritten(1000);
    QCoreApplication::exit(1);
}

void PushCompanion::forward(const QByteArray& pushLine)
{
    const QJsonObject push = QJsonDocument::fromJson(pushLine).object();
    const QString type = push.value(QStringLiteral("type")).toString();
    // The stream's own greeting is no push.
    if (type.isEmpty() || type == QLatin1String("hello"))
        return;
    send(type, contentText(push.value(QStringLiteral("content"))));
}

void PushCompanion::send(const QString& type, const QString& content)
{
    m_link.write(IPC::BuildEnvelope(kModule, type, content) + '\n');
    m_link.flush();
}
