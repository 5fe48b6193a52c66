// The IPC stand-in on its own: the message text the client builds and
// splits, and a local peer that was never started getting nothing through.
#include "provider/ipc/IpcLibrary.h"
#include "tests/support/Wait.h"

#include <QLocalSocket>
#include <QStringList>

#include <gtest/gtest.h>

#include <mutex>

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
        { R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})", 0, "grpc_new_msg", R"({"code":"K1"})" },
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

    const QByteArray k1 = R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})" "\n";
    QLocalSocket guessing;
    QLocalSocket bare;
    guessing.connectToServer(name);
    bare.connectToServer(name);
    ASSERT_TRUE(guessing.waitForConnected(2000)) << guessing.errorString().toStdString();
    ASSERT_TRUE(bare.waitForConnected(2000));
    guessing.write(R"({"hello":"0123456789abcdef"})" "\n" + k1);
    bare.write(k1);
    EXPECT_TRUE(vntest::waitUntil([&] {
        return guessing.state() == QLocalSocket::UnconnectedState && bare.state() == QLocalSocket::UnconnectedState;
    }, 3000)) << "both are cut off";
    IPC::IPC_SetMsgCallback(nullptr, nullptr);
    std::lock_guard<std::mutex> lock(mutex);
    EXPECT_TRUE(received.isEmpty()) << received.join(QLatin1Char('\n')).toStdString();
}

} // namespace
