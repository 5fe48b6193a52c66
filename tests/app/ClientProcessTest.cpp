/*
 * Runs the built client executable as child processes with a temporary data folder and the
 * offscreen platform, and checks from outside that only one client per data folder runs. A client
 * counts as running when a SingleInstanceGuard with the key VornVmsClient reports another instance
 * for that folder. The helpers check this every 50 ms until a deadline. The tests start, refuse,
 * kill and restart clients, and at the end count the build banners the clients wrote to the log.
 */
#include "foundation/ClientVersion.h"
#include "foundation/SingleInstanceGuard.h"
#include "tests/support/TempHome.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <gtest/gtest.h>

namespace {

const QString kClientKey = QStringLiteral("VornVmsClient");

// Whether a client holds the guard of the data folder under `home` (the current one when empty).
bool clientRunsIn(const QString& home = QString())
{
    // The variable is changed only for this one guard check and set back right after, so later
    // checks and starts in this process see the folder they had before.
    const QByteArray current = qgetenv("VORNVMS_HOME");
    if (!home.isEmpty())
        qputenv("VORNVMS_HOME", QFile::encodeName(home));
    const bool running = SingleInstanceGuard(kClientKey).isAnotherRunning();
    qputenv("VORNVMS_HOME", current);
    return running;
}

bool waitUntilClientRuns(QProcess& client, const QString& home = QString())
{
    // 20 s allows for a slow start, but a child that has already ended returns false at once
    // instead of waiting out the deadline.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (client.state() != QProcess::Running)
            return false;
        if (clientRunsIn(home))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A killed client's last helper processes may hold the marker a moment longer.
bool waitUntilNoClientRuns()
{
    // Polls every 50 ms for up to 10 s, so a marker that clears only after a killed client's
    // helpers end still counts as free.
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
    void startClient(QProcess& client, const QString& home = QString())
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // An empty home means the fixture's own temporary folder, so one test can also start a
        // client in a second folder.
        env.insert(QStringLiteral("VORNVMS_HOME"), home.isEmpty() ? m_home.path() : home);
        // The offscreen platform lets the GUI client start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        client.setProcessEnvironment(env);
        client.start(QStringLiteral(VORNVMS_CLIENT_PATH), QStringList());
        ASSERT_TRUE(client.waitForStarted(10000));
    }

    QString logText() const { return vntest::clientLogText(m_home.path()); }

    vntest::TempHome m_home;
};

} // namespace

TEST_F(ClientProcess, SecondStartExitsAtOnceAndANewStartWorksAfterAKill)
{
    // The guard must be free first, or the first start below would be refused like the second.
    ASSERT_TRUE(waitUntilNoClientRuns()) << "another client runs on this machine";

    QProcess first;
    startClient(first);
    ASSERT_TRUE(waitUntilClientRuns(first)) << first.readAllStandardError().toStdString();

    QProcess second;
    startClient(second);
    // The duplicate start must end by itself with a normal exit and code 0 while the first client
    // keeps running.
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(first.state(), QProcess::Running);

    // A killed client never releases the guard itself, so the test waits until the guard is free;
    // otherwise the third start would exit like the second.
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
    // Three starts give three banners, so the refused second start also logs its banner before it
    // exits.
    int banners = 0;
    for (auto it = banner.globalMatch(logText()); it.hasNext(); it.next())
        ++banners;
    EXPECT_EQ(banners, 3) << logText().toStdString();
}

TEST_F(ClientProcess, OfTwoClientsStartedAtOnceExactlyOneRuns)
{
    ASSERT_TRUE(waitUntilNoClientRuns());
    QProcess clients[2];
    startClient(clients[0]);
    startClient(clients[1]);
    // Both clients start with no wait between them; each is polled with a 20 ms wait until one
    // ends, which must be the refused one.
    QDeadlineTimer deadline(15000);
    int ended = -1;
    while (ended < 0 && !deadline.hasExpired()) {
        for (int i = 0; i < 2 && ended < 0; ++i) {
            if (clients[i].waitForFinished(20))
                ended = i;
        }
    }
    ASSERT_GE(ended, 0) << "both clients still run";
    QProcess& loser = clients[ended];
    // 1 - ended picks the other of the two clients.
    QProcess& winner = clients[1 - ended];
    EXPECT_EQ(loser.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(loser.exitCode(), 0);
    EXPECT_EQ(winner.state(), QProcess::Running);
    // The survivor must actually hold the guard, not merely still be running.
    EXPECT_TRUE(waitUntilClientRuns(winner));
    winner.kill();
    winner.waitForFinished(10000);
}

TEST_F(ClientProcess, ClientsOfTwoHomesRunSideBySide)
{
    vntest::TempHome otherHome;
    QProcess here;
    QProcess there;
    // Each client gets its own home and is looked for in that home, so both must hold their guards
    // at the same time.
    startClient(here, m_home.path());
    startClient(there, otherHome.path());
    EXPECT_TRUE(waitUntilClientRuns(here, m_home.path())) << here.readAllStandardError().toStdString();
    EXPECT_TRUE(waitUntilClientRuns(there, otherHome.path())) << there.readAllStandardError().toStdString();
    EXPECT_EQ(here.state(), QProcess::Running);
    EXPECT_EQ(there.state(), QProcess::Running);
    here.kill();
    there.kill();
    here.waitForFinished(10000);
    there.waitForFinished(10000);
}
