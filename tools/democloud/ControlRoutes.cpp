// Test-only control interface under /control/, off unless asked for on
// the command line: queue replies per path and read back what arrived.
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "VersionOffer.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace democloud {

namespace {

QJsonObject bodyObject(const httplib::Request& request)
{
    // A malformed body, or JSON that is not an object, yields an empty object. queueReply then
    // finds no path and answers 400.
    return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
}

QJsonObject describe(const ReceivedRequest& entry)
{
    QJsonObject headers;
    // QJsonObject::insert replaces existing keys, so for a repeated header name only the last
    // value shown survives.
    for (const auto& [name, value] : entry.headers)
        headers.insert(QString::fromStdString(name), QString::fromStdString(value));
    return QJsonObject { { QStringLiteral("method"), QString::fromStdString(entry.method) },
        { QStringLiteral("path"), QString::fromStdString(entry.path) },
        { QStringLiteral("target"), QString::fromStdString(entry.target) }, { QStringLiteral("headers"), headers },
        { QStringLiteral("body"), QString::fromStdString(entry.body) },
        { QStringLiteral("remotePort"), entry.remotePort } };
}

void queueReply(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    const QJsonObject wanted = bodyObject(request);
    const std::string path = wanted.value(QStringLiteral("path")).toString().toStdString();
    if (path.empty()) {
        DemoCloud::replyJson(
            response, QJsonObject { { QStringLiteral("error"), QStringLiteral("path missing") } }, 400);
        return;
    }
    CannedReply reply;
    // The defaults are status 200, no delay and no Date header when the fields are absent.
    reply.httpStatus = wanted.value(QStringLiteral("httpStatus")).toInt(200);
    reply.delayMs = wanted.value(QStringLiteral("delayMs")).toInt(0);
    reply.withDate = wanted.value(QStringLiteral("date")).toBool(false);
    if (wanted.contains(QStringLiteral("body"))) {
        // The body is sent verbatim and must be a JSON string. A non-string value, such as an
        // object, becomes an empty body.
        reply.body = wanted.value(QStringLiteral("body")).toString().toStdString();
    } else {
        // Without a body, a compact {code, msg, data} envelope is built. code defaults to 0 and
        // msg to empty, and data is included only when given.
        QJsonObject envelope { { QStringLiteral("code"), wanted.value(QStringLiteral("code")).toInt(0) },
            { QStringLiteral("msg"), wanted.value(QStringLiteral("msg")).toString() } };
        if (wanted.contains(QStringLiteral("data")))
            envelope.insert(QStringLiteral("data"), wanted.value(QStringLiteral("data")));
        reply.body = QJsonDocument(envelope).toJson(QJsonDocument::Compact).toStdString();
    }
    // A missing, zero or negative times queues one copy; times 3 queues three, which answerQueued
    // consumes front first.
    cloud.queueReply(path, reply, std::max(1, wanted.value(QStringLiteral("times")).toInt(1)));
    DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("queued"), true } });
}

void listPushes(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    QJsonArray list;
    // A missing phone query parameter is passed on as an empty string.
    for (const QJsonObject& push : cloud.pendingPushes(request.get_param_value("phone")))
        list.append(push);
    DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("pushes"), list } });
}

void listRequests(DemoCloud& cloud, const httplib::Request& request, httplib::Response& response)
{
    QJsonArray list;
    // With no path parameter the empty string selects every recorded request.
    for (const ReceivedRequest& entry : cloud.received(request.get_param_value("path")))
        list.append(describe(entry));
    DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("requests"), list } });
}

} // namespace

void registerControlRoutes(DemoCloud& cloud)
{
    // When control is off, no /control/ route is registered at all.
    if (!cloud.controlEnabled())
        return;
    auto& server = cloud.server();
    // {"down": true | false}: the cloud as if away, or back.
    server.Post("/control/outage", [&cloud](const httplib::Request& request, httplib::Response& response) {
        cloud.setDown(bodyObject(request).value(QStringLiteral("down")).toBool());
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("down"), cloud.isDown() } });
    });
    server.Post("/control/reply", [&cloud](const httplib::Request& request, httplib::Response& response) {
        queueReply(cloud, request, response);
    });
    server.Get("/control/requests", [&cloud](const httplib::Request& request, httplib::Response& response) {
        listRequests(cloud, request, response);
    });
    server.Get("/control/pushes", [&cloud](const httplib::Request& request, httplib::Response& response) {
        listPushes(cloud, request, response);
    });
    server.Post("/control/reset", [&cloud](const httplib::Request&, httplib::Response& response) {
        cloud.resetControlState();
        // The version offer is kept outside DemoCloud, so it is reset separately here.
        resetVersionOffer();
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("reset"), true } });
    });
    server.Get("/control/talks", [&cloud](const httplib::Request&, httplib::Response& response) {
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("talks"), cloud.talks().describe() } });
    });
    server.Get("/control/seen", [&cloud](const httplib::Request&, httplib::Response& response) {
        // The count is converted to double so it can be stored as a JSON number.
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("count"), double(cloud.seenRequests()) } });
    });
    server.Get("/control/token", [&cloud](const httplib::Request& request, httplib::Response& response) {
        // An unknown phone, or an account without tokens, returns an empty token.
        const std::string token = cloud.accounts().currentToken(request.get_param_value("phone"));
        DemoCloud::replyJson(response, QJsonObject { { QStringLiteral("token"), QString::fromStdString(token) } });
    });
}

} // namespace democloud
