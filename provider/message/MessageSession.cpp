/*
 * login makes a REST login, stores the token and opens a long GET stream whose body carries one
 * JSON push per line; readLines splits the lines and dispatch turns them into the owner's
 * callbacks. When the stream finishes while logged in, streamEnded reports OnConnectionLost and a
 * single-shot timer reopens it after the reconnect delay. logout stops the timer, tears down the
 * stream and its manager, and clears the token.
 */
#include "MessageSession.h"

#include "IMessage.h"
#include "provider/sdkrest/SdkRest.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

namespace pel {

namespace {

// A line longer than this is no push of ours; it is dropped with the rest of its line.
constexpr int kMaxLineBytes = 64 * 1024;

} // namespace

MessageSession::MessageSession(IMessage* owner, QObject* context)
    : m_owner(owner)
    , m_context(context)
{
}

MessageSession::~MessageSession()
{
    if (m_stream)
        m_stream->abort();
    delete m_manager;
    delete m_reconnect;
}

void MessageSession::login(const _LoginInfo& info)
{
    // A repeated login first drops the previous stream and token.
    logout();
    const QJsonObject body { { QStringLiteral("appId"), QString::fromStdString(info.appId) } };
    const int code = SdkRestResult(SdkRestCall("POST", QStringLiteral("v1/message/login"), body, info.token));
    if (code == 0) {
        setToken(info.token);
        m_loggedIn = true;
        openStream();
    }
    // Onlogin gets the code whether or not the login succeeded.
    m_owner->Onlogin(code);
}

void MessageSession::logout()
{
    // Cleared first so neither streamEnded nor the timer reopens the stream.
    m_loggedIn = false;
    if (m_reconnect)
        m_reconnect->stop();
    if (m_stream) {
        QNetworkReply* stream = m_stream;
        m_stream = nullptr;
        // Disconnected so the finished signal from the abort never reaches streamEnded for a
        // deleted reply.
        stream->disconnect();
        stream->abort();
        delete stream;
        // Dropping the manager closes its connections; an aborted stream may linger in them otherwise.
        delete m_manager;
        m_manager = nullptr;
        // Sent only when a stream was open, while the token is still set; it is cleared below.
        SdkRestCall("POST", QStringLiteral("v1/message/logout"), QJsonObject(), token());
    }
    m_connected.store(false);
    m_pending.clear();
    setToken(std::string());
}

std::string MessageSession::token() const
{
    std::lock_guard<std::mutex> lock(m_tokenMutex);
    return m_token;
}

void MessageSession::setToken(const std::string& token)
{
    std::lock_guard<std::mutex> lock(m_tokenMutex);
    m_token = token;
}

void MessageSession::openStream()
{
    if (!m_manager)
        m_manager = new QNetworkAccessManager();
    // Drops any partial line left by a previous stream.
    m_pending.clear();
    QNetworkRequest request = SdkRestRequest(QStringLiteral("v1/message/stream"), token());
    m_stream = m_manager->get(request);
    // Connected through m_context, so the handlers run on that object's thread.
    QObject::connect(m_stream, &QNetworkReply::readyRead, m_context, [this] { readLines(); });
    QObject::connect(m_stream, &QNetworkReply::finished, m_context, [this] { streamEnded(); });
}

void MessageSession::readLines()
{
    if (!m_stream)
        return;
    // A refused stream's body is ignored; the stream still ends through finished.
    if (m_stream->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 200)
        return;
    m_pending += m_stream->readAll();
    int end = -1;
    while ((end = m_pending.indexOf('\n')) >= 0) {
        const QByteArray line = m_pending.left(end).trimmed();
        // With "a\nb" pending, "a" is dispatched and "b" waits for the rest of its line.
        m_pending.remove(0, end + 1);
        if (!line.isEmpty())
            dispatch(line);
    }
    if (m_pending.size() > kMaxLineBytes)
        m_pending.clear();
}

void MessageSession::dispatch(const QByteArray& line)
{
    // Text that is not a JSON object gives an empty object with no type, which matches nothing.
    const QJsonObject push = QJsonDocument::fromJson(line).object();
    const QString type = push.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("hello")) {
        m_connected.store(true);
    } else if (type == QLatin1String("status")) {
        const QJsonValue code = push.value(QStringLiteral("code"));
        const std::string id = push.value(QStringLiteral("deviceId")).toString().toStdString();
        // A status needs a device id and a numeric code.
        if (!id.empty() && code.isDouble())
            m_owner->OnDeviceStatus(id, code.toInt());
    } else if (type == QLatin1String("kickout")) {
        m_owner->OnKickout(push.value(QStringLiteral("account")).toString().toStdString(),
            push.value(QStringLiteral("reason")).toString().toStdString(),
            static_cast<int64_t>(push.value(QStringLiteral("time")).toDouble()));
    }
}

void MessageSession::streamEnded()
{
    if (!m_stream)
        return;
    const int reason = m_stream->error();
    // deleteLater because this runs inside the reply's own finished signal.
    m_stream->deleteLater();
    m_stream = nullptr;
    m_connected.store(false);
    if (!m_loggedIn)
        return;
    m_owner->OnConnectionLost(reason);
    // The timer is made once and reused for each reconnect.
    if (!m_reconnect) {
        m_reconnect = new QTimer();
        m_reconnect->setSingleShot(true);
        QObject::connect(m_reconnect, &QTimer::timeout, m_context, [this] {
            // Checked again because a logout or a new stream may have come before the timeout.
            if (m_loggedIn && !m_stream)
                openStream();
        });
    }
    // The delay is read each time, so SetReconnectDelayMs applies to the next reconnect.
    m_reconnect->start(m_reconnectDelayMs.load());
}

} // namespace pel
