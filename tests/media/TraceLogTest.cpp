// At the most detailed log level, a whole session (login, device lists, live
// video of both platforms, usage statistics, a failed request) leaves none
// of the demo cloud's personal values or secrets in the log.
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/DESCipher.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QUrl>

namespace {

using vntest::waitUntil;

// Device ids from the demo cloud's fixture; the test waits until both are in the camera cache.
const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kZrDevice = QStringLiteral("zr-demo-0001");

class TraceLogTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }
    static ZRNetManager& net() { return Base::CSingleton<ZRNetManager>::Instance(); }

    // Every personal value and secret of the fixture, and what the session derives from them.
    QStringList secrets() const
    {
        const QJsonObject fixture = media->cloud().fixtureData();
        QStringList values { fixture.value("signSecret").toString(), fixture.value("playbackSignSecret").toString() };
        for (const char* key : { "appKey", "signKey", "desKey" })
            values << fixture.value("statistics").toObject().value(key).toString();
        for (const QJsonValue& account : fixture.value("accounts").toArray()) {
            const QJsonObject a = account.toObject();
            const QString password = a.value("password").toString();
            values << a.value("phone").toString() << a.value("token").toString() << password
                   << QString::fromLatin1(QCryptographicHash::hash(password.toUtf8(), QCryptographicHash::Md5).toHex());
            values << media->cloud().currentToken(a.value("phone").toString());
        }
        for (const QJsonValue& device : fixture.value("devices").toArray())
            values << device.toObject().value("jwtoken").toString();
        for (const QJsonValue& app : fixture.value("vssApps").toArray())
            values << app.toObject().value("appSecret").toString();
        const QJsonObject voip = fixture.value("voip").toObject();
        for (const char* key : { "registerAppSecret", "imsAppSecret" })
            values << voip.value(key).toString();
        const QJsonObject sdk = fixture.value("sdk").toObject();
        values << sdk.value("token").toString();
        // Iterating a QJsonObject yields its values, here one object per SDK account.
        for (const QJsonValue& account : sdk.value("accounts").toObject())
            values << account.toObject().value("token").toString();
        QString encryptedUserId;
        DESCipher::Encrypt(fixture.value("accounts").toArray().first().toObject().value("phone").toString(),
            fixture.value("statistics").toObject().value("desKey").toString(), &encryptedUserId);
        values << encryptedUserId;
        values << QString::fromLatin1(kSmsCode);
        // Empty strings are dropped because every line contains the empty string and would fail
        // the check; duplicates are dropped so each value is checked once.
        values.removeAll(QString());
        values.removeDuplicates();
        return values;
    }

    // Sent in the refused SMS login, so it goes out in a request and must not appear in the log.
    static constexpr const char* kSmsCode = "482913";
    // Two display windows, for live cells 0 and 1.
    QWidget cells[2];
};

TEST_F(TraceLogTest, ASessionLeavesNoPersonalValueOrSecretInTheLog)
{
    prepare(kSdkDevice, QSize(64, 36));
    vntest::LogCapture capture;
    // Capture starts before the level is set to 0, the most detailed, so every line of the session
    // is recorded.
    SetLogLevel(0);

    // Login by password and, refused, by SMS code.
    QString data;
    QString msg;
    ASSERT_EQ(net().loginByPassword(QStringLiteral("demo"), QStringLiteral("demo1234"), &data, &msg), 0)
        << msg.toStdString();
    const QJsonObject user = QJsonDocument::fromJson(data.toUtf8()).object();
    // The SMS login must be refused, but the code has still gone out in its request.
    EXPECT_NE(net().loginBySms(user.value("phone").toString(), QString::fromLatin1(kSmsCode), &data, &msg), 0);
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(user.value("phone").toString());
    login.setToken(user.value("token").toString());
    ASSERT_FALSE(login.token().isEmpty());

    // Device lists of both platforms.
    if (!core().getVideoManager(0))
        core().Initialize();
    dataCore().Initialize();
    dataCore().slotLoginSuccess();
    // Both devices in the cache and an SDK token present show that the device lists of both
    // platforms have arrived.
    ASSERT_TRUE(waitUntil(
        [] {
            CameraInfo info;
            return FindCameraInfo(kSdkDevice, &info) && FindCameraInfo(kZrDevice, &info)
                && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
        },
        15000));

    // Live video of both platforms.
    for (int i = 0; i < 2; ++i) {
        cells[i].resize(160, 90);
        cells[i].show();
        core().attachWindow(i, &cells[i]);
        core().attachZrWindow(i, &cells[i]);
    }
    core().AttachDeviceAsync(kSdkDevice, 0);
    core().AttachDeviceAsync(kZrDevice, 1);
    // Cell 0 plays the SDK device and cell 1 the second-platform device; each must reach playing
    // within 20 seconds.
    EXPECT_TRUE(waitUntil([] { return GetVideoLiveInfo(0)->playStatus.load() == PLAY_STATUS_PLAYING; }, 20000));
    EXPECT_TRUE(waitUntil([] { return GetVideoLiveInfo(1)->playStatus.load() == PLAY_STATUS_PLAYING; }, 20000));

    // Usage statistics, and a request that fails with its query in the error text.
    const int uploads = media->cloud().requests("/api/event/statistic/addEvent").size();
    net().addStatisticEvent(QStringLiteral("pcpersonal_login_success"), 12, kZrDevice);
    // Exactly one statistics upload reached the cloud.
    EXPECT_EQ(media->cloud().requests("/api/event/statistic/addEvent").size(), uploads + 1);
    // The next camera list request gets HTTP 500, so the failure path, which puts the query in its
    // error text, also writes to the log.
    ASSERT_TRUE(media->cloud().queueReply(QJsonObject {
        { "path", "/api/camera/tessaline/v3/cam/list_new" }, { "httpStatus", 500 }, { "body", "busy" } }));
    QJsonObject list;
    EXPECT_EQ(net().fetchCameraList(login.phone(), list), ZRNetManager::kRequestFailed);

    core().StopAll();
    // The condition is never true, so this only pauses for 300 ms while the players stop.
    waitUntil([] { return false; }, 300);
    core().Logout();

    const QString log = QString::fromStdString(capture.text());
    // These markers prove that request bodies and signing strings were logged at all; without them
    // the secret check below could pass without checking anything.
    EXPECT_TRUE(log.contains(QStringLiteral("requetBody:")));
    EXPECT_TRUE(log.contains(QStringLiteral("forSignStr:")));
    for (const QString& secret : secrets()) {
        // Secrets can also appear URL-encoded in logged URLs, so both forms are searched.
        const QString encoded = QString::fromLatin1(QUrl::toPercentEncoding(secret));
        // The log is checked line by line, so a failure names the secret and shows the line that
        // contains it.
        for (const QString& line : log.split(QLatin1Char('\n'))) {
            EXPECT_FALSE(line.contains(secret) || line.contains(encoded))
                << secret.toStdString() << " in: " << line.toStdString();
        }
    }
}

} // namespace
