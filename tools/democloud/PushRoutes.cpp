// The account push stream that the client's push companion holds:
//   GET /gw/push/v1/stream?userName=<phone>  with the account's current login
//   token in "AuthorizationToken"; one JSON object a line, {"type": a push
//   message type, "content": an object or a text}, carrying what is queued for
//   the account (fire alarms and the pushes below) to every open stream of it,
//   each with its sequence number "seq", and a heartbeat line in a silence
//   (PushStreamFeed). With "&from=<seq>" a stream opened again carries the
//   kept pushes from that number on first. The stream ends once its token is no
//   longer the account's current one.
// Tests queue pushes through the control interface:
//   POST /control/push {"phone"?, "kind": "K1" | "FACE" | "deleted" |
//   "passwordChanged" | "raw", "personId"? (FACE), "type"?, "content"? (raw)}
// and make the account's open streams go silent while they stay open:
//   POST /control/pushFreeze {"phone"?}
// The phone defaults to the demo account's. A canned reply for the stream's
// path answers its next request in place of a stream.
#include "DemoCloud.h"
#include "GatewayService.h"
#include "PushStreamFeed.h"
#include "RouteGroups.h"

#include "cloud/CloudResultCodes.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <cstdlib>
#include <memory>

namespace democloud {

namespace {

std::string demoPhone(const DemoCloud& cloud)
{
    return cloud.fixture()
        .value(QStringLiteral("accounts"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("phone"))
        .toString()
        .toStdString();
}

// The account a control request names, by default the demo account.
std::string phoneOf(const DemoCloud& cloud, const QJsonObject& wanted)
{
    const std::string phone = wanted.value(QStringLiteral("phone")).toString().toStdString();
    return phone.empty() ? demoPhone(cloud) : phone;
}

void openStream(
    DemoCloud& cloud, const httplib::Request& request, const std::string& phone, httplib::Response& response)
{
    const std::string from = request.get_param_value("from");
    const int stream = cloud.pushes().open(phone, from.empty() ? -1 : std::atoll(from.c_str()));
    auto feed = std::make_shared<PushStreamFeed>(cloud, request.get_header_value("AuthorizationToken"), stream);
    response.set_chunked_content_provider(
        "application/x-ndjson", [feed](size_t, httplib::DataSink& sink) { return feed->feed(sink); },
        [&cloud, stream](bool) { cloud.pushes().close(stream); });
}

// The account of a stream request's token; false with the refusal set.
bool streamAccount(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response, std::string* phone)
{
    switch (cloud.accounts().tokenState(request.get_header_value("AuthorizationToken"), phone)) {
    case DemoAccounts::TokenState::Current:
        break;
    case DemoAccounts::TokenState::Expired:
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kTokenExpired, "token expired"), 401);
        return false;
    case DemoAccounts::TokenState::Unknown:
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kLoginLost, "login required"), 401);
        return false;
    }
    const std::string userName = request.get_param_value("userName");
    if (!userName.empty() && userName != *phone) {
        DemoCloud::replyJson(response, gatewayEnvelope(cloudcode::kLoginLost, "not the token's account"), 403);
        return false;
    }
    return true;
}

QJsonObject facePush(const DemoCloud& cloud, const QString& personId)
{
    for (const QJsonValue& value : cloud.fixture().value(QStringLiteral("members")).toArray()) {
        const QJsonObject member = value.toObject();
        if (!personId.isEmpty() && member.value(QStringLiteral("personId")).toString() != personId)
            continue;
        QJsonObject content { { QStringLiteral("code"), QStringLiteral("ALARM") },
            { QStringLiteral("alarmType"), QStringLiteral("FACE") } };
        for (const char* key : { "macId", "macName", "picUrl", "personPicUrl", "personId" })
            content.insert(QLatin1String(key), withRoot(cloud, member.value(QLatin1String(key)).toString()));
        content.insert(QStringLiteral("time"), member.value(QStringLiteral("time")));
        return content;
    }
    return QJsonObject();
}

// The push for the asked kind; empty with the reason when there is none.
QJsonObject makePush(const DemoCloud& cloud, const QJsonObject& wanted, QString* error)
{
    const QString kind = wanted.value(QStringLiteral("kind")).toString();
    const auto push = [](const char* type, const QJsonValue& content) {
        QJsonObject made { { QStringLiteral("type"), QLatin1String(type) } };
        if (!content.isUndefined())
            made.insert(QStringLiteral("content"), content);
        return made;
    };
    if (kind == QLatin1String("K1"))
        return push("grpc_new_msg", QJsonObject { { QStringLiteral("code"), QStringLiteral("K1") } });
    if (kind == QLatin1String("deleted"))
        return push("grpc_kick_deleted", QJsonValue::Undefined);
    if (kind == QLatin1String("passwordChanged"))
        return push("grpc_kick_passmodify", QJsonValue::Undefined);
    if (kind == QLatin1String("FACE")) {
        const QJsonObject content = facePush(cloud, wanted.value(QStringLiteral("personId")).toString());
        if (content.isEmpty())
            *error = QStringLiteral("no such member");
        return content.isEmpty() ? QJsonObject() : push("grpc_new_msg", content);
    }
    if (kind == QLatin1String("raw") && !wanted.value(QStringLiteral("type")).toString().isEmpty()) {
        QJsonObject made { { QStringLiteral("type"), wanted.value(QStringLiteral("type")) } };
        made.insert(QStringLiteral("content"), wanted.value(QStringLiteral("content")));
        return made;
    }
    *error = QStringLiteral("kind must be K1, FACE, deleted, passwordChanged or raw with a type");
    return QJsonObject();
}

} // namespace

void registerPushRoutes(DemoCloud& cloud)
{
    cloud.server().Get("/gw/push/v1/stream", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        std::string phone;
        if (cloud.answerQueued(request.path, response))
            return;
        if (streamAccount(cloud, request, response, &phone))
            openStream(cloud, request, phone, response);
    });
    // The push configuration: the connection domain of a known application key.
    cloud.server().Get(
        "/push/adapter/client/getConfig", [&cloud](const httplib::Request& request, httplib::Response& response) {
            cloud.record(request);
            if (cloud.answerQueued(request.path, response))
                return;
            const QJsonObject config = cloud.fixture().value(QStringLiteral("pushConfig")).toObject();
            const QString appKey = QString::fromStdString(request.get_param_value("appkey"));
            if (appKey.isEmpty() || !config.value(QStringLiteral("appKeys")).toArray().contains(appKey)) {
                DemoCloud::replyJson(response,
                    QJsonObject { { QStringLiteral("code"), 40300 }, { QStringLiteral("msg"), "unknown appkey" } });
                return;
            }
            DemoCloud::replyJson(response,
                QJsonObject {
                    { QStringLiteral("code"), 0 }, { QStringLiteral("connDomain"), config.value("connDomain") } });
        });
    if (!cloud.controlEnabled())
        return;
    cloud.server().Post("/control/push", [&cloud](const httplib::Request& request, httplib::Response& response) {
        const QJsonObject wanted = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        QString error;
        const QJsonObject push = makePush(cloud, wanted, &error);
        if (push.isEmpty()) {
            DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("error"), error } }, 400);
            return;
        }
        cloud.queuePush(phoneOf(cloud, wanted), push);
        DemoCloud::replyJson(
            response, QJsonObject { { QStringLiteral("queued"), true }, { QStringLiteral("push"), push } });
    });
    cloud.server().Post("/control/pushFreeze", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.pushes().freezeOpenStreams(
            phoneOf(cloud, QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object()));
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("frozen"), true } });
    });
}

} // namespace democloud
