/*
 * These tests check the IZRPlayer contract against the simulated media cloud. Each test gets a
 * player bound to the fixture window, with its status callback routed into a StatusLog. It starts
 * the player on a signed address built by address() and polls for the expected statuses with
 * waitUntil. StatusLog gathers statuses under a mutex and notes whether any callback ran on the
 * GUI thread, which every stream test expects never happens. TearDown always calls Stop, so a test
 * that fails midway still ends its stream.
 */
#include "provider/zrplayer/IZRPlayer.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrlQuery>
#include <QWidget>

#include <memory>
#include <mutex>
#include <vector>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// Collects player statuses. The callback can run on the player's own threads while the test thread
// reads, so both callback and has take the mutex.
struct StatusLog {
    std::mutex mutex;
    std::vector<int> statuses;
    bool onGui = false;

    // The user pointer must be a StatusLog that outlives the player's use of it.
    static void callback(int status, void* user)
    {
        auto* self = static_cast<StatusLog*>(user);
        std::lock_guard<std::mutex> lock(self->mutex);
        self->statuses.push_back(status);
        // onGui is sticky: one callback on the application's main thread keeps it true for good.
        self->onGui = self->onGui || QThread::currentThread() == QCoreApplication::instance()->thread();
    }
    bool has(int status)
    {
        std::lock_guard<std::mutex> lock(mutex);
        return std::find(statuses.begin(), statuses.end(), status) != statuses.end();
    }
};

class ZRPlayerContractTest : public vntest::MediaCloudTest {
protected:
    // A failed ASSERT here ends the test before its body runs. The callback feeds the fixture's
    // log until a test points it elsewhere.
    void SetUp() override
    {
        prepare(kDevice, QSize(320, 180));
        player.reset(IZRPlayer::CreatePlayer());
        ASSERT_TRUE(player);
        ASSERT_TRUE(player->BindWindow(&window));
        player->SetCallback(&StatusLog::callback, &log);
    }
    void TearDown() override { player->Stop(); }

    // The signed address as the second platform hands it out.
    std::string address(const QString& kind, const QString& token)
    {
        // For kind "live" this gives root +
        // "media/live/zr-demo-0001.flv?AuthorizationToken=…&mac_id=zr-demo-0001". Any other kind
        // selects the mp4 file path instead.
        QUrlQuery query;
        // The token is percent-encoded before it goes into the query, so "not+a+token" is sent as
        // "not%2Ba%2Btoken" and its '+' signs are not read as spaces.
        query.addQueryItem("AuthorizationToken", QString::fromLatin1(QUrl::toPercentEncoding(token)));
        query.addQueryItem("mac_id", kDevice);
        const QString path = kind == "live" ? "media/live/%1.flv" : "media/files/%1.mp4";
        return (media->cloud().root() + path.arg(kDevice) + "?" + query.toString(QUrl::FullyEncoded)).toStdString();
    }
    QString loginToken() { return media->cloud().currentToken("13800000000"); }

    static constexpr const char* kDevice = "zr-demo-0001";
    std::unique_ptr<IZRPlayer> player;
    StatusLog log;
};

TEST_F(ZRPlayerContractTest, LiveStartReportsPlayingOffTheGuiThreadAndStops)
{
    QTemporaryDir dir;
    const QByteArray logFile = QFile::encodeName(dir.filePath("player.log"));
    player->SetLogFile(logFile.constData());
    player->SetUserInfoAndDevInfo("13800000000", kDevice, "Front door", "pc-1", "secret-token-value", 1);
    // Before any Start the player reports NO_STREAM.
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_NO_STREAM);

    const QString token = loginToken();
    ASSERT_FALSE(token.isEmpty());
    ASSERT_TRUE(player->Start(address("live", token).c_str(), 0, 0));
    ASSERT_TRUE(waitUntil([&] { return log.has(ZR_PLAYER_STATUS_PLAYING); }, 8000));
    // No status callback was delivered on the GUI thread.
    EXPECT_FALSE(log.onGui);
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_PLAYING);
    EXPECT_GE(player->GetPlayTime(), 0);

    const QByteArray shot = QFile::encodeName(dir.filePath("last.jpg"));
    player->Snapshot(shot.constData());
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(shot)));

    player->Stop();
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_STOPPED);

    QFile written(QString::fromLocal8Bit(logFile));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    const QByteArray text = written.readAll();
    // The log file must record statuses but hold neither the login token nor the secret handed
    // over at SetUserInfoAndDevInfo.
    EXPECT_TRUE(text.contains("status 1"));
    EXPECT_FALSE(text.contains(token.toUtf8()));
    EXPECT_FALSE(text.contains("secret-token-value"));
}

TEST_F(ZRPlayerContractTest, StreamFailuresGiveTheRestartStatuses)
{
    struct Case {
        const char* mode;
        bool goodToken;
        int status;
    };
    // Each case sets the cloud's stream mode for the device, then starts with either a fresh login
    // token or a literal bad one.
    const Case cases[] = {
        { "normal", false, ZR_PLAYER_STATUS_OPEN_FAILED }, // expired or foreign login token
        { "refuse", true, ZR_PLAYER_STATUS_OPEN_FAILED },
        { "cut", true, ZR_PLAYER_STATUS_STREAM_BROKEN },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode);
        // A fresh log for each case keeps an earlier case's status from satisfying this case's
        // wait.
        StatusLog statuses;
        player->SetCallback(&StatusLog::callback, &statuses);
        ASSERT_TRUE(media->setStreamMode(kDevice, c.mode, 600));
        ASSERT_TRUE(player->Start(address("live", c.goodToken ? loginToken() : "not+a+token").c_str(), 0, 0));
        EXPECT_TRUE(waitUntil([&] { return statuses.has(c.status); }, 8000));
        EXPECT_FALSE(statuses.onGui);
        player->Stop();
    }
}

TEST_F(ZRPlayerContractTest, PlaybackEndsWithTheSegmentEndStatus)
{
    player->SetSpeed(16);
    ASSERT_TRUE(player->Start(address("playback", loginToken()).c_str(), 1, 1));
    ASSERT_TRUE(waitUntil([&] { return log.has(ZR_PLAYER_STATUS_SEGMENT_END); }, 8000));
    EXPECT_TRUE(log.has(ZR_PLAYER_STATUS_PLAYING));
    // After SEGMENT_END the play time is at least 9000, and the player has stopped on its own.
    EXPECT_GE(player->GetPlayTime(), 9000);
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_STOPPED);
}

TEST_F(ZRPlayerContractTest, StopWhileOpeningEndsTheStream)
{
    ASSERT_TRUE(player->Start(address("live", loginToken()).c_str(), 0, 0));
    // Still opening: a running stream, which a caller must stop.
    EXPECT_NE(player->GetStatus(), ZR_PLAYER_STATUS_NO_STREAM);
    EXPECT_NE(player->GetStatus(), ZR_PLAYER_STATUS_STOPPED);
    player->Stop();
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_STOPPED);
    // Waits the full second with a never-true predicate, so a late PLAYING has time to arrive.
    waitUntil([] { return false; }, 1000);
    EXPECT_FALSE(log.has(ZR_PLAYER_STATUS_PLAYING));
}

TEST_F(ZRPlayerContractTest, RefusesWhatItCannotPlay)
{
    for (const char* url : { "", "file:///etc/passwd", "ftp://127.0.0.1/x.flv", "not a url" })
        EXPECT_FALSE(player->Start(url, 0, 0)) << url;
    EXPECT_FALSE(player->Start(nullptr, 0, 0));
    // Refused starts leave the player at NO_STREAM.
    EXPECT_EQ(player->GetStatus(), ZR_PLAYER_STATUS_NO_STREAM);

    const std::string longPath(1024, 'a');
    // Both a 1024-character path and recording with no stream are refused with -1.
    EXPECT_EQ(player->StartRecord(longPath.c_str()), -1);
    EXPECT_EQ(player->StartRecord("/tmp/not-playing.mp4"), -1);

    const int audio = player->AudioPlay();
    // Either result is accepted, so the test also passes on machines without an audio device.
    EXPECT_TRUE(audio == ZR_AUDIO_OK || audio == ZR_AUDIO_NO_DEVICE);
    QThread::msleep(100);
    // None of the refused calls reported any status.
    EXPECT_TRUE(log.statuses.empty());
}

} // namespace
