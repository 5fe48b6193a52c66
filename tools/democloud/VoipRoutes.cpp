// The voice service: registration of virtual accounts, box numbers of
// device products, calls to those boxes (their sound kept by TalkCalls) and
// the engine's log uploads.
#include "DemoCloud.h"
#include "JsonPostRoute.h"
#include "RouteGroups.h"
#include "SdkDirectory.h"

#include <QJsonDocument>

#include <mutex>
#include <set>

namespace democloud {

namespace {

// Call numbers are a box number followed by this suffix; without it a call finds no device.
constexpr const char* kTalkSuffix = "_ims_Talk";

// Accounts registered through the register route; the handlers below share this state through a
// shared_ptr and guard it with mutex. Registering the same account again leaves a single entry.
struct VoipState {
    std::mutex mutex;
    std::set<QString> registered;
};

QJsonObject voipFixture(const DemoCloud& cloud)
{
    return cloud.fixture().value(QStringLiteral("voip")).toObject();
}

// An empty or missing key in the fixture refuses every request, so the voip fixture must supply
// keyName for any to match.
bool keysMatch(const QJsonObject& body, const QJsonObject& voip, const char* keyName, const char* secretName)
{
    const QString key = voip.value(QLatin1String(keyName)).toString();
    const QString secret = voip.value(QLatin1String(secretName)).toString();
    return !key.isEmpty() && body.value(QStringLiteral("appKey")).toString() == key
        && body.value(QStringLiteral("appSecret")).toString() == secret;
}

// Registration stands in for a token: log, call, alive and hangup accept only a body whose account
// has been registered.
bool isRegistered(VoipState& state, const QJsonObject& body)
{
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.registered.count(body.value(QStringLiteral("account")).toString()) > 0;
}

// The device whose product has the box number; empty when none has.
QString deviceOfBox(const DemoCloud& cloud, const QString& box)
{
    // Resolves in two steps: productIds maps device ids to product ids, and boxNumbers maps
    // product ids to box numbers. When several devices share a box, the first in key order wins.
    const QJsonObject boxes = voipFixture(cloud).value(QStringLiteral("boxNumbers")).toObject();
    const QJsonObject products = cloud.fixture().value(QStringLiteral("productIds")).toObject();
    for (auto it = products.begin(); it != products.end(); ++it)
        if (boxes.value(it.value().toString()).toString() == box)
            return it.key();
    return {};
}

// A route whose handler needs only the body.
template <typename Handler> void route(DemoCloud& cloud, const char* path, Handler handler)
{
    // The request itself is dropped, so these handlers see neither headers nor tokens.
    postJsonRoute(cloud, path,
        [handler](const httplib::Request&, const QJsonObject& body, QJsonObject* data) { return handler(body, data); });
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
        // Looks up the body's productId directly in boxNumbers; a product without a box gives
        // SDK_CODE_NO_DEVICE.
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
        if (!isRegistered(*state, body))
            return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        // The content is decoded only to report its size; nothing is stored. Registration is
        // checked before the name, so an unregistered caller gets SDK_CODE_TOKEN_NOT_EXIST even
        // without a name.
        const QByteArray content = QByteArray::fromBase64(body.value(QStringLiteral("content")).toString().toLatin1());
        if (body.value(QStringLiteral("name")).toString().isEmpty())
            return int(pel::SDK_CODE_PARAM_ERROR);
        data->insert(QStringLiteral("bytes"), content.size());
        return int(pel::SDK_CODE_OK);
    });
    route(cloud, "/sdk/v1/voip/call", [&cloud, state](const QJsonObject& body, QJsonObject* data) {
        if (!isRegistered(*state, body))
            return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        QString number = body.value(QStringLiteral("number")).toString();
        if (!number.endsWith(QLatin1String(kTalkSuffix)))
            return int(pel::SDK_CODE_NO_DEVICE);
        // For example, 1001_ims_Talk leaves box 1001, which deviceOfBox maps back to a device.
        number.chop(int(qstrlen(kTalkSuffix)));
        const QString device = deviceOfBox(cloud, number);
        if (device.isEmpty())
            return int(pel::SDK_CODE_NO_DEVICE);
        *data = cloud.talks().open(device);
        return data->isEmpty() ? int(pel::SDK_CODE_REFUSED) : int(pel::SDK_CODE_OK);
    });
    // The caller's sign of life during a call; refused once the call has ended here.
    route(cloud, "/sdk/v1/voip/alive", [&cloud, state](const QJsonObject& body, QJsonObject*) {
        if (!isRegistered(*state, body))
            return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        return cloud.talks().alive(body.value(QStringLiteral("callId")).toString()) ? int(pel::SDK_CODE_OK)
                                                                                    : int(pel::SDK_CODE_REFUSED);
    });
    route(cloud, "/sdk/v1/voip/hangup", [&cloud, state](const QJsonObject& body, QJsonObject*) {
        if (!isRegistered(*state, body))
            return int(pel::SDK_CODE_TOKEN_NOT_EXIST);
        // An unknown or already ended callId is refused.
        return cloud.talks().end(body.value(QStringLiteral("callId")).toString(), "hung up")
            ? int(pel::SDK_CODE_OK)
            : int(pel::SDK_CODE_REFUSED);
    });
}

} // namespace democloud
