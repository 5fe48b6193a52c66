// The IPC stand-in on its own: the message text the client builds and
// splits, where its socket lives, and local peers that were never started
// getting nothing through and no room to hold.
#include "provider/ipc/IpcHost.h"
#include "provider/ipc/IpcLibrary.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalSocket>
#include <QRegularExpression>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

namespace {

TEST(IpcLinkTest, MessagesRoundTripAndOddTextLeavesTheFieldsAlone)
{
    std::string built;
    IPC::IPC_GetSendMsg(built, 0, "grpc_loginout", "");
    EXPECT_EQ(built, R"({"content":"","module":0,"type":"grpc_loginout"})");
    IPC::IPC_GetSendMsg(built, 0, "", "x");
    EXPECT_TRUE(built.empty()) << "a message needs a type";

    const struct {
        const char* text;
        int module;
        const char* type;
        const char* content;
    } cases[] = {
        { R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})", 0, "grpc_new_msg",
            R"({"code":"K1"})" },
        { R"({"module":3,"type":"other","content":"中文"})", 3, "other", "中文" },
        { R"({"type":"grpc_loginsucess"})", 7, "grpc_loginsucess", "" }, // module kept
        { "not json", 7, "before", "before" },
        { "[1,2]", 7, "before", "before" },
    };
    for (const auto& c : cases) {
        int module = 7;
        std::string type = "before";
        std::string content = "before";
        IPC::IPC_ParseSendMsg(c.text, module, type, content);
        EXPECT_EQ(module, c.module) << c.text;
        EXPECT_EQ(type, c.type) << c.text;
        EXPECT_EQ(content, c.content) << c.text;
    }
}

TEST(IpcLinkTest, PeersWithoutTheCompanionsKeyAreDropped)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-link-test", 0);
    static std::mutex mutex;
    static QStringList received;
    IPC::IPC_SetMsgCallback(
        [](void*, const char* msg, int) {
            std::lock_guard<std::mutex> lock(mutex);
            received << QString::fromUtf8(msg);
        },
        &received);
    const QString name = IPC::IPC_ServerName();
    ASSERT_FALSE(name.isEmpty());

    const QByteArray k1 = R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})"
                          "\n";
    QLocalSocket guessing;
    QLocalSocket bare;
    guessing.connectToServer(name);
    bare.connectToServer(name);
    ASSERT_TRUE(guessing.waitForConnected(2000)) << guessing.errorString().toStdString();
    ASSERT_TRUE(bare.waitForConnected(2000));
    guessing.write(R"({"hello":"0123456789abcdef"})"
                   "\n"
        + k1);
    bare.write(k1);
    EXPECT_TRUE(vntest::waitUntil(
        [&] {
            return guessing.state() == QLocalSocket::UnconnectedState && bare.state() == QLocalSocket::UnconnectedState;
        },
        3000))
        << "both are cut off";
    IPC::IPC_SetMsgCallback(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(received.isEmpty()) << received.join(QLatin1Char('\n')).toStdString();
}

TEST(IpcLinkTest, TheSocketIsUnguessableInAPrivateFolderAndGoesAtTheEnd)
{
    // A file planted at the name the link once had in the shared temporary folder.
    // Whatever already stands there (an older build's socket, left behind) squats it as well.
    const QString oldName
        = QDir(QDir::tempPath()).filePath(QStringLiteral("ipc-place-test-ipc-%1-%2").arg(::getuid()).arg(::getpid()));
    const bool planted = !QFileInfo::exists(oldName) && QFile(oldName).open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFileInfo::exists(oldName));

    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-place-test", 0);
    const QString first = IPC::IPC_ServerName();
    IPC::IPC_Uninit();
    EXPECT_FALSE(QFileInfo::exists(first)) << "removed when the link ends";
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-place-test", 0);
    const QString name = IPC::IPC_ServerName();
    if (planted)
        QFile::remove(oldName);

    ASSERT_TRUE(QFileInfo::exists(name)) << name.toStdString();
    EXPECT_NE(name, first) << "a new listen takes a new name";
    const QFileInfo socket(name);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^ipc-place-test-[0-9a-f]{16}$")).match(socket.fileName()).hasMatch())
        << "the name ends in random bits, not in the process id: " << socket.fileName().toStdString();
    EXPECT_NE(socket.absolutePath(), QDir(QDir::tempPath()).absolutePath());
    struct stat folder { };
    ASSERT_EQ(::stat(QFile::encodeName(socket.absolutePath()).constData(), &folder), 0);
    EXPECT_EQ(folder.st_mode & 0777, 0700u) << "only this user may open the folder";
    EXPECT_EQ(folder.st_uid, ::getuid());

    QLocalSocket peer;
    peer.connectToServer(name);
    EXPECT_TRUE(peer.waitForConnected(2000)) << peer.errorString().toStdString();
    IPC::IPC_Uninit();
    EXPECT_FALSE(QFileInfo::exists(name));
}

TEST(IpcLinkTest, PeersWithoutTheKeyGetLittleRoomAndLittleTime)
{
    IPC::IPC_Init(IPC::IPC_MODULE_PUSH, "ipc-guest-test", 0);
    // A wait long enough that only the line and the count limits can cut the first peers.
    IPC::IpcHost::instance().setGuestLimits(3, 60000);
    const QString name = IPC::IPC_ServerName();
    std::vector<std::unique_ptr<QLocalSocket>> peers;
    const auto connectPeer = [&] {
        peers.push_back(std::make_unique<QLocalSocket>());
        peers.back()->connectToServer(name);
        EXPECT_TRUE(peers.back()->waitForConnected(2000));
        return peers.back().get();
    };
    const auto cut = [](QLocalSocket* peer) { return peer->state() == QLocalSocket::UnconnectedState; };
    QLocalSocket* oldest = connectPeer();
    QLocalSocket* endless = connectPeer();
    endless->write(QByteArray(4096, 'x'));
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(endless); }, 2000)) << "a greeting without a line end";

    connectPeer();
    connectPeer();
    QLocalSocket* newest = connectPeer();
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(oldest); }, 2000)) << "the oldest makes room";
    EXPECT_FALSE(cut(newest));

    IPC::IpcHost::instance().setGuestLimits(3, 300);
    QLocalSocket* late = connectPeer();
    EXPECT_TRUE(vntest::waitUntil([&] { return cut(late); }, 3000)) << "none may stay without showing the key";
    EXPECT_FALSE(cut(newest)) << "its own wait is still running";
    IPC::IpcHost::instance().setGuestLimits(4, 5000);
    IPC::IPC_Uninit();
}

} // namespace
