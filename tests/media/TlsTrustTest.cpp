// Every HTTPS and media client of the program against a server whose
// certificate is not trusted, and against the demo certificate at the place
// the run script puts it, with the "caCertificate" setting absent both times.
#include "provider/tls/TlsTrust.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetBaseMgr.h"
#include "cloud/ZRNetManager.h"
#include "foundation/HttpClient.h"
#include "provider/logbase/AppPaths.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/player/IMediaPlayerCallback.h"
#include "provider/player/SdkHttp.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/zrplayer/IZRPlayer.h"
#include "storeclient/DigitalStoreManager.h"
#include "storeclient/PersonalNetMgr.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "webimage/ZRWebImageManager.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QSet>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <atomic>
#include <functional>
#include <memory>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// The account logged in for every test; its current token is read from the cloud in SetUp.
constexpr const char* kPhone = "13800000000";
// Second-platform device whose live stream URL is built in SetUp.
constexpr const char* kZrDevice = "zr-demo-0001";

// The outcome of one client: -1 while it runs, then 1 played or answered, 0 refused.
struct Outcome {
    // Clients poll for state >= 0, so -1 keeps the wait going until a callback or event sets the
    // result.
    std::atomic<int> state { -1 };
};

struct SdkPlayerLog : pel::IMediaPlayerCallback {
    Outcome outcome;
    void OnPlaying() override { outcome.state = 1; }
    void OnError(int) override { outcome.state = 0; }
};

// Plain callback for IZRPlayer: `user` is the Outcome given to SetCallback. Statuses other than
// playing and open-failed leave the state unchanged, so the wait goes on.
void zrStatus(int status, void* user)
{
    auto* outcome = static_cast<Outcome*>(user);
    if (status == ZR_PLAYER_STATUS_PLAYING)
        outcome->state = 1;
    else if (status == ZR_PLAYER_STATUS_OPEN_FAILED)
        outcome->state = 0;
}

class TlsTrustTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        // Each test starts its own cloud, because `media` is a member of the fixture.
        ASSERT_TRUE(media.start(&error)) << error.toStdString();
        // What the run script leaves: the setting absent, its default place used.
        Base::CSingleton<VnLocalConfig>::Instance().SetValue(QStringLiteral("caCertificate"), QJsonValue());
        ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
        login.setPhone(kPhone);
        login.setToken(media.cloud().currentToken(kPhone));
        sdkToken = media.sdkToken();
        sdkStream = media.streamUrl(MediaCloud::kOnlineDevice);
        // %1 is used twice, giving
        // "media/live/zr-demo-0001.flv?AuthorizationToken=<token>&mac_id=zr-demo-0001". The token
        // is percent-encoded because it is placed in a query value.
        zrStream = media.cloud().root()
            + QStringLiteral("media/live/%1.flv?AuthorizationToken=%2&mac_id=%1")
                  .arg(kZrDevice, QString::fromLatin1(QUrl::toPercentEncoding(login.token())));
        ASSERT_FALSE(sdkToken.empty());
        ASSERT_FALSE(sdkStream.empty());
        // Players bind to this window, so it is shown before any client plays.
        window.resize(160, 90);
        window.show();
    }

    void placeDemoCertificateAtDefault()
    {
        const QString target = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("democloud/cert.pem"));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(target).absolutePath()));
        // QFile::copy does not overwrite an existing file, so a certificate left by an earlier
        // test is removed first.
        QFile::remove(target);
        ASSERT_TRUE(QFile::copy(media.cloud().caCertificatePath(), target));
        // Confirms TlsTrust looks at this default place, since the setting was cleared in SetUp.
        ASSERT_EQ(vn::TlsTrust::extraCertificatePath(), target);
    }

    // Runs each client once; the name of every client whose result is not `expected`.
    QStringList clientsNotAnswering(bool expected)
    {
        const QString root = media.cloud().root();
        QTemporaryDir downloads;
        // Each entry returns true when its client got an answer at the transport level. The
        // request-style calls compare against kRequestFailed, so an error reply from the server
        // still counts as answered. Twelve clients are listed, and std::map runs them in name
        // order.
        const std::map<QString, std::function<bool()>> answered {
            { "request core",
                [] {
                    QJsonObject reply;
                    return Base::CSingleton<ZRNetManager>::Instance().fetchCameraList(kPhone, reply)
                        != ZRNetManager::kRequestFailed;
                } },
            { "file fetcher",
                [&] {
                    return !Base::CSingleton<ZRNetBaseMgr>::Instance()
                                .getFileDataRequest(root + "files/small.bin")
                                .isEmpty();
                } },
            { "download",
                [&] {
                    vn::DownloadContext context;
                    return vn::HttpClient::DownLoadFile((root + "files/small.bin").toStdString(),
                               downloads.filePath("small.bin").toStdString(), context)
                        == 0;
                } },
            { "web image",
                [&] {
                    QByteArray bytes;
                    ZRWebImageManager::downloadImage(root + "files/small.bin", bytes);
                    return !bytes.isEmpty();
                } },
            { "gateway",
                [] {
                    QJsonObject reply;
                    return Base::CSingleton<PersonalNetMgr>::Instance().httpRequest(
                               QStringLiteral("appapi/group/getAllGroup"), {}, &reply, false)
                        != ZRNetManager::kRequestFailed;
                } },
            { "store service",
                [] {
                    QJsonObject reply;
                    return Base::CSingleton<DigitalStoreManager>::Instance().getWeixinPush(&reply, nullptr)
                        != ZRNetManager::kRequestFailed;
                } },
            { "store download",
                [&] {
                    return Base::CSingleton<DigitalStoreManager>::Instance().downloadFile(
                        root + "files/small.bin", downloads.filePath("store.bin"), 5000);
                } },
            { "SDK services",
                [&] {
                    return pel::SdkRestCall("GET", QStringLiteral("v1/user/devices"), QJsonObject(), sdkToken)
                        .transportOk;
                } },
            { "SDK media requests",
                [&] { return pel::SdkGet(QStringLiteral("v1/sections"), {}, sdkToken).transportOk; } },
            { "SDK player", [&] { return playSdk(); } },
            { "second-platform player", [&] { return playZr(); } },
            { "media engine", [&] { return playEngine(); } },
        };
        // Names of the clients whose result differed from `expected`; an empty list means all of
        // them behaved alike.
        QStringList wrong;
        for (const auto& [name, run] : answered) {
            if (run() != expected)
                wrong << name;
        }
        return wrong;
    }

    bool playSdk()
    {
        pel::IMediaPlayer::Init("app", "key", "");
        auto player = pel::IMediaPlayer::CreatePlayer(0);
        SdkPlayerLog log;
        player->AttachWindow(&window);
        player->SetCallback(&log);
        pel::_PlayerInfo info;
        info.deviceId = MediaCloud::kOnlineDevice;
        info.token = sdkToken;
        player->Play(&info);
        // A timeout leaves the state at -1, which counts as not played.
        waitUntil([&] { return log.outcome.state >= 0; }, 10000);
        player->Stop();
        // The callback is cleared before `log` goes out of scope, so a late callback cannot reach
        // it.
        player->SetCallback(nullptr);
        return log.outcome.state == 1;
    }

    bool playZr()
    {
        std::unique_ptr<IZRPlayer> player(IZRPlayer::CreatePlayer());
        Outcome outcome;
        player->BindWindow(&window);
        player->SetCallback(&zrStatus, &outcome);
        // A false Start counts as a refusal at once, without waiting for a status.
        if (!player->Start(zrStream.toUtf8().constData(), 0, 0))
            return false;
        waitUntil([&] { return outcome.state >= 0; }, 10000);
        player->Stop();
        return outcome.state == 1;
    }

    bool playEngine()
    {
        Outcome outcome;
        vnmedia::MediaEngine engine;
        engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int, int) {
            if (event == vnmedia::EngineEvent::Playing)
                outcome.state = 1;
            else if (event == vnmedia::EngineEvent::OpenFailed)
                outcome.state = 0;
        });
        engine.bindWindow(&window);
        vnmedia::EngineOptions options;
        options.live = true;
        // The engine is given the bundle TlsTrust builds, so it trusts the same authorities as the
        // other clients.
        options.caFile = vn::TlsTrust::caBundleFile();
        engine.play(sdkStream, options);
        waitUntil([&] { return outcome.state >= 0; }, 10000);
        engine.stop();
        return outcome.state == 1;
    }

    MediaCloud media;
    std::string sdkToken;
    std::string sdkStream;
    QString zrStream;
    QWidget window;
};

TEST_F(TlsTrustTest, AServerOutsideTheTrustIsRefusedByEveryClientBeforeItSeesARequest)
{
    // Clears the record of requests the set-up made, so the count below covers only the clients.
    ASSERT_TRUE(media.cloud().resetControl());
    EXPECT_EQ(clientsNotAnswering(false), QStringList());
    // Zero requests seen means each refusal happened before any request got through, not as an
    // error reply to one.
    EXPECT_EQ(media.cloud().seenRequests(), 0);
}

TEST_F(TlsTrustTest, TheDemoCertificateAtItsDefaultPlaceIsTrustedByEveryClient)
{
    placeDemoCertificateAtDefault();
    // With the certificate at its default place, all twelve clients must get an answer.
    EXPECT_EQ(clientsNotAnswering(true), QStringList());
}

// The bundle for curl and FFmpeg keeps the system's authorities beside the
// extra one, so a public server stays reachable while the demo cloud is trusted.
TEST_F(TlsTrustTest, TheBundleHoldsTheSystemAuthoritiesAndTheExtraCertificate)
{
    placeDemoCertificateAtDefault();
    QFile bundle(QString::fromStdString(vn::TlsTrust::caBundleFile()));
    ASSERT_TRUE(bundle.open(QIODevice::ReadOnly));
    const QList<QSslCertificate> trusted = QSslCertificate::fromData(bundle.readAll());
    const QList<QSslCertificate> demo = QSslCertificate::fromPath(media.cloud().caCertificatePath());
    ASSERT_EQ(demo.size(), 1);
    EXPECT_TRUE(trusted.contains(demo.first()));
    const QList<QSslCertificate> system = QSslConfiguration::systemCaCertificates();
    // Set equality means the bundle holds the system authorities and the demo certificate, and
    // nothing else.
    EXPECT_EQ(QSet<QSslCertificate>(trusted.begin(), trusted.end()),
        QSet<QSslCertificate>(system.begin(), system.end()) + QSet<QSslCertificate>(demo.begin(), demo.end()));

    // The bundle is kept between calls, but not past a change of the extra certificate.
    ASSERT_TRUE(QFile::remove(vn::TlsTrust::extraCertificatePath()));
    // Asking again after the extra certificate is gone must rebuild the bundle without it, instead
    // of returning the copy kept from before.
    QFile rebuilt(QString::fromStdString(vn::TlsTrust::caBundleFile()));
    ASSERT_TRUE(rebuilt.open(QIODevice::ReadOnly));
    EXPECT_FALSE(QSslCertificate::fromData(rebuilt.readAll()).contains(demo.first()));
}

// A play asks for its stream over a connection an earlier request left open.
TEST_F(TlsTrustTest, SdkRequestsInARowShareOneConnection)
{
    placeDemoCertificateAtDefault();
    ASSERT_TRUE(media.cloud().resetControl()); // forgets the set-up's own requests
    const pel::SdkQuery query { { QStringLiteral("deviceId"), QString::fromStdString(MediaCloud::kOnlineDevice) } };
    for (int i = 0; i < 3; ++i)
        ASSERT_EQ(pel::SdkGet(QStringLiteral("v1/stream"), query, sdkToken).code, 0);
    const QJsonArray requests = media.cloud().requests(QStringLiteral("/sdk/v1/stream"));
    ASSERT_EQ(requests.size(), 3);
    QSet<int> ports;
    for (const QJsonValue& request : requests)
        ports.insert(request.toObject().value(QStringLiteral("remotePort")).toInt());
    // The server saw every request come from one client port, so one connection was reused. A port
    // of 0 would mean the field was missing, which is why 0 is excluded.
    EXPECT_EQ(ports.size(), 1);
    EXPECT_FALSE(ports.contains(0));
}

} // namespace
