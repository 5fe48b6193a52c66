#include "foundation/ClientVersion.h"
#include "foundation/SingleInstanceGuard.h"
#include "tests/support/TempHome.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kClientKey = QStringLiteral("VornVmsClient");

bool waitUntilClientRuns(QProcess& client)
{
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (client.state() != QProcess::Running)
            return false;
        if (SingleInstanceGuard(kClientKey).isAnotherRunning())
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A killed client's last helper processes may hold the marker a moment longer.
bool waitUntilNoClientRuns()
{
    QDeadlineTimer deadline(10000);
    while (SingleInstanceGuard(kClientKey).isAnotherRunning()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
    return true;
}

class ClientProcess : public ::testing::Test {
protected:
    void startClient(QProcess& client)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VORNVMS_HOME"), m_home.path());
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(VORNVMS_CLIENT_PATH), QStringList());
        ASSERT_TRUE(client.waitForStarted(10000));
    }

    QString logText() const
    {
        const QDir logs(QDir(m_home.path()).filePath(QStringLiteral(".local/share/OravinNew/log")));
        QString text;
        for (const QString& name : logs.entryList({QStringLiteral("vornVms*.log")}, QDir::Files)) {
            QFile file(logs.filePath(name));
            if (file.open(QIODevice::ReadOnly))
                text += QString::fromUtf8(file.readAll());
        }
        return text;
    }

    vntest::TempHome m_home;
};

} // namespace

TEST_F(ClientProcess, SecondStartExitsAtOnceAndANewStartWorksAfterAKill)
{
    ASSERT_TRUE(waitUntilNoClientRuns()) << "another client runs on this machine";

    QProcess first;
    startClient(first);
    ASSERT_TRUE(waitUntilClientRuns(first)) << first.readAllStandardError().toStdString();

    QProcess second;
    startClient(second);
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    ASSERT_TRUE(waitUntilNoClientRuns());

    QProcess third;
    startClient(third);
    EXPECT_TRUE(waitUntilClientRuns(third)) << third.readAllStandardError().toStdString();
    third.kill();
    third.waitForFinished(10000);
    EXPECT_TRUE(waitUntilNoClientRuns());

    // Every start logged its banner in the common line format.
    const QRegularExpression banner(
        QStringLiteral(R"(\[info\] Dud main APP Build Time: \d{4}-\d{2}-\d{2}  \d{2}:\d{2}:\d{2}  version: )")
        + QRegularExpression::escape(QString::fromLatin1(vn::kClientVersion)) + QStringLiteral("\n"));
    int banners = 0;
    for (auto it = banner.globalMatch(logText()); it.hasNext(); it.next())
        ++banners;
    EXPECT_EQ(banners, 3) << logText().toStdString();
}
