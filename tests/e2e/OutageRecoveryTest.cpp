// The cloud goes away while cameras of both platforms play in the grid: their
// cells show the failure, and once the cloud answers again they play again by
// themselves, without the user doing anything.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QJsonDocument>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kGrid = QStringLiteral("OravinClass/m_pPage0");
// Cell 0, then cell 1: the selection moves on to the next free cell after each.
const QStringList kCameras { QStringLiteral("Lobby"), QStringLiteral("Front door") };

QString errorLabel(int cell)
{
    return kGrid + QStringLiteral("/WgtVideoItem#%1/lab_Error").arg(cell);
}

bool setOutage(vntest::ClientSession& session, bool down)
{
    const QJsonObject body { { QStringLiteral("down"), down } };
    return session.cloud().send("POST", QStringLiteral("/control/outage"), QJsonDocument(body).toJson()).httpStatus
        == 200;
}

} // namespace

TEST(EndToEnd, CamerasOfBothPlatformsPlayAgainByThemselvesAfterAnOutage)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split2")));
    for (int i = 0; i < kCameras.size(); ++i) {
        ASSERT_TRUE(vntest::doubleClickCamera(session, kCameras.at(i), &error)) << error.toStdString();
        ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 30000))
            << kCameras.at(i).toStdString() << "\n"
            << session.output().toStdString();
    }

    ASSERT_TRUE(setOutage(session, true));
    for (int i = 0; i < kCameras.size(); ++i)
        ASSERT_TRUE(session.waitFor([&] { return session.visible(errorLabel(i)); }, 60000))
            << kCameras.at(i).toStdString() << " shows no failure";
    EXPECT_EQ(session.text(errorLabel(0)), QStringLiteral("拉流错误"));
    QThread::msleep(5000); // a retry or two meets the cloud still away

    ASSERT_TRUE(setOutage(session, false));
    for (int i = 0; i < kCameras.size(); ++i)
        EXPECT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 60000))
            << kCameras.at(i).toStdString() << " did not come back\n"
            << session.output().toStdString();
}
