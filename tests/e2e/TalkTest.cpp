// Talk from the live page reaches a demo camera of each platform: with a
// private sound server whose microphone is a 440 Hz tone, the framed cell's
// talk button starts a call, the demo cloud receives its sound and keeps it as
// a WAV file, and a second press ends the call there.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"
#include "tests/support/SoundServer.h"

#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kBar = QStringLiteral("OravinClass/wgt_VideoFunction/");

// The demo cloud's record of the last call to the device, or an empty object.
QJsonObject lastCall(vntest::ClientSession& session, const QString& device)
{
    QJsonObject found;
    for (const QJsonValue talk : session.cloud().talks())
        if (talk.toObject().value(QStringLiteral("device")).toString() == device)
            found = talk.toObject();
    return found;
}

const QString kTalk = kBar + QStringLiteral("pBtn_Talk");
const QString kBadge = QStringLiteral("OravinClass/m_pPage0/WgtVideoItem#0/WgtVideoInTalk");
const QString kFrontDoor = QStringLiteral("zr-demo-0001");

// Signs in, plays Front door and talks to it until the cloud has a second of sound.
void talkToFrontDoor(vntest::ClientSession& session)
{
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Front door"), &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(0)); }, 30000))
        << session.output().toStdString();
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kTalk); }, 30000)) << "the camera can talk";
    ASSERT_TRUE(session.click(kTalk));
    ASSERT_TRUE(session.waitFor(
        [&] { return lastCall(session, kFrontDoor).value(QStringLiteral("seconds")).toDouble() >= 1; }, 30000))
        << session.output().toStdString();
    EXPECT_TRUE(session.visible(kBadge));
    EXPECT_TRUE(session.property(kTalk, QStringLiteral("checked")).toBool());
}

// Once a call ended without the user: the tip starts with `told`, the badge and the
// button are off and the cloud's side is over.
void expectCallEndedAndTold(vntest::ClientSession& session, const QString& told)
{
    // A microphone without sound is given ten seconds.
    EXPECT_TRUE(session.waitFor([&] { return session.text(QStringLiteral("VnTip/lab_Desc")).startsWith(told); }, 25000))
        << session.text(QStringLiteral("VnTip/lab_Desc")).toStdString() << "\n"
        << session.output().toStdString();
    EXPECT_FALSE(session.visible(kBadge));
    EXPECT_FALSE(session.property(kTalk, QStringLiteral("checked")).toBool());
    EXPECT_TRUE(session.waitFor([&] {
        return !lastCall(session, kFrontDoor).value(QStringLiteral("open")).toBool(true);
    })) << "the cloud's side of the call ended";
}

} // namespace

TEST(EndToEnd, TalkReachesACameraOfEachPlatform)
{
    vntest::SoundServer sound;
    sound.setTone(440);
    QString error;
    ASSERT_TRUE(sound.start(&error)) << error.toStdString();
    vntest::ClientSession session;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split2")));
    const struct {
        QString name;
        QString device;
    } cameras[] = { { QStringLiteral("Front door"), QStringLiteral("zr-demo-0001") },
        { QStringLiteral("Lobby"), QStringLiteral("sdk-demo-0001") } };
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(vntest::doubleClickCamera(session, cameras[i].name, &error)) << error.toStdString();
        ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 30000))
            << cameras[i].name.toStdString() << "\n"
            << session.output().toStdString();
    }

    const QString talk = kBar + QStringLiteral("pBtn_Talk");
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(cameras[i].name.toStdString());
        ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pPage0/WgtVideoItem#%1").arg(i)));
        ASSERT_TRUE(session.waitFor([&] {
            return session.property(kBar + QStringLiteral("deviceName"), QStringLiteral("toolTip"))
                .toString()
                .contains(cameras[i].name);
        }));
        ASSERT_TRUE(session.waitFor([&] { return session.visible(talk); }, 30000)) << "the camera can talk";
        ASSERT_TRUE(session.click(talk));
        // Two seconds of sound at the cloud.
        ASSERT_TRUE(session.waitFor(
            [&] { return lastCall(session, cameras[i].device).value(QStringLiteral("seconds")).toDouble() >= 2; },
            30000))
            << session.output().toStdString() << session.cloud().output().toStdString();
        ASSERT_TRUE(session.click(talk));
        ASSERT_TRUE(session.waitFor(
            [&] { return !lastCall(session, cameras[i].device).value(QStringLiteral("open")).toBool(true); }, 15000))
            << "the second press ends the call at the cloud";
        const QFileInfo wav(lastCall(session, cameras[i].device).value(QStringLiteral("file")).toString());
        EXPECT_EQ(wav.absolutePath(), QFileInfo(session.cloud().talkFolder()).absoluteFilePath());
        EXPECT_GE(wav.size(), 44 + 2 * 8000 * 2) << "two seconds of 16-bit sound kept";
    }
}

// A call to Front door under way, with a private sound server whose microphone is a tone.
class TalkEndToEnd : public ::testing::Test {
protected:
    void SetUp() override
    {
        sound.setTone(440);
        QString error;
        ASSERT_TRUE(sound.start(&error)) << error.toStdString();
        ASSERT_NO_FATAL_FAILURE(talkToFrontDoor(session));
    }

    vntest::SoundServer sound;
    vntest::ClientSession session;
};

// The microphone's sound server goes away in the middle of a call, as an unplugged
// microphone would: the call ends and the user is told why.
TEST_F(TalkEndToEnd, AMicrophoneThatStopsDuringACallEndsItAndSaysSo)
{
    sound.stop();
    expectCallEndedAndTold(session, QStringLiteral("对讲已结束：麦克风已断开或没有声音"));
}

// The cloud goes away in the middle of a call: the call is not shown alive.
TEST_F(TalkEndToEnd, ACloudOutageDuringACallEndsItAndSaysSo)
{
    ASSERT_EQ(session.cloud().send("POST", QStringLiteral("/control/outage"), R"({"down":true})").httpStatus, 200);
    // The call's own check or the stream under it sees the outage first; either is told.
    expectCallEndedAndTold(session, QStringLiteral("对讲已结束："));
    EXPECT_EQ(sound.microphoneReaders(), 0) << "the microphone is closed";
}
