// Signed in, with another camera framed on the live page, the user plays back a
// second-platform camera's recorded day. A snapshot from the bar is named after
// the played camera. A recording started from the bar goes on while the demo
// cloud's stretches (ten seconds of video each) follow each other, until the
// user presses the button again, as the next stretch loads: the button (within reach all along) and the
// cell's badge show it recording exactly while its file is written, and the saved
// file holds the time it ran.
#include "ClientSession.h"
#include "PlaybackDay.h"
#include "PlaybackRequests.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kBar = QStringLiteral("OravinClass/wgt_VideoFunction/");
const QString kRecord = kBar + QStringLiteral("pBtn_Record");
const QString kBadge = QStringLiteral("OravinClass/m_pPlaybackWidget/WgtVideoInRecording");
const QString kToastOpen = QStringLiteral("OravinClass/WgtAlreadySave/pBtn_Open");
const QString kCamera = QStringLiteral("Front door");
const QString kCameraId = QStringLiteral("zr-demo-0001");

QStringList files(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({ pattern }, QDir::Files, QDir::Name);
}

} // namespace

TEST(EndToEnd, APlaybackRecordingLastsWhileTheBarSaysItRecordsAndFilesNameThePlayedCamera)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    // The live page frames another camera: a name taken from there would be wrong.
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    const QJsonObject liveCell = vntest::gridCell(0);
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, liveCell); }, 30000))
        << session.output().toStdString();
    ASSERT_TRUE(vntest::playDemoDay(session, kCamera, kCameraId, &error)) << error.toStdString();

    const QString captures = QDir(session.home()).filePath(QStringLiteral("vornVms/capture"));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kBar + QStringLiteral("pBtn_ScreenShot")); }));
    ASSERT_TRUE(session.click(kBar + QStringLiteral("pBtn_ScreenShot")));
    ASSERT_TRUE(session.waitFor([&] { return files(captures, QStringLiteral("*.jpg")).size() == 1; }, 15000))
        << session.output().toStdString();
    EXPECT_TRUE(files(captures, QStringLiteral("*.jpg")).first().startsWith(QStringLiteral("Front_door-")))
        << files(captures, QStringLiteral("*.jpg")).join(QLatin1Char(' ')).toStdString();

    // Recording across two stretch ends: button, badge and file agree all along.
    const QString records = QDir(session.home()).filePath(QStringLiteral("vornVms/record"));
    const int stretchesBefore = vntest::cloudPlaybacks(session, kCameraId).size();
    ASSERT_TRUE(session.click(kRecord));
    QElapsedTimer ran;
    ran.start();
    ASSERT_TRUE(session.waitFor([&] { return files(records, QStringLiteral("*.part")).size() == 1; }, 5000))
        << session.output().toStdString();
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kBadge); }, 3000));
    QStringList disagreements;
    qint64 secondEndAt = -1;
    while (secondEndAt < 0 || ran.elapsed() < secondEndAt + 3000) {
        ASSERT_LT(ran.elapsed(), 60000) << "two stretch ends did not come";
        const bool recording = session.property(kRecord, QStringLiteral("checked")).toBool();
        // Within reach all along, also while the next stretch loads: a press then must stop the recording.
        const bool reachable = session.visible(kRecord);
        const bool badge = session.visible(kBadge);
        const int writing = files(records, QStringLiteral("*.part")).size();
        if (!recording || !reachable || !badge || writing != 1)
            disagreements << QStringLiteral("%1 ms: button %2 (shown %3), badge %4, files written %5")
                                 .arg(ran.elapsed())
                                 .arg(recording)
                                 .arg(reachable)
                                 .arg(badge)
                                 .arg(writing);
        if (secondEndAt < 0 && vntest::cloudPlaybacks(session, kCameraId).size() >= stretchesBefore + 2)
            secondEndAt = ran.elapsed();
        QThread::msleep(250);
    }
    EXPECT_TRUE(disagreements.isEmpty()) << disagreements.join(QLatin1Char('\n')).toStdString();

    // The second press stops it, pressed while the next stretch loads: nothing is written any more and
    // all of it is one file.
    ASSERT_TRUE(session.waitFor(
        [&] { return vntest::cloudPlaybacks(session, kCameraId).size() >= stretchesBefore + 3; }, 30000));
    ASSERT_TRUE(session.click(kRecord)) << "the button is out of reach while the stretch loads";
    const double ranSeconds = ran.elapsed() / 1000.0;
    const int stretches = vntest::cloudPlaybacks(session, kCameraId).size() - stretchesBefore + 1;
    ASSERT_TRUE(session.waitFor([&] {
        return files(records, QStringLiteral("*.part")).isEmpty() && !files(records, QStringLiteral("*.mp4")).isEmpty();
    })) << session.output().toStdString();
    EXPECT_FALSE(session.property(kRecord, QStringLiteral("checked")).toBool());
    EXPECT_TRUE(session.waitFor([&] { return !session.visible(kBadge); }, 3000));
    const QStringList saved = files(records, QStringLiteral("*.mp4"));
    ASSERT_EQ(saved.size(), 1) << saved.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(saved.first().startsWith(QStringLiteral("Front_door-"))) << saved.first().toStdString();
    const QString file = QDir(records).filePath(saved.first());
    // All the time it ran, less the loading of each stretch and its first key frame: on a loaded
    // machine that takes up to a few seconds, which is no media; a lost stretch is 10 s.
    const double seconds = vntest::fileSeconds(file);
    EXPECT_LE(seconds, ranSeconds + 1.0);
    EXPECT_GE(seconds, ranSeconds - 2.5 * stretches) << stretches << " stretches in " << ranSeconds << " s";
    // The saved-file toast names the file.
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kToastOpen); }, 10000));
    EXPECT_EQ(session.property(kToastOpen, QStringLiteral("toolTip")).toString(), QDir::toNativeSeparators(file));

    // Stopped means stopped: no file starts again while the playback goes on.
    QThread::msleep(1500);
    EXPECT_FALSE(session.property(kRecord, QStringLiteral("checked")).toBool());
    EXPECT_TRUE(files(records, QStringLiteral("*.part")).isEmpty());
    EXPECT_EQ(files(records, QStringLiteral("*.mp4")).size(), 1);
}
