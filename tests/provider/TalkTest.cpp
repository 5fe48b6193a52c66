// Calls of both platforms carry the microphone's sound to the demo cloud, end
// when the cloud does or the picture under them breaks, and tell a missing
// microphone apart.
#include "provider/logbase/SdkCodes.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/voip/VoipAudioInput.h"
#include "provider/voip/VoipEngine.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/SoundServer.h"

#include <gtest/gtest.h>

#include <QAudioDeviceInfo>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QThread>
#include <QWidget>
#include <QtEndian>

#include <atomic>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kToneHertz = 440;
constexpr int kSampleRate = 8000;
constexpr int kCallSeconds = 10;
constexpr int kEndLimitMs = 5000;

// The strongest frequency (2 Hz steps, 100..2000 Hz) of each whole second of a
// 16-bit mono 8 kHz WAV; empty when the file is not one.
std::vector<double> dominantPerSecond(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray data = file.readAll();
    if (data.size() < 44 || !data.startsWith("RIFF") || data.mid(8, 4) != "WAVE"
        || qFromLittleEndian<quint32>(data.constData() + 24) != kSampleRate
        || qFromLittleEndian<quint16>(data.constData() + 22) != 1
        || qFromLittleEndian<quint16>(data.constData() + 34) != 16)
        return {};
    const auto* samples = reinterpret_cast<const qint16*>(data.constData() + 44);
    const int count = (data.size() - 44) / 2;
    std::vector<double> result;
    for (int start = 0; start + kSampleRate <= count; start += kSampleRate) {
        double best = 0;
        double bestPower = -1;
        for (int hertz = 100; hertz <= 2000; hertz += 2) {
            // Goertzel: the power of one frequency over the window.
            const double coefficient = 2 * std::cos(2 * M_PI * hertz / kSampleRate);
            double previous = 0;
            double beforePrevious = 0;
            for (int i = 0; i < kSampleRate; ++i) {
                const double current = samples[start + i] + coefficient * previous - beforePrevious;
                beforePrevious = previous;
                previous = current;
            }
            const double power
                = previous * previous + beforePrevious * beforePrevious - coefficient * previous * beforePrevious;
            if (power > bestPower) {
                bestPower = power;
                best = hertz;
            }
        }
        result.push_back(best);
    }
    return result;
}

// One platform's way to talk to a demo device, seen from the provider's interface.
class Caller {
public:
    virtual ~Caller() = default;
    virtual const char* device() const = 0;
    // 0 when the call runs, else the platform's result.
    virtual int start() = 0;
    virtual void stop() = 0;
    virtual int noMicrophoneResult() const = 0;
    // The reason a call gives that ended because its microphone stopped.
    virtual int microphoneLostReason() const = 0;
    // Where the call's sign of life is asked for at the cloud.
    virtual QString alivePath() const = 0;
    // The reason the call ended by itself; 0 while it has not.
    int endedBy() const { return m_endedBy.load(); }

protected:
    std::atomic<int> m_endedBy { 0 };
};

// The voice-call engine calling Front door's box.
class VoipCaller : public Caller, public externalSignalingObserver {
public:
    explicit VoipCaller(const QJsonObject& voip)
    {
        CreateEngine();
        RegisterSignalingObserver(this);
        char user[100];
        m_registered = RegisterUser2IMSServerByVirtualAccount("talk-test",
                           voip.value(QStringLiteral("registerAppKey")).toString().toUtf8().constData(),
                           voip.value(QStringLiteral("registerAppSecret")).toString().toUtf8().constData(), user)
            == kVoipOk;
    }
    ~VoipCaller() override
    {
        DeregisterUserFromIMSServer();
        DeregisterSignalingObserver();
        EngineDispose();
    }
    const char* device() const override { return "zr-demo-0001"; }
    int start() override
    {
        if (!m_registered)
            return kVoipNotRegistered;
        m_session = GetAvailableSessionSeq();
        return Callout(m_session, "8610000000101_ims_Talk", 30);
    }
    void stop() override { Hangup(m_session); }
    int noMicrophoneResult() const override { return kVoipNoMicrophone; }
    int microphoneLostReason() const override { return kVoipNoMicrophone; }
    QString alivePath() const override { return QStringLiteral("/sdk/v1/voip/alive"); }

    void OnRecvCall(int, const char*, const char*, int, int, int, int) override { }
    void OnRecvHangup(int session, int reason, const char*, int, int) override
    {
        if (session == m_session && reason != 0)
            m_endedBy = reason;
    }

private:
    bool m_registered = false;
    int m_session = -1;
};

// The SDK player talking over Lobby's live picture.
class PlayerCaller : public Caller, public pel::IMediaPlayerCallback {
public:
    explicit PlayerCaller(const std::string& token)
        : m_player(pel::IMediaPlayer::CreatePlayer(0))
    {
        pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/");
        m_window.resize(320, 180);
        m_window.show();
        m_player->AttachWindow(&m_window);
        m_player->SetCallback(this);
        pel::_PlayerInfo info { device(), token, "", 0 };
        m_player->Play(&info);
    }
    ~PlayerCaller() override { m_player->Stop(); }
    const char* device() const override { return "sdk-demo-0001"; }
    int start() override
    {
        // One talks to a camera one sees.
        if (!vntest::waitUntil([this] { return m_playing.load(); }, 20000))
            return -100;
        return m_player->StartTalk();
    }
    void stop() override { m_player->StopTalk(); }
    int noMicrophoneResult() const override { return pel::PLAYER_TALK_NO_MICROPHONE; }
    int microphoneLostReason() const override { return pel::PLAYER_ERROR_TALK_MICROPHONE_LOST; }
    QString alivePath() const override { return QStringLiteral("/sdk/v1/talk/alive"); }

    void OnPlaying() override { m_playing = true; }
    void OnError(int code) override
    {
        if (code == pel::PLAYER_ERROR_TALK_ENDED || code == pel::PLAYER_ERROR_TALK_MICROPHONE_LOST)
            m_endedBy = code;
    }

private:
    QWidget m_window;
    std::shared_ptr<pel::IMediaPlayer> m_player;
    std::atomic<bool> m_playing { false };
};

enum class Platform { Second, Sdk };

std::string platformName(const ::testing::TestParamInfo<Platform>& info)
{
    return info.param == Platform::Second ? "SecondPlatform" : "Sdk";
}

class TalkTest : public ::testing::TestWithParam<Platform> {
protected:
    // The sound server goes first: Qt keeps the first one it reaches.
    static void SetUpTestSuite()
    {
        s_sound = new vntest::SoundServer;
        s_sound->setTone(kToneHertz);
        QString error;
        if (!s_sound->start(&error))
            s_failure = "sound server: " + error.toStdString();
        s_media = new vntest::MediaCloud;
        if (s_failure.empty() && !s_media->start(&error))
            s_failure = "demo cloud: " + error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete s_media;
        s_media = nullptr;
        delete s_sound;
        s_sound = nullptr;
    }
    void SetUp() override
    {
        ASSERT_TRUE(s_failure.empty()) << s_failure;
        if (s_soundGone)
            GTEST_SKIP() << "an earlier test of this process took the sound server away; run this one alone";
        SetVoipAudioInputFactory(nullptr);
        caller = makeCaller(GetParam(), *s_media);
    }
    void TearDown() override
    {
        caller.reset();
        s_media->cloud().resetControl();
    }

    static std::unique_ptr<Caller> makeCaller(Platform platform, vntest::MediaCloud& media)
    {
        if (platform == Platform::Second)
            return std::make_unique<VoipCaller>(media.cloud().fixtureData().value(QStringLiteral("voip")).toObject());
        return std::make_unique<PlayerCaller>(media.sdkToken());
    }
    // The demo cloud's record of the one call to the device.
    QJsonObject callOf(const char* device)
    {
        QJsonObject found;
        for (const QJsonValue talk : s_media->cloud().talks())
            if (talk.toObject().value(QStringLiteral("device")).toString() == QLatin1String(device))
                found = talk.toObject();
        return found;
    }

    static vntest::SoundServer* s_sound;
    static vntest::MediaCloud* s_media;
    static std::string s_failure;
    static bool s_soundGone;
    std::unique_ptr<Caller> caller;
};

vntest::SoundServer* TalkTest::s_sound = nullptr;
vntest::MediaCloud* TalkTest::s_media = nullptr;
std::string TalkTest::s_failure;
bool TalkTest::s_soundGone = false;

TEST_P(TalkTest, TheMicrophonesToneReachesTheCloud)
{
    ASSERT_EQ(caller->start(), 0);
    EXPECT_EQ(s_sound->microphoneReaders(), 1);
    QThread::sleep(kCallSeconds);
    caller->stop();
    EXPECT_EQ(s_sound->microphoneReaders(), 0) << "the microphone closes with the call";
    EXPECT_EQ(caller->endedBy(), 0) << "a call the user ends is not reported as dropped";

    const QJsonObject call = callOf(caller->device());
    ASSERT_FALSE(call.isEmpty()) << "the cloud saw no call";
    EXPECT_FALSE(call.value(QStringLiteral("open")).toBool()) << "the hang-up reached the cloud";
    EXPECT_GE(call.value(QStringLiteral("seconds")).toDouble(), kCallSeconds - 1.5);
    const std::vector<double> dominant = dominantPerSecond(call.value(QStringLiteral("file")).toString());
    int near = 0;
    for (const double hertz : dominant)
        near += std::abs(hertz - kToneHertz) <= kToneHertz * 0.05 ? 1 : 0;
    EXPECT_GE(near, 8) << "of " << dominant.size() << " seconds kept";
}

TEST_P(TalkTest, AnOutageEndsTheCallWithTheMicrophone)
{
    ASSERT_EQ(caller->start(), 0);
    ASSERT_TRUE(
        vntest::waitUntil([&] { return callOf(caller->device()).value(QStringLiteral("bytes")).toDouble() > 0; }, 5000))
        << "sound flows before the outage";
    QElapsedTimer clock;
    clock.start();
    ASSERT_EQ(s_media->cloud().send("POST", QStringLiteral("/control/outage"), R"({"down":true})").httpStatus, 200);
    EXPECT_TRUE(vntest::waitUntil([&] { return caller->endedBy() != 0; }, kEndLimitMs + 1000));
    EXPECT_LE(clock.elapsed(), kEndLimitMs);
    EXPECT_EQ(s_sound->microphoneReaders(), 0) << "the microphone is closed when the end is told";
    EXPECT_FALSE(callOf(caller->device()).value(QStringLiteral("open")).toBool(true)) << "the cloud ended its side";
}

// The cloud no longer knows the call while the rest of it, the live picture too, goes on:
// only the call's own check can tell, and it ends the call.
TEST_P(TalkTest, ACallTheCloudNoLongerKnowsEndsWithTheMicrophone)
{
    ASSERT_EQ(caller->start(), 0);
    ASSERT_EQ(s_sound->microphoneReaders(), 1);
    ASSERT_TRUE(s_media->cloud().queueCode(caller->alivePath(), pel::SDK_CODE_REFUSED));
    EXPECT_TRUE(vntest::waitUntil([&] { return caller->endedBy() != 0; }, kEndLimitMs));
    EXPECT_EQ(s_sound->microphoneReaders(), 0) << "the microphone is closed when the end is told";
}

// The live picture under an SDK call breaks while the cloud still keeps the call: the call
// goes with the picture, and the cloud's side is hung up.
TEST_P(TalkTest, ABrokenPictureEndsTheCallOverIt)
{
    if (GetParam() != Platform::Sdk)
        GTEST_SKIP() << "a second-platform call has no picture under it";
    const QString device = QString::fromLatin1(caller->device());
    // The picture is cut 5 s after it starts: the one the call starts over.
    caller.reset();
    ASSERT_TRUE(s_media->setStreamMode(device, QStringLiteral("cut"), 5000));
    caller = makeCaller(GetParam(), *s_media);
    const bool started = caller->start() == 0;
    s_media->setStreamMode(device, QStringLiteral("normal"));
    ASSERT_TRUE(started);
    EXPECT_TRUE(vntest::waitUntil([&] { return caller->endedBy() != 0; }, 5000 + kEndLimitMs));
    EXPECT_EQ(s_sound->microphoneReaders(), 0) << "the microphone is closed when the end is told";
    EXPECT_FALSE(callOf(caller->device()).value(QStringLiteral("open")).toBool(true)) << "the cloud's side was hung up";
}

// The sound server goes away in the middle of a call, as an unplugged microphone would:
// the call ends, says why, and the cloud's side ends too.
TEST_P(TalkTest, AMicrophoneThatStopsEndsTheCallAndSaysWhy)
{
    ASSERT_EQ(caller->start(), 0);
    ASSERT_TRUE(
        vntest::waitUntil([&] { return callOf(caller->device()).value(QStringLiteral("bytes")).toDouble() > 0; }, 5000))
        << "sound flows first";
    s_sound->stop();
    // Qt does not reach a sound server again once it lost it.
    s_soundGone = true;
    // Told at once when the input fails, else after ten seconds without sound.
    EXPECT_TRUE(vntest::waitUntil([&] { return caller->endedBy() != 0; }, 10000 + kEndLimitMs));
    EXPECT_EQ(caller->endedBy(), caller->microphoneLostReason());
    EXPECT_TRUE(vntest::waitUntil(
        [&] { return !callOf(caller->device()).value(QStringLiteral("open")).toBool(true); }, kEndLimitMs))
        << "the cloud's side of the call ended";
}

INSTANTIATE_TEST_SUITE_P(BothPlatforms, TalkTest, ::testing::Values(Platform::Second, Platform::Sdk), platformName);

// Without any sound server there is no microphone, which each platform tells apart.
class TalkWithoutMicrophoneTest : public TalkTest {
protected:
    static void SetUpTestSuite()
    {
        qputenv("PULSE_SERVER", "unix:/nonexistent/vornvms-no-sound-server");
        s_media = new vntest::MediaCloud;
        QString error;
        if (!s_media->start(&error))
            s_failure = "demo cloud: " + error.toStdString();
    }
    void SetUp() override
    {
        if (!QAudioDeviceInfo::defaultInputDevice().isNull())
            GTEST_SKIP() << "a microphone is reachable (Qt keeps the first sound server it reached)";
        TalkTest::SetUp();
    }
};

TEST_P(TalkWithoutMicrophoneTest, ANoMicrophoneResultOfItsOwn)
{
    EXPECT_EQ(caller->start(), caller->noMicrophoneResult());
    const QJsonObject call = callOf(caller->device());
    EXPECT_FALSE(call.value(QStringLiteral("open")).toBool(true)) << "no call is left open at the cloud";
}

INSTANTIATE_TEST_SUITE_P(
    BothPlatforms, TalkWithoutMicrophoneTest, ::testing::Values(Platform::Second, Platform::Sdk), platformName);

} // namespace
