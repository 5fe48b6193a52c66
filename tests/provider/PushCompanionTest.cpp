// The real push companion between a small push stream on 127.0.0.1 and this
// process as its client: a push too long for the link (2 MB, 200 MB, a byte
// over the limit, or one that only quoting makes too long) is skipped in
// bounded memory with one log line, and the fire alarm right behind it still
// arrives, also when the data folder is too deep for a local socket's address.
// A companion whose client is gone ends by itself, however the client went.
#include "provider/ipc/IpcEnvelope.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/logbase/AppPaths.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/SocketPlaces.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <csignal>

#include <fcntl.h>
#include <unistd.h>

#include <memory>
#include <mutex>
#include <vector>

namespace {

constexpr qint64 kMiB = 1024 * 1024;
constexpr qint64 kMostResidentKiB = 64 * 1024;
constexpr int kArrivalWaitMs = 30000;
const QByteArray kFireAlarm
    = R"({"type":"grpc_device_alarm","content":{"mac":"smoke-demo-0001","alarmTime":"2023-11-15 06:13:20","alarmContent":"smoke"}})";

// One push line of the stream: its start, a filler repeated to the size, its end.
struct PushLine {
    QByteArray head;
    QByteArray filler;
    qint64 fillerBytes;
    QByteArray tail;
};

// The cloud's push stream as the companion reads it, over plain HTTP: the
// greeting, one push line, then the fire alarm; the stream then stays open.
// The push line is written as the companion takes it, never held whole.
class PushStream : public QObject {
public:
    explicit PushStream(PushLine line)
        : m_line(std::move(line))
    {
        m_server.listen(QHostAddress::LocalHost, 0);
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* socket = m_server.nextPendingConnection()) {
                m_sockets.emplace_back(socket);
                connect(socket, &QTcpSocket::readyRead, this, [this, socket] { answer(socket); });
            }
        });
    }

    quint16 port() const { return m_server.serverPort(); }
    QByteArray request() const { return m_request; }

private:
    void answer(QTcpSocket* socket)
    {
        m_request += socket->readAll();
        if (!m_request.contains("\r\n\r\n") || m_answered)
            return;
        m_answered = true;
        socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/x-ndjson\r\nConnection: close\r\n\r\n");
        socket->write(R"({"type":"hello"})"
                      "\n"
            + m_line.head);
        QByteArray chunk;
        while (chunk.size() < kMiB)
            chunk += m_line.filler;
        auto left = std::make_shared<qint64>(m_line.fillerBytes);
        const auto feed = [this, socket, chunk, left] {
            while (*left > 0 && socket->bytesToWrite() < 4 * kMiB) {
                const qint64 part = std::min<qint64>(*left, chunk.size());
                socket->write(chunk.constData(), part);
                *left -= part;
                if (*left == 0)
                    socket->write(m_line.tail + '\n' + kFireAlarm + '\n');
            }
        };
        connect(socket, &QTcpSocket::bytesWritten, this, feed);
        feed();
    }

    PushLine m_line;
    QTcpServer m_server;
    std::vector<std::unique_ptr<QTcpSocket>> m_sockets;
    QByteArray m_request;
    bool m_answered = false;
};

struct Received {
    QString type;
    int bytes;
};

std::mutex g_mutex;
std::vector<Received> g_received;
int g_ended = 0;

// The standard error of this process goes to a file while the object lives; a
// process started meanwhile (the companion) keeps writing there.
class ErrorToFile {
public:
    explicit ErrorToFile(const QString& path)
        : m_saved(::dup(STDERR_FILENO))
    {
        const int file = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        ::dup2(file, STDERR_FILENO);
        ::close(file);
    }
    ~ErrorToFile()
    {
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    ErrorToFile(const ErrorToFile&) = delete;
    ErrorToFile& operator=(const ErrorToFile&) = delete;

private:
    int m_saved;
};

qint64 peakResidentKiB(qint64 pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong();
    }
    return -1;
}

class PushCompanionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_received.clear();
            g_ended = 0;
        }
#ifdef __SANITIZE_ADDRESS__
        // What the sanitizer keeps (freed blocks held aside, the stack of each allocation) is not the companion's own.
        m_env.set("ASAN_OPTIONS", qgetenv("ASAN_OPTIONS") + ":quarantine_size_mb=0:malloc_context_size=0");
#endif
    }
    void TearDown() override
    {
        IPC::IPC_SetMsgCallback(nullptr, nullptr);
        IPC::IPC_SetTimeoutCallback(nullptr, nullptr);
        IPC::IPC_Uninit();
        config().Reload();
        config().SetValue(QStringLiteral("hostUrls"), QJsonValue());
        config().SaveJsonFile();
    }

    static VnLocalConfig& config()
    {
        return Base::CSingleton<VnLocalConfig>::Instance();
    }

    // Starts the companion, as the client does, on the stream; its standard error goes to a file.
    void startCompanion(const PushStream& stream)
    {
        // The companion reads where its stream is from the data folder.
        config().Reload();
        config().SetValue(QStringLiteral("hostUrls"),
            QJsonObject { { QStringLiteral("0"), QStringLiteral("http://127.0.0.1:%1/gw/").arg(stream.port()) } });
        ASSERT_TRUE(config().SaveJsonFile());
        IPC::IPC_Uninit();
        IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "push-companion-test", 0);
        ASSERT_FALSE(IPC::IPC_ServerName().isEmpty());
        IPC::IPC_SetMsgCallback(
            [](void*, const char* msg, int len) {
                int module = 0;
                std::string type;
                std::string content;
                IPC::IPC_ParseSendMsg(msg, module, type, content);
                std::lock_guard<std::mutex> lock(g_mutex);
                g_received.push_back({ QString::fromStdString(type), len });
            },
            &g_received);
        IPC::IPC_SetTimeoutCallback(
            [](void*, int) {
                std::lock_guard<std::mutex> lock(g_mutex);
                ++g_ended;
            },
            &g_received);
        ErrorToFile errors(errorFile());
        IPC::IPC_StartProcess("RozizuroVivivEded", R"({"token":"token-0001","userName":"13800000000"})", 0);
        ASSERT_TRUE(vntest::waitUntil([] { return IPC::IPC_CompanionPid() != 0; }, 5000));
    }

    static std::vector<Received> received()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_received;
    }
    static int receivedOf(const char* type)
    {
        int count = 0;
        for (const Received& message : received())
            count += message.type == QLatin1String(type);
        return count;
    }
    static int ended()
    {
        std::lock_guard<std::mutex> lock(g_mutex);
        return g_ended;
    }
    QString errorFile() const
    {
        return m_dir.filePath(QStringLiteral("companion-errors.txt"));
    }
    QStringList skipLines() const
    {
        QFile file(errorFile());
        QStringList lines;
        if (file.open(QIODevice::ReadOnly)) {
            for (const QByteArray& line : file.readAll().split('\n')) {
                if (line.contains("skipped"))
                    lines << QString::fromUtf8(line);
            }
        }
        return lines;
    }

private:
    QTemporaryDir m_dir;
    vntest::ScopedEnv m_env;
};

TEST_F(PushCompanionTest, APushTooLongForTheLinkIsSkippedAndTheFireAlarmBehindItArrives)
{
    const QByteArray textHead = R"({"type":"grpc_new_msg","content":")";
    const QByteArray textTail = "\"}";
    // The filler that makes a text push line exactly this long.
    const auto textOf = [&](qint64 lineBytes) { return lineBytes - textHead.size() - textTail.size(); };
    const struct {
        const char* name;
        PushLine line;
        // How the companion's log names the push it skipped; none when it is forwarded.
        const char* skippedAs;
    } cases[] = {
        { "0.9 MB of text", { textHead, "x", 900 * 1000, textTail }, nullptr },
        { "2 MB of text", { textHead, "x", textOf(2 * 1000 * 1000), textTail }, "a push line of 2000000 bytes" },
        { "200 MB of text", { textHead, "x", textOf(200 * 1000 * 1000), textTail }, "a push line of 200000000 bytes" },
        // A line of the longest length passes the stream, but its message is a little longer on the link.
        { "1 MiB of text", { textHead, "x", textOf(IPC::kMaxLineBytes), textTail }, "a push message of " },
        { "1 MiB and a byte", { textHead, "x", textOf(IPC::kMaxLineBytes + 1), textTail },
            "a push line of 1048577 bytes" },
        // Fits the stream, but each quote in the content is quoted twice on the link.
        { "0.9 MB of quotes", { R"({"type":"grpc_new_msg","content":{"q":")", "\\\"", 900 * 1000, "\"}}" },
            "a push message of " },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        {
            std::lock_guard<std::mutex> lock(g_mutex);
            g_received.clear();
        }
        PushStream stream(c.line);
        startCompanion(stream);
        const qint64 pid = IPC::IPC_CompanionPid();
        // A companion that sends the client a line it refuses loses its link and ends.
        vntest::waitUntil([] { return receivedOf("grpc_device_alarm") == 1 || ended() > 0; }, kArrivalWaitMs);
        EXPECT_EQ(receivedOf("grpc_device_alarm"), 1) << "the fire alarm arrives";
        EXPECT_TRUE(stream.request().contains("\r\nAuthorizationToken: token-0001\r\n"));
        EXPECT_EQ(receivedOf("grpc_new_msg"), c.skippedAs ? 0 : 1);
        for (const Received& message : received())
            EXPECT_LE(message.bytes, IPC::kMaxLineBytes);
        const qint64 peak = peakResidentKiB(pid);
        EXPECT_GT(peak, 0);
        EXPECT_LT(peak, kMostResidentKiB) << "the companion's peak resident memory in KiB";
        EXPECT_EQ(ended(), 0) << "the link was never dropped";
        EXPECT_EQ(IPC::IPC_CompanionPid(), pid);
        const QStringList skipped = skipLines();
        if (!c.skippedAs) {
            EXPECT_TRUE(skipped.isEmpty()) << skipped.join('\n').toStdString();
        } else {
            ASSERT_EQ(skipped.size(), 1) << skipped.join('\n').toStdString();
            EXPECT_TRUE(skipped.first().contains(QLatin1String(c.skippedAs))) << skipped.first().toStdString();
        }
        IPC::IPC_Uninit();
    }
}

TEST_F(PushCompanionTest, UnderADataFolderTooDeepForASocketTheFireAlarmArrives)
{
    vntest::DeepHome home(150);
    ASSERT_EQ(Base::GetTargetAppPath().size(), 150);
    PushStream stream({ R"({"type":"grpc_new_msg","content":")", "x", 10, "\"}" });
    startCompanion(stream);
    EXPECT_TRUE(vntest::waitUntil([] { return receivedOf("grpc_device_alarm") == 1; }, kArrivalWaitMs));
    EXPECT_EQ(receivedOf("grpc_new_msg"), 1);
    EXPECT_FALSE(IPC::IPC_ServerName().startsWith(home.path()));
    IPC::IPC_Uninit();
}


// True once the process is gone or a zombie: it ran its end.
bool processEnded(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return true;
    const QByteArray text = stat.readAll();
    return text.mid(text.lastIndexOf(')') + 2, 1) == "Z";
}

QString companionPath()
{
    return QDir(Base::GetAppDir()).filePath(QStringLiteral("RozizuroVivivEded"));
}

TEST(PushCompanionLife, ACompanionWhoseClientWasKilledEndsWhileItsLinkIsHeldOpen)
{
    // The link stays open on this side: only the client's death can tell the companion.
    QTemporaryDir dir;
    QLocalServer link;
    ASSERT_TRUE(link.listen(dir.filePath(QStringLiteral("link"))));
    // The client: a shell that starts the companion as its child and is then killed with SIGKILL.
    QProcess client;
    client.start(QStringLiteral("/bin/sh"),
        { QStringLiteral("-c"), QStringLiteral(R"("$0" --server "$1" --parent $$ </dev/null & echo $!; wait)"),
            companionPath(), link.fullServerName() });
    ASSERT_TRUE(client.waitForReadyRead(5000));
    const qint64 companion = client.readLine().trimmed().toLongLong();
    ASSERT_GT(companion, 0);
    ASSERT_TRUE(link.waitForNewConnection(10000)) << "the companion connected";
    std::unique_ptr<QLocalSocket> held(link.nextPendingConnection());

    ::kill(pid_t(client.processId()), SIGKILL);
    ASSERT_TRUE(client.waitForFinished(5000));
    const bool ended = vntest::waitUntil([&] { return processEnded(companion); }, 10000);
    EXPECT_TRUE(ended) << "the companion outlived its client";
    if (!ended)
        ::kill(pid_t(companion), SIGKILL);
}

TEST(PushCompanionLife, ACompanionWhoseClientIsGoneBeforeItConnectsEnds)
{
    QTemporaryDir dir;
    // A socket that still takes connections: only the client's absence can end the companion.
    QLocalServer link;
    ASSERT_TRUE(link.listen(dir.filePath(QStringLiteral("link"))));
    struct Case {
        const char* name;
        QString server;
        qint64 parent;
    };
    // Started during the client's close: its socket is gone, or the client itself before the companion looked.
    for (const Case& c :
        { Case { "socket removed", dir.filePath(QStringLiteral("gone")), QCoreApplication::applicationPid() },
            Case { "client gone", link.fullServerName(), 1 } }) {
        QProcess companion;
        companion.start(companionPath(),
            { QStringLiteral("--server"), c.server, QStringLiteral("--parent"), QString::number(c.parent) });
        ASSERT_TRUE(companion.waitForStarted(5000)) << c.name;
        companion.closeWriteChannel();
        const bool ended = companion.waitForFinished(10000);
        EXPECT_TRUE(ended) << c.name << ": the companion stayed";
        if (!ended)
            companion.kill();
        companion.waitForFinished(2000);
    }
}

} // namespace
