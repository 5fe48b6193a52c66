// The user records the Lobby camera on the live page and ends the client while it records: by the
// title bar's close button and its confirmation, or by SIGTERM as a desktop session's end sends it.
// The recording is finished into its MP4 before the process goes; nothing is left unfinished for the
// next start to mend.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <functional>

namespace {

const QString kRecord = QStringLiteral("OravinClass/wgt_VideoFunction/pBtn_Record");
const QString kBox = QStringLiteral("VnMessageBoxDialog");

QStringList files(const QString& folder, const QString& pattern)
{
    return QDir(folder).entryList({ pattern }, QDir::Files | QDir::System, QDir::Name);
}

// Signs in, plays the Lobby camera, records it for a few seconds, ends the client with `quit` while it
// records, and checks what the record folder holds afterwards.
void quitWhileRecording(const std::function<bool(vntest::ClientSession&)>& quit)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(0)); }, 30000))
        << session.output().toStdString();

    const QString records = QDir(session.home()).filePath(QStringLiteral("vornVms/record"));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kRecord); }));
    ASSERT_TRUE(session.click(kRecord));
    ASSERT_TRUE(session.waitFor([&] { return files(records, QStringLiteral("*.part")).size() == 1; }, 5000))
        << session.output().toStdString();
    QElapsedTimer recorded;
    recorded.start();
    const QString part = QDir(records).filePath(files(records, QStringLiteral("*.part")).first());
    // Some seconds of video written.
    ASSERT_TRUE(session.waitFor([&] { return recorded.elapsed() > 4000 && QFileInfo(part).size() > 50000; }, 20000))
        << QFileInfo(part).size();

    ASSERT_TRUE(quit(session));
    ASSERT_TRUE(session.waitForExit(20000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.process().exitCode(), 0);
    const double ranSeconds = recorded.elapsed() / 1000.0;

    EXPECT_TRUE(files(records, QStringLiteral("*.part")).isEmpty())
        << files(records, QStringLiteral("*")).join(QLatin1Char(' ')).toStdString();
    const QStringList saved = files(records, QStringLiteral("*.mp4"));
    ASSERT_EQ(saved.size(), 1) << files(records, QStringLiteral("*")).join(QLatin1Char(' ')).toStdString();
    const double seconds = vntest::fileSeconds(QDir(records).filePath(saved.first()));
    EXPECT_GE(seconds, 3.0) << "a finished file that plays";
    EXPECT_LE(seconds, ranSeconds + 1.0);
}

} // namespace

TEST(EndToEnd, ClosingTheClientWhileItRecordsFinishesTheFile)
{
    quitWhileRecording([](vntest::ClientSession& session) {
        if (!session.click(QStringLiteral("OravinClass/pBtn_Close")))
            return false;
        const QString confirm = kBox + QStringLiteral("/pBtn_Confirm");
        if (!session.waitFor([&] { return session.visible(confirm); }))
            return false;
        EXPECT_EQ(session.text(kBox + QStringLiteral("/lab_Desc")), QStringLiteral("确定要退出软件吗？"));
        return session.click(confirm);
    });
}

TEST(EndToEnd, SigtermWhileTheClientRecordsFinishesTheFile)
{
    quitWhileRecording(
        [](vntest::ClientSession& session) { return ::kill(pid_t(session.process().processId()), SIGTERM) == 0; });
}
