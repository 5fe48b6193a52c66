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
