// A signed-in user leaves by the log-out button, is put out by a push saying
// the account is used elsewhere, signs in again each time, and ends the
// client through the title bar's close button.
#include "ClientSession.h"
#include "SignIn.h"

#include <gtest/gtest.h>

namespace {

const QString kBox = QStringLiteral("VnMessageBoxDialog");
constexpr int kStreamWaitMs = 20000;

// The text of the next message box on screen; empty when none shows.
QString boxText(vntest::ClientSession& session)
{
    QString text;
    session.waitFor([&] {
        text
            = session
                  .request(QStringLiteral("widget"), { { QStringLiteral("path"), kBox + QStringLiteral("/lab_Desc") } })
                  .value(QStringLiteral("text"))
                  .toString();
        return !text.isEmpty();
    });
    return text;
}

bool confirmBox(vntest::ClientSession& session)
{
    return session.click(kBox + QStringLiteral("/pBtn_Confirm"));
}

int pushStreams(vntest::ClientSession& session)
{
    return session.cloud().requests(QStringLiteral("/gw/push/v1/stream")).size();
}

} // namespace

TEST(EndToEnd, LogOutKickOutAndExitEachEndTheSession)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return pushStreams(session) == 1; }, kStreamWaitMs))
        << "the push companion holds the account's stream\n"
        << session.output().toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_LogOut")));
    EXPECT_EQ(boxText(session), QStringLiteral("确定要登出吗？"));
    ASSERT_TRUE(confirmBox(session));
    EXPECT_TRUE(vntest::backAtTheLoginDialog(session)) << "logged out";

    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] { return pushStreams(session) == 2; }, kStreamWaitMs)) << "a new companion";
    session.cloud().push({ { QStringLiteral("kind"), QStringLiteral("K1") } });
    EXPECT_EQ(boxText(session), QStringLiteral("账号在其他设备登录"));
    ASSERT_TRUE(confirmBox(session));
    EXPECT_TRUE(vntest::backAtTheLoginDialog(session)) << "kicked out";

    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Close")));
    EXPECT_EQ(boxText(session), QStringLiteral("确定要退出软件吗？"));
    ASSERT_TRUE(confirmBox(session));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.process().exitCode(), 0);
}
