// The voice service: registration of virtual accounts, box numbers of
// device products, the set-up of calls to those boxes and the engine's log uploads.
#include "DemoCloud.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

#include <QJsonDocument>

#include <mutex>
#include <set>

namespace democloud {

namespace {

constexpr const char* kTalkSuffix = "_ims_Talk";

struct VoipState {
    std::mutex mutex;
    std::set<QString> registered;
};

QJsonObject voipFixture(const DemoCloud& cloud)
{
    return cloud.fixture().value(QStringLiteral("voip")).toObject();
}

bool keysMatch(const QJsonObject& body, const QJsonObject& voip, const char* keyName, const char* secretName)
{
    const QString key = voip.value(QLatin1String(keyName)).toString();
    const QString secret = voip.value(QLatin1String(secretName)).toString();
    return !key.isEmpty() && body.value(QStringLiteral("appKey")).toString() == key
        && body.value(QStringLiteral("appSecret")).toString() == secret;
}

// Handles one POST: records it, answers a queued reply, else the handler's {code, data}.
template <typename Handler> void route(DemoCloud& cloud, const char* path, Handler handler)
{
    cloud.server().Post(path, [&cloud, handler](const httplib::Request& request, httplib::Response& response) {
        cloud.record(request);
        if (cloud.answerQueued(request.path, response))
            return;
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        QJsonObject data;
        const int code = handler(body, &data);
        DemoCloud::replyJson(response, SdkDirectory::envelope(code, data));
    });
}

} // namespace

void registerVoipRoutes(DemoCloud& cloud)
{
    auto state = std::make_shared<VoipState>();
    route(cloud, "/sdk/v1/voip/register", [&cloud, state](const QJsonObject& body, QJsonObject* data) {
        const QString account = body.value(QStringLiteral("account")).toString();
        if (account.isEmpty())
            return int(pel::SDK_CODE_PARAM_ERROR);
        if (!keysMatch(body, voipFixture(cloud), "registerAppKey", "registerAppSecret"))
            return int(pel::SDK_CODE_REFUSED);
        std::lock_guard<std::mutex> lock(state->mutex);
        state->registered.insert(account);
        data->insert(QStringLiteral("imsUser"), QStringLiteral("+86%1@ims.demo").arg(account));
        return int(pel::SDK_CODE_OK);
    });
    route(cloud, "/sdk/v1/voip/boxnum", [&cloud](const QJsonObject& body, QJsonObject* data) {
        const QJsonObject voip = voipFixture(cloud);
        if (!keysMatch(body, voip, "imsAppKey", "imsAppSecret"))
            return int(pel::SDK_CODE_REFUSED);
        const QString box = voip.value(QStringLiteral("boxNumbers"))
                                .toObject()
                                .value(body.value(QStringLiteral("productId")).toString())
                                .toString();
        if (box.isEmpty())
            return int(pel::SDK_CODE_NO_DEVICE);
        data->insert(QStringLiteral("boxNum"), box);
        return int(pel::SDK_CODE_OK);
    });
    route(cloud, "/sdk/v1/voip/log", [state](const QJsonObject& body, QJsonObject* data) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!state->registered.count(body.value(QStringLiteral("account")).toString()))
                return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        }
        const QByteArray content = QByteArray::fromBase64(body.value(QStringLiteral("content")).toString().toLatin1());
        if (body.value(QStringLiteral("name")).toString().isEmpty())
            return int(pel::SDK_CODE_PARAM_ERROR);
        data->insert(QStringLiteral("bytes"), content.size());
        return int(pel::SDK_CODE_OK);
    });
    route(cloud, "/sdk/v1/voip/call", [&cloud, state](const QJsonObject& body, QJsonObject*) {
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            if (!state->registered.count(body.value(QStringLiteral("account")).toString()))
                return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        }
        QString number = body.value(QStringLiteral("number")).toString();
        if (!number.endsWith(QLatin1String(kTalkSuffix)))
            return int(pel::SDK_CODE_NO_DEVICE);
        number.chop(int(qstrlen(kTalkSuffix)));
        for (const QJsonValue box : voipFixture(cloud).value(QStringLiteral("boxNumbers")).toObject())
            if (box.toString() == number)
                return int(pel::SDK_CODE_OK);
        return int(pel::SDK_CODE_NO_DEVICE);
    });
}

} // namespace democloud
