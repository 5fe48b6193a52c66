// Signed in, the user watches cameras: switches the live page to the 2 x 2
// grid, double-clicks four cameras in the device tree and sees each cell paint
// moving video, as the channel's video figures count it too; takes a snapshot
// and records a few seconds of the selected camera; stops them all.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// Path of the live page's video grid; each cell is a WgtVideoItem beneath it.
const QString kGrid = QStringLiteral("OravinClass/m_pPage0");
// Both platforms; the last one ends up in the selected window, with no free window left.
const QStringList kCameras { QStringLiteral("Front door"), QStringLiteral("Stock room"),
    QStringLiteral("Neighbour Door"), QStringLiteral("Lobby") };

// The one file of the suffix in the folder, once it is there and no longer grows.
QString finishedFile(vntest::ClientSession& session, const QString& folder, const QString& suffix)
{
    // Keeps the last path seen, so a timeout while exactly one file exists still returns it; it
    // stays empty if there never was exactly one.
    QString found;
    // Size from the previous poll; -1 means no poll yet, so the first sighting can never count as
    // settled.
    qint64 size = -1;
    session.waitFor(
        [&] {
            const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral("*.") + suffix }, QDir::Files);
            if (files.size() != 1)
                return false;
            // Settled only when the file is non-empty and the same size on two polls in a row:
            // sizes 0, 4096, 8192, 8192 settle on the fourth poll.
            const bool settled = files.first().size() > 0 && files.first().size() == size;
            size = files.first().size();
            found = files.first().absoluteFilePath();
            return settled;
        },
        15000);
    return found;
}

} // namespace

TEST(EndToEnd, TheUserWatchesFourCamerasInTheGridSavesASnapshotAndARecordingAndStopsAll)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split2")));
    // The plain form reads the figures later; the copy with "watch" set is polled until the grid
    // reports all four cells.
    const QJsonObject stats { { QStringLiteral("path"), kGrid },
        { QStringLiteral("cell"), QStringLiteral("WgtVideoItem") } };
    QJsonObject watch = stats;
    watch.insert(QStringLiteral("watch"), true);
    ASSERT_TRUE(session.waitFor([&] {
        return session.request(QStringLiteral("videoStats"), watch).value(QStringLiteral("cells")).toArray().size()
            == 4;
    }));
    // Taken before the first double-click; each cell's first paint must come after it, so the
    // frames counted come from this run.
    const qint64 playedAt = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < kCameras.size(); ++i) {
        ASSERT_TRUE(vntest::doubleClickCamera(session, kCameras.at(i), &error)) << error.toStdString();
        // Cameras fill the grid in tree order, so camera i is expected in cell i.
        EXPECT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 30000))
            << kCameras.at(i).toStdString() << " in cell " << i << "\n"
            << session.output().toStdString();
    }
    // All four at once.
    for (int i = 0; i < kCameras.size(); ++i)
        EXPECT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 10000))
            << "cell " << i;
    const QJsonObject figures = session.request(QStringLiteral("videoStats"), stats);
    EXPECT_GT(figures.value(QStringLiteral("longestGapMs")).toInt(), 0);
    const QJsonArray cells = figures.value(QStringLiteral("cells")).toArray();
    ASSERT_EQ(cells.size(), 4);
    for (int i = 0; i < kCameras.size(); ++i) {
        const QJsonObject video = cells.at(i).toObject();
        // More than one paint per cell shows the picture keeps changing rather than showing a
        // single frame.
        EXPECT_GT(video.value(QStringLiteral("painted")).toInt(), 1) << "cell " << i;
        EXPECT_GT(video.value(QStringLiteral("firstPaintMs")).toDouble(), double(playedAt)) << "cell " << i;
    }

    const QDir media(QDir(session.home()).filePath(QStringLiteral("vornVms")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("OravinClass/pBtn_ScreenShot")); }));
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_ScreenShot")));
    const QString snapshot = finishedFile(session, media.filePath(QStringLiteral("capture")), QStringLiteral("jpg"));
    ASSERT_FALSE(snapshot.isEmpty()) << session.output().toStdString();
    // The snapshot's file name may hold only ASCII letters, digits, underscore, dot and hyphen
    // before ".jpg".
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[A-Za-z0-9_.-]+\\.jpg$")).match(QFileInfo(snapshot).fileName()).hasMatch())
        << snapshot.toStdString();
    QFile jpeg(snapshot);
    ASSERT_TRUE(jpeg.open(QIODevice::ReadOnly));
    // Every JPEG file begins with the bytes FF D8 FF.
    EXPECT_TRUE(jpeg.read(3).startsWith("\xFF\xD8\xFF"));

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Record")));
    // Stopped once the recording cell's badge counts three seconds of media: a wall-clock pause
    // can hold less on a loaded machine.
    const auto recordedSeconds = [&] {
        // The badges are compared as text, which works because "hh:mm:ss" is zero-padded and
        // fixed-width; cells with no badge give empty text, which sorts lowest.
        QString longest;
        for (int i = 0; i < kCameras.size(); ++i)
            longest = qMax(longest,
                session.text(QStringLiteral("OravinClass/m_pPage0/WgtVideoItem#%1/WgtVideoInRecording/lab_Time").arg(i)));
        return longest;
    };
    EXPECT_TRUE(session.waitFor([&] { return recordedSeconds() >= QStringLiteral("00:00:03"); }, 30000))
        << recordedSeconds().toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Record")));
    // The recording appears as a file only after the second click stops it.
    const QString recording = finishedFile(session, media.filePath(QStringLiteral("record")), QStringLiteral("mp4"));
    ASSERT_FALSE(recording.isEmpty()) << session.output().toStdString();
    // With the CSV writer the stream's codec type and the format's duration each come out on a
    // line; the code takes the last line as the duration.
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("format=duration:stream=codec_type"), QStringLiteral("-of"), QStringLiteral("csv=p=0"),
            recording });
    ASSERT_TRUE(probe.waitForFinished(20000));
    const QString probed = QString::fromUtf8(probe.readAllStandardOutput());
    EXPECT_EQ(probe.exitCode(), 0) << probe.readAllStandardError().toStdString();
    EXPECT_TRUE(probed.contains(QStringLiteral("video"))) << probed.toStdString();
    const double seconds = probed.trimmed().section(QLatin1Char('\n'), -1).toDouble();
    // Passes with two seconds of media, although the badge had reached three before the stop.
    EXPECT_GE(seconds, 2.0) << probed.toStdString();

    // The live button stops every cell.
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_btnLive")));
    for (int i = 0; i < kCameras.size(); ++i) {
        // A cell counts as stopped when its picture digest is the same before and after a 500 ms
        // pause.
        EXPECT_TRUE(session.waitFor([&] {
            const QJsonObject before = vntest::picture(session, vntest::gridCell(i));
            QThread::msleep(500);
            return vntest::picture(session, vntest::gridCell(i)).value(QStringLiteral("digest"))
                == before.value(QStringLiteral("digest"));
        })) << "cell "
            << i << " still plays";
    }
}
