// The demo cloud's push stream: it opens only with the account's own current
// token, carries every push of the account to each of its open streams and
// to no other account, and ends once its token has been replaced; a quiet
// stream carries heartbeats, and what a frozen stream took comes again on a
// stream opened from the number its reader expected next.
#include "DemoCloudTest.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "tests/support/Wait.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>

#include <memory>

namespace {

// Upper bound for each wait below; the heartbeat check also expects a heartbeat line within this
// much silence.
constexpr int kWaitMs = 10000;
// A second demo account; the refusal test asserts the cloud has a current token for it before
// relying on it.
const QString kSecondPhone = QStringLiteral("13800000002");

// One push stream held open, with the push types it has carried so far.
class StreamReader {
public:
    // from: the query's "from", none when negative.
    StreamReader(vntest::DemoCloudFixture& cloud, const QString& phone, const QString& token, qint64 from = -1)
    {
        // The account is named in the query. "from" is appended only for a non-negative value, so
        // the default of -1 opens a stream that starts with what is new.
        QString target = cloud.root() + QStringLiteral("gw/push/v1/stream?userName=") + phone;
        if (from >= 0)
            target += QStringLiteral("&from=%1").arg(from);
        QNetworkRequest request((QUrl(target)));
        // The demo cloud's CA certificate is trusted on top of the defaults, so the HTTPS
        // connection to it verifies.
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setCaCertificates(QSslCertificate::fromPath(cloud.caCertificatePath()));
        request.setSslConfiguration(tls);
        // An empty token sends no header at all, which is the "no token" case of the refusal test.
        if (!token.isEmpty())
            request.setRawHeader("AuthorizationToken", token.toUtf8());
        // m_reply is declared after m_network, so it is destroyed first, before the manager that
        // created it.
        m_reply.reset(m_network.get(request));
        // A chunk may end mid-line, so bytes collect in m_pending and only newline-terminated
        // lines are parsed. For example, the chunk {"type":"hello"}\n{"ty yields one line and
        // keeps {"ty for the next chunk.
        QObject::connect(m_reply.get(), &QNetworkReply::readyRead, [this] {
            m_pending += m_reply->readAll();
            for (int end = m_pending.indexOf('\n'); end >= 0; end = m_pending.indexOf('\n')) {
                // A line that is not a JSON object becomes an empty object with an empty type, so
                // lines and types stay index for index.
                lines << QJsonDocument::fromJson(m_pending.left(end)).object();
                types << lines.last().value(QStringLiteral("type")).toString();
                m_pending.remove(0, end + 1);
            }
        });
    }

    // The stream is open once the server greeted it.
    bool waitOpen()
    {
        // The refusal test relies on a refused stream never reaching this greeting.
        return vntest::waitUntil([this] { return types.contains(QStringLiteral("hello")); }, kWaitMs);
    }
    bool waitFinished()
    {
        // True once the reply has ended for any reason, whether refused by the server or closed
        // after its token was replaced.
        return vntest::waitUntil([this] { return m_reply->isFinished(); }, kWaitMs);
    }
    // Reads 0 while no status has arrived.
    int httpStatus() const { return m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(); }
    int carried(const QString& type) const { return types.count(type); }

    QStringList types;
    QList<QJsonObject> lines;

private:
    QNetworkAccessManager m_network;
    std::unique_ptr<QNetworkReply> m_reply;
    QByteArray m_pending;
};

class PushStreamTest : public DemoCloudTest {
protected:
    // Without a phone the request has no "phone" member, and the tests expect such pushes to reach
    // the demo account's streams. The queued flag must be true or the test stops.
    void pushRaw(const QString& type, const QString& phone = QString())
    {
        QJsonObject request { { "kind", "raw" }, { "type", type } };
        if (!phone.isEmpty())
            request.insert(QStringLiteral("phone"), phone);
        ASSERT_TRUE(cloud().push(request).value(QStringLiteral("queued")).toBool());
    }
};

TEST_F(PushStreamTest, AStreamWithoutTheAccountsOwnTokenIsRefused)
{
    const QString demoToken = cloud().currentToken(demoPhone());
    const QString secondToken = cloud().currentToken(kSecondPhone);
    ASSERT_FALSE(secondToken.isEmpty());
    struct Case {
        const char* name;
        QString token;
        int httpStatus;
    };
    // A missing or unknown token is expected to give 401, while a valid token of another account
    // gives 403.
    for (const Case& refused : { Case { "no token", QString(), 401 }, Case { "a made-up token", "not-a-token", 401 },
             Case { "another account's token", secondToken, 403 } }) {
        // Each reader lives only for its loop round, so its connection is gone before the next
        // case opens.
        StreamReader stream(cloud(), demoPhone(), refused.token);
        ASSERT_TRUE(stream.waitFinished()) << refused.name;
        EXPECT_EQ(stream.httpStatus(), refused.httpStatus) << refused.name;
        EXPECT_FALSE(stream.types.contains(QStringLiteral("hello"))) << refused.name;
    }

    // Queued while no stream of the account is open; the account's own stream, opened afterwards,
    // must still carry it exactly once.
    pushRaw(QStringLiteral("grpc_secret"));
    StreamReader own(cloud(), demoPhone(), demoToken);
    ASSERT_TRUE(own.waitOpen());
    EXPECT_TRUE(vntest::waitUntil([&] { return own.carried(QStringLiteral("grpc_secret")) == 1; }, kWaitMs))
        << "what the refused streams saw nothing of waited for the account's own";
}

TEST_F(PushStreamTest, EveryStreamOfTheAccountCarriesEveryPushAndNoOtherAccountsPushes)
{
    const QString token = cloud().currentToken(demoPhone());
    // All three streams are opened and greeted before the first push, so no push races a stream's
    // opening.
    StreamReader first(cloud(), demoPhone(), token);
    StreamReader second(cloud(), demoPhone(), token);
    StreamReader stranger(cloud(), kSecondPhone, cloud().currentToken(kSecondPhone));
    ASSERT_TRUE(first.waitOpen());
    ASSERT_TRUE(second.waitOpen());
    ASSERT_TRUE(stranger.waitOpen());

    constexpr int kPushes = 10;
    for (int i = 0; i < kPushes; ++i)
        pushRaw(QStringLiteral("grpc_demo"));
    pushRaw(QStringLiteral("grpc_second"), kSecondPhone);
    EXPECT_TRUE(vntest::waitUntil(
        [&] { return first.carried("grpc_demo") == kPushes && second.carried("grpc_demo") == kPushes; }, kWaitMs))
        << first.carried("grpc_demo") << " and " << second.carried("grpc_demo") << " of " << kPushes;
    EXPECT_TRUE(vntest::waitUntil([&] { return stranger.carried("grpc_second") == 1; }, kWaitMs));
    // Checked only after both waits succeeded, when each push has had time to land anywhere it
    // would.
    EXPECT_EQ(first.carried("grpc_second") + second.carried("grpc_second"), 0);
    EXPECT_EQ(stranger.carried("grpc_demo"), 0);
    // Delivered pushes leave nothing pending for the demo account.
    EXPECT_TRUE(cloud().pendingPushes(demoPhone()).isEmpty());
}

TEST_F(PushStreamTest, AStreamEndsWhenItsTokenIsReplacedAndTheNewTokenOpensAnother)
{
    // The singleton holds the client's current token; refreshUserToken below replaces it and
    // returns 0 on success.
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    const QString oldToken = login.token();
    StreamReader old(cloud(), demoPhone(), oldToken);
    ASSERT_TRUE(old.waitOpen());
    QString message;
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().refreshUserToken(oldToken, demoPhone(), &message), 0);
    ASSERT_NE(login.token(), oldToken);
    // The old stream must end on its own; its reader keeps the types it carried up to then.
    EXPECT_TRUE(old.waitFinished()) << "the stream of the replaced token ends";

    StreamReader renewed(cloud(), demoPhone(), login.token());
    ASSERT_TRUE(renewed.waitOpen());
    pushRaw(QStringLiteral("grpc_after"));
    EXPECT_TRUE(vntest::waitUntil([&] { return renewed.carried("grpc_after") == 1; }, kWaitMs));
    // The old stream finished before this push was queued, so any grpc_after on it would have
    // crossed to a replaced token.
    EXPECT_EQ(old.carried("grpc_after"), 0);
}

TEST_F(PushStreamTest, AFrozenStreamsPushesComeAgainFromTheNumberItsReaderExpectedAndQuietStreamsCarryHeartbeats)
{
    const QString token = cloud().currentToken(demoPhone());
    StreamReader stream(cloud(), demoPhone(), token);
    ASSERT_TRUE(stream.waitOpen());
    // The first line is the greeting, and its "next" is the number the next push will carry.
    // QJsonValue holds every JSON number as a double, hence isDouble.
    const QJsonValue next = stream.lines.first().value(QStringLiteral("next"));
    ASSERT_TRUE(next.isDouble()) << "the greeting names the number of the first push to come";

    // From here the cloud counts pushes as delivered while the open stream passes nothing on.
    ASSERT_TRUE(cloud().freezePushStreams());
    pushRaw(QStringLiteral("grpc_swallowed"));
    EXPECT_TRUE(vntest::waitUntil([] { return cloud().pendingPushes(demoPhone()).isEmpty(); }, kWaitMs))
        << "the frozen stream took it: the cloud counts it delivered";
    // A predicate that is never true turns this into a 6 s pause with events still processed. The
    // single greeting line must be all the frozen stream shows.
    vntest::waitUntil([] { return false; }, 6000);
    EXPECT_EQ(stream.lines.size(), 1) << "nothing more, not even a heartbeat";

    // Reopening from the greeted number replays what the frozen stream took, and the replayed
    // line's "seq" must equal that number.
    StreamReader again(cloud(), demoPhone(), token, qint64(next.toDouble()));
    ASSERT_TRUE(again.waitOpen());
    ASSERT_TRUE(vntest::waitUntil([&] { return again.carried("grpc_swallowed") == 1; }, kWaitMs));
    EXPECT_EQ(again.lines.last().value(QStringLiteral("seq")), next) << "each push carries its number";
    // A stream opened without "from" starts with what is new, so it must carry heartbeats but not
    // the replayed push.
    StreamReader fresh(cloud(), demoPhone(), token);
    ASSERT_TRUE(fresh.waitOpen());
    EXPECT_TRUE(vntest::waitUntil([&] { return fresh.carried("heartbeat") > 0; }, kWaitMs))
        << "a heartbeat line within " << kWaitMs << " ms of silence";
    EXPECT_EQ(fresh.carried("grpc_swallowed"), 0) << "a stream opened without a number starts with what is new";
}

} // namespace
