// What the request core puts on the wire, and that the demo cloud accepts
// its signatures and refuses altered ones.
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/ClientVersion.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace {

using Pairs = QList<QPair<QString, QString>>;

// The reply code the demo cloud gives when it refuses a signature. The forged requests below
// expect it in the reply body, and the wrongly keyed call expects it as the return value of
// httpRequest, so httpRequest hands the server's code back to its caller.
constexpr int kBadSignature = 1008;

// Every test sends through this one process-wide instance, so whatever it reads (login token,
// local config) is shared by all tests in the run.
ZRNetManager& net()
{
    return Base::CSingleton<ZRNetManager>::Instance();
}

// Keeps wire order and duplicates, so comparing with an expected list checks both which parameters
// were sent and the order they were sent in.
QStringList keysOf(const Pairs& pairs)
{
    QStringList keys;
    for (const auto& pair : pairs)
        keys << pair.first;
    return keys;
}

// Returns the first matching value. An absent key gives a null QString, which equals an empty
// expectation, so a missing parameter and an empty one look the same here.
QString valueOf(const Pairs& pairs, const QString& key)
{
    for (const auto& pair : pairs) {
        if (pair.first == key)
            return pair.second;
    }
    return QString();
}

// Takes the list by value, so the caller's copy is untouched. Every pair with the key is removed
// and the rest keep their order; the tests drop "sign" this way before recomputing the signature
// over what remains.
Pairs without(Pairs pairs, const QString& key)
{
    pairs.erase(std::remove_if(pairs.begin(), pairs.end(), [&](const auto& p) { return p.first == key; }), pairs.end());
    return pairs;
}

// Rebuilds the client's six identifying headers from a recorded request, so a hand-made request
// can be sent under the same identity. A header missing from the recording is sent with an empty
// value.
QList<QPair<QByteArray, QByteArray>> headersOf(const QJsonObject& recorded)
{
    QList<QPair<QByteArray, QByteArray>> headers;
    const QJsonObject all = recorded.value(QStringLiteral("headers")).toObject();
    for (const char* name : { "Content-Type", "AuthorizationToken", "AppName", "DeviceId", "Version", "DeviceType" })
        headers.append({ name, all.value(QLatin1String(name)).toString().toUtf8() });
    return headers;
}

// Adds queued acceptance on top of DemoCloudTest, which supplies cloud(), api(), queryOf,
// wirePairs and expectedSign.
class RequestWireTest : public DemoCloudTest {
protected:
    // Answers the next request to the path with code 0, past the signature check.
    void acceptOnce(const QString& path)
    {
        // The queued path is the full API path from api(), which is the form the demo cloud
        // records. ASSERT_TRUE in a void helper returns only from the helper, so the calling test
        // goes on even if queueing failed.
        ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), api(path) },
            { QStringLiteral("code"), 0 }, { QStringLiteral("data"), QStringLiteral("accepted") } }));
    }
};

TEST_F(RequestWireTest, GetCarriesEncodedQueryInKeyOrderAndAcceptedSignature)
{
    acceptOnce(QStringLiteral("test/x"));
    // Holds a space, a plus, an ampersand, an equals sign, a slash and a non-ASCII letter; each
    // must be percent-encoded, and é becomes the two UTF-8 bytes %C3%A9.
    const QString awkward = QStringLiteral("a b+c&d=e/é");
    QJsonObject reply;
    // The parameters are given b before a, yet the query starts with a, so the core sorts keys
    // instead of keeping insertion order. The request is sent with an empty device id and the demo
    // cloud's base.
    const int code = net().httpRequest(ZRNetManager::kGet, QStringLiteral("test/x"),
        { { QStringLiteral("b"), awkward }, { QStringLiteral("a"), 1 } }, &reply, QString(), cloud().apiBase(), true);
    ASSERT_EQ(code, 0);
    EXPECT_EQ(reply.value(QStringLiteral("data")).toString(), QStringLiteral("accepted"));

    const QJsonArray received = cloud().requests(api(QStringLiteral("test/x")));
    ASSERT_EQ(received.size(), 1);
    const QJsonObject request = received.first().toObject();
    EXPECT_EQ(request.value(QStringLiteral("method")).toString(), QStringLiteral("GET"));
    const QByteArray query = queryOf(request);
    // No reserved character of the value reaches the wire unencoded.
    EXPECT_TRUE(query.startsWith("a=1&b=a%20b%2Bc%26d%3De%2F%C3%A9&nonce=")) << query.toStdString();
    const Pairs pairs = wirePairs(query);
    // a, b, nonce, sign, time is alphabetical order, so the nonce, sign and time the core adds are
    // sorted together with the caller's keys.
    EXPECT_EQ(keysOf(pairs), (QStringList { "a", "b", "nonce", "sign", "time" }));
    EXPECT_EQ(valueOf(pairs, QStringLiteral("b")), awkward);
    // The fixture recomputes the signature from every other pair plus the full API path. Equality
    // shows the signature covers all query parameters and the path.
    EXPECT_EQ(valueOf(pairs, QStringLiteral("sign")),
        expectedSign(without(pairs, QStringLiteral("sign")), api(QStringLiteral("test/x"))));
    // Only the range 10000 to 99998 is checked. A nonce that is not a number would convert to 0
    // and fail the lower bound.
    const int nonce = valueOf(pairs, QStringLiteral("nonce")).toInt();
    EXPECT_GE(nonce, 10000);
    EXPECT_LE(nonce, 99998);
    // Even a GET with no body carries the JSON content type.
    EXPECT_EQ(request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Type")).toString(),
        QStringLiteral("application/json;charset=utf-8"));
}

TEST_F(RequestWireTest, JsonPostSignsBodyAsContentAndQueryHoldsOnlyNonceSignTime)
{
    acceptOnce(QStringLiteral("test/json"));
    // Keys are given z before n; the body below has n first because QJsonObject keeps its keys
    // sorted.
    const int code = net().httpRequest(ZRNetManager::kJsonPost, QStringLiteral("test/json"),
        { { QStringLiteral("z"), QStringLiteral("last") }, { QStringLiteral("n"), 5 } }, nullptr, QString(),
        cloud().apiBase(), true);
    ASSERT_EQ(code, 0);

    const QJsonObject request = cloud().requests(api(QStringLiteral("test/json"))).first().toObject();
    const QByteArray body = request.value(QStringLiteral("body")).toString().toUtf8();
    EXPECT_EQ(body, QByteArray(R"({"n":5,"z":"last"})"));
    const Pairs query = wirePairs(queryOf(request));
    // For a JSON post the caller's parameters travel only in the body; the query carries just what
    // the core adds.
    EXPECT_EQ(keysOf(query), (QStringList { "nonce", "sign", "time" }));
    Pairs signedPairs = without(query, QStringLiteral("sign"));
    // The signed set is the query pairs without sign, plus a "content" pair holding the exact body
    // text. A change to any byte of the body therefore changes the expected signature.
    signedPairs.append({ QStringLiteral("content"), QString::fromUtf8(body) });
    EXPECT_EQ(valueOf(query, QStringLiteral("sign")), expectedSign(signedPairs, api(QStringLiteral("test/json"))));
}

TEST_F(RequestWireTest, FormPostCarriesEncodedFormBody)
{
    acceptOnce(QStringLiteral("test/form"));
    // The plus, slash and equals signs must arrive as %2B, %2F and %3D; a raw plus in a form body
    // would be read as a space.
    const QString token = QStringLiteral("ab+/=cd");
    const int code = net().httpRequest(ZRNetManager::kFormPost, QStringLiteral("test/form"),
        { { QStringLiteral("oldToken"), token } }, nullptr, QString(), cloud().apiBase(), true);
    ASSERT_EQ(code, 0);

    const QJsonObject request = cloud().requests(api(QStringLiteral("test/form"))).first().toObject();
    EXPECT_EQ(request.value(QStringLiteral("headers")).toObject().value(QStringLiteral("Content-Type")).toString(),
        QStringLiteral("application/x-www-form-urlencoded"));
    const QByteArray body = request.value(QStringLiteral("body")).toString().toUtf8();
    EXPECT_TRUE(body.startsWith("nonce=")) << body.toStdString();
    // The leading and trailing ampersands show oldToken sorted between nonce and sign, as in the
    // GET query.
    EXPECT_TRUE(body.contains("&oldToken=ab%2B%2F%3Dcd&sign=")) << body.toStdString();
    // A form post puts everything, signature included, in the body and nothing in the query.
    EXPECT_TRUE(queryOf(request).isEmpty());
    const Pairs pairs = wirePairs(body);
    EXPECT_EQ(valueOf(pairs, QStringLiteral("sign")),
        expectedSign(without(pairs, QStringLiteral("sign")), api(QStringLiteral("test/form"))));
}

TEST_F(RequestWireTest, BaseHeadersAndDeviceTokenHeader)
{
    // A cached camera with a jwtoken, so that a request naming its device id can pick the token up
    // from the shared camera cache.
    CameraInfo known;
    known.deviceId = QStringLiteral("zr-demo-0001");
    known.factoryType = 3;
    known.jwtoken = QStringLiteral("jw+known");
    SetCameraInfo(known.deviceId, known);
    // Each queued acceptance answers one request, and three requests follow.
    for (int i = 0; i < 3; ++i)
        acceptOnce(QStringLiteral("test/h"));

    const QString base = cloud().apiBase();
    // The three calls differ only in the device id: none, a cached one, and one the cache does not
    // hold.
    ASSERT_EQ(net().httpRequest(ZRNetManager::kGet, QStringLiteral("test/h"), {}, nullptr, QString(), base, true), 0);
    ASSERT_EQ(
        net().httpRequest(ZRNetManager::kGet, QStringLiteral("test/h"), {}, nullptr, known.deviceId, base, true), 0);
    ASSERT_EQ(net().httpRequest(
                  ZRNetManager::kGet, QStringLiteral("test/h"), {}, nullptr, QStringLiteral("unknown"), base, true),
        0);

    const QJsonArray received = cloud().requests(api(QStringLiteral("test/h")));
    ASSERT_EQ(received.size(), 3);
    const QJsonObject plain = received[0].toObject().value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(
        plain.value(QStringLiteral("AuthorizationToken")).toString(), Base::CSingleton<ZRHttpData>::Instance().token());
    EXPECT_EQ(plain.value(QStringLiteral("AppName")).toString(), QStringLiteral("zavazOrude"));
    // The DeviceId header is exactly 32 lowercase hex characters.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$"))
                    .match(plain.value(QStringLiteral("DeviceId")).toString())
                    .hasMatch());
    EXPECT_EQ(plain.value(QStringLiteral("Version")).toString(), QString::fromLatin1(vn::kClientVersion));
    EXPECT_EQ(plain.value(QStringLiteral("DeviceType")).toString(), QStringLiteral("PC"));
    // With no device id the device token header is left out completely, not sent empty.
    EXPECT_FALSE(plain.contains(QStringLiteral("AuthorizationJwtoken")));

    const QJsonObject withDevice = received[1].toObject().value(QStringLiteral("headers")).toObject();
    EXPECT_EQ(withDevice.value(QStringLiteral("AuthorizationJwtoken")).toString(), QStringLiteral("jw+known"));
    // The server drops empty header values, so the empty device token is seen in the map.
    const QJsonObject unknown = received[2].toObject().value(QStringLiteral("headers")).toObject();
    EXPECT_TRUE(unknown.value(QStringLiteral("AuthorizationJwtoken")).toString().isEmpty());
    const ZRNetManager::Params unknownHeaders = net().buildBaseHeaders(QStringLiteral("unknown"));
    ASSERT_TRUE(unknownHeaders.contains(QStringLiteral("AuthorizationJwtoken")));
    EXPECT_TRUE(unknownHeaders.value(QStringLiteral("AuthorizationJwtoken")).toString().isEmpty());
    // Looking the unknown device up left no record behind.
    EXPECT_EQ(GetAllCameraInfo().size(), 1u);
}

TEST_F(RequestWireTest, BeforeLoginTheTokenHeaderIsEmpty)
{
    // clear() empties the login token (ZRHttpDataTest checks this), which puts the client in the
    // state before login.
    Base::CSingleton<ZRHttpData>::Instance().clear();
    acceptOnce(QStringLiteral("test/anon"));
    ASSERT_EQ(net().httpRequest(
                  ZRNetManager::kGet, QStringLiteral("test/anon"), {}, nullptr, QString(), cloud().apiBase(), true),
        0);
    const QJsonObject headers = cloud()
                                    .requests(api(QStringLiteral("test/anon")))
                                    .first()
                                    .toObject()
                                    .value(QStringLiteral("headers"))
                                    .toObject();
    EXPECT_TRUE(headers.value(QStringLiteral("AuthorizationToken")).toString().isEmpty());
    // Called directly because the server drops empty header values: the key is present with an
    // empty value, not missing.
    const ZRNetManager::Params baseHeaders = net().buildBaseHeaders(QString());
    ASSERT_TRUE(baseHeaders.contains(QStringLiteral("AuthorizationToken")));
    EXPECT_TRUE(baseHeaders.value(QStringLiteral("AuthorizationToken")).toString().isEmpty());
}

TEST_F(RequestWireTest, ServerRefusesTamperedReplayedAndWronglyKeyedRequests)
{
    // One genuine signed request is recorded; its target (path with query) is the base for the
    // forged requests that follow.
    acceptOnce(QStringLiteral("test/t"));
    ASSERT_EQ(net().httpRequest(ZRNetManager::kGet, QStringLiteral("test/t"), { { QStringLiteral("amount"), 10 } },
                  nullptr, QString(), cloud().apiBase(), true),
        0);
    const QJsonObject original = cloud().requests(api(QStringLiteral("test/t"))).first().toObject();
    const QString target = original.value(QStringLiteral("target")).toString();

    // Queued answers would be given only after the signature passed.
    for (int i = 0; i < 3; ++i)
        acceptOnce(QStringLiteral("test/t"));
    QString tampered = target;
    tampered.replace(QStringLiteral("amount=10"), QStringLiteral("amount=11"));
    // Guards against the replace having matched nothing, which would turn the next check into a
    // plain replay.
    ASSERT_NE(tampered, target);
    EXPECT_EQ(cloud().send("GET", tampered, {}, headersOf(original)).json().value(QStringLiteral("code")).toInt(),
        kBadSignature);
    // The untouched original is refused as well, so a signature the server has already accepted is
    // not accepted a second time.
    EXPECT_EQ(cloud().send("GET", target, {}, headersOf(original)).json().value(QStringLiteral("code")).toInt(),
        kBadSignature)
        << "a replayed request must be refused";
    // Appending a parameter the signature does not cover also fails, so every query parameter has
    // to be signed.
    QString extra = target + QStringLiteral("&unsigned=1");
    EXPECT_EQ(cloud().send("GET", extra, {}, headersOf(original)).json().value(QStringLiteral("code")).toInt(),
        kBadSignature);

    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // A wrong signing secret in the local config makes the client sign wrongly. The key is set to
    // an empty QJsonValue before the check, so a failing expectation still leaves the wrong secret
    // out of the config.
    config.SetValue(QStringLiteral("signSecret"), QStringLiteral("wrongsecret000000000000000000000"));
    const int code = net().httpRequest(
        ZRNetManager::kGet, QStringLiteral("test/t"), {}, nullptr, QString(), cloud().apiBase(), true);
    config.SetValue(QStringLiteral("signSecret"), QJsonValue());
    EXPECT_EQ(code, kBadSignature);
}

TEST(RequestEncoders, PercentEncodingAndCurlEscapeKeepOnlyUnreserved)
{
    // Only letters, digits and - . _ ~ pass unchanged. A space becomes %20, not a plus, and %
    // itself becomes %25.
    EXPECT_EQ(
        ZRNetManager::percentEncodeUtf8(QStringLiteral("Az09-._~ +/%é")), QByteArray("Az09-._~%20%2B%2F%25%C3%A9"));
    // toFormBody sorts keys, renders the integer 1 as "1", and encodes the ampersand inside a
    // value so it cannot split the pair.
    EXPECT_EQ(ZRNetManager::toFormBody({ { QStringLiteral("b"), QStringLiteral("x&y") }, { QStringLiteral("a"), 1 } }),
        QByteArray("a=1&b=x%26y"));
    // curlEscape follows the same sorting and encoding rules but returns a QString.
    EXPECT_EQ(
        ZRNetManager::curlEscape({ { QStringLiteral("t"), QStringLiteral("a+b/c") }, { QStringLiteral("m"), 7 } }),
        QStringLiteral("m=7&t=a%2Bb%2Fc"));
    // The keys come out sorted because QJsonObject orders them. Compact leaves no whitespace,
    // matching the bodies the JSON post test expects.
    EXPECT_EQ(ZRNetManager::toJsonBody(
                  { { QStringLiteral("b"), 2 }, { QStringLiteral("a"), QStringLiteral("x") } }, QJsonDocument::Compact),
        QByteArray(R"({"a":"x","b":2})"));
}

} // namespace
