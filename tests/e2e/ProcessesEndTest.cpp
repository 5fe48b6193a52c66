// Whatever way the client ends (killed with SIGKILL, also while it starts its
// push companion again, or closed by the user), nothing it started stays
// behind: its push companion and the web engine's helpers end within 10 s.
#include "ClientSession.h"
#include "SignIn.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QSet>

#include <gtest/gtest.h>

#include <csignal>

namespace {

constexpr int kStreamWaitMs = 20000;
constexpr int kEndWaitMs = 10000;

struct ProcessInfo {
    qint64 parent = 0;
    QByteArray name;
    bool zombie = false;
};

// /proc/<pid>/stat: "pid (name) state ppid ...".
QMap<qint64, ProcessInfo> processes()
{
    QMap<qint64, ProcessInfo> all;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
        bool numeric = false;
        const qint64 pid = entry.toLongLong(&numeric);
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!numeric || !stat.open(QIODevice::ReadOnly))
            continue;
        const QByteArray text = stat.readAll();
        const int open = text.indexOf('(');
        const int close = text.lastIndexOf(')');
        const QList<QByteArray> rest = text.mid(close + 2).split(' ');
        if (open < 0 || close < open || rest.size() < 2)
            continue;
        all.insert(pid, { rest.at(1).toLongLong(), text.mid(open + 1, close - open - 1), rest.at(0) == "Z" });
    }
    return all;
}

// The names of the living processes below the root, by process id.
QMap<qint64, QByteArray> descendants(qint64 root)
{
    const QMap<qint64, ProcessInfo> all = processes();
    QSet<qint64> tree { root };
    QMap<qint64, QByteArray> found;
    for (bool grew = true; grew;) {
        grew = false;
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (tree.contains(it->parent) && !tree.contains(it.key())) {
                tree.insert(it.key());
                if (!it->zombie)
                    found.insert(it.key(), it->name);
                grew = true;
            }
        }
    }
    return found;
}

QStringList stillRunning(const QMap<qint64, QByteArray>& started)
{
    const QMap<qint64, ProcessInfo> all = processes();
    QStringList left;
    for (auto it = started.cbegin(); it != started.cend(); ++it) {
        const auto now = all.constFind(it.key());
        if (now != all.cend() && !now->zombie && now->name == it.value())
            left << QStringLiteral("%1 %2").arg(it.key()).arg(QString::fromLatin1(it.value()));
    }
    return left;
}

bool endByTheCloseButton(vntest::ClientSession& session)
{
    const QString box = QStringLiteral("VnMessageBoxDialog");
    return session.click(QStringLiteral("OravinClass/pBtn_Close"))
        && session.waitFor([&] { return session.click(box + QStringLiteral("/pBtn_Confirm")); });
}

// Kills the running companion and waits for the client to start its next one, which is
// held stopped so that it reaches for the client only once the client is gone, as a
// companion may when the system runs it late; returns its id, 0 if none came.
qint64 heldRestartedCompanion(qint64 client, const QMap<qint64, QByteArray>& started)
{
    ::kill(pid_t(started.key("RozizuroVivivEd")), SIGKILL);
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < kStreamWaitMs) {
        const QMap<qint64, ProcessInfo> all = processes();
        for (auto it = all.cbegin(); it != all.cend(); ++it) {
            if (it->parent == client && it->name == "RozizuroVivivEd" && !started.contains(it.key())) {
                ::kill(pid_t(it.key()), SIGSTOP);
                return it.key();
            }
        }
    }
    return 0;
}

} // namespace

TEST(EndToEnd, NoPushCompanionOrWebEngineHelperOutlivesTheClient)
{
    enum class End { Killed, KilledWhileItsCompanionStarts, Closed };
    struct Case {
        const char* name;
        End end;
    };
    for (const Case& c : { Case { "killed with SIGKILL", End::Killed },
             Case { "killed with SIGKILL as it starts its companion again", End::KilledWhileItsCompanionStarts },
             Case { "closed by the user", End::Closed } }) {
        SCOPED_TRACE(c.name);
        vntest::ClientSession session;
        QString error;
        ASSERT_TRUE(session.start(&error)) << error.toStdString();
        ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
        ASSERT_TRUE(session.waitFor(
            [&] { return session.cloud().requests(QStringLiteral("/gw/push/v1/stream")).size() == 1; },
            kStreamWaitMs))
            << "the push companion holds the stream\n"
            << session.output().toStdString();
        // A page brings up the web engine's helper processes.
        ASSERT_TRUE(session.invoke(QStringLiteral("OravinClass/m_pListWidget"), QStringLiteral("signalMemberManager")));
        const qint64 client = session.process().processId();
        QMap<qint64, QByteArray> started;
        ASSERT_TRUE(session.waitFor(
            [&] {
                started = descendants(client);
                const QList<QByteArray> names = started.values();
                return names.contains("RozizuroVivivEd") && names.contains("QtWebEngineProc");
            },
            kStreamWaitMs))
            << "the client runs a companion and the web engine's helpers";

        qint64 held = 0;
        if (c.end == End::KilledWhileItsCompanionStarts) {
            held = heldRestartedCompanion(client, started);
            ASSERT_NE(held, 0) << "the client started no companion again";
            started.insert(held, "RozizuroVivivEd");
        }
        if (c.end == End::Closed)
            ASSERT_TRUE(endByTheCloseButton(session));
        else
            ASSERT_EQ(::kill(pid_t(client), SIGKILL), 0);
        ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
        if (held)
            ::kill(pid_t(held), SIGCONT);
        QStringList left;
        session.waitFor(
            [&] {
                left = stillRunning(started);
                return left.isEmpty();
            },
            kEndWaitMs);
        EXPECT_TRUE(left.isEmpty()) << "still running: " << left.join(QStringLiteral(", ")).toStdString();
        // What stayed is ended here, so that the next case and test start clean.
        for (const QString& process : left)
            ::kill(pid_t(process.section(QLatin1Char(' '), 0, 0).toLongLong()), SIGKILL);
    }
}
