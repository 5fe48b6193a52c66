// The client from its start to its end.
#include "ClientSession.h"
#include "SignIn.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Starts the client and waits for its first window, the modal login dialog.
void startToFirstWindow(vntest::ClientSession& session)
{
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    QJsonObject login;
    // waitFor polls window() for up to its default 10000 ms until the client lists a top-level
    // window named WgtLogin; login keeps the last record fetched, so the checks below read the
    // very record that ended the wait.
    ASSERT_TRUE(session.waitFor([&] {
        login = session.window(QStringLiteral("WgtLogin"));
        return !login.isEmpty();
    })) << session.output().toStdString();
    EXPECT_TRUE(login.value(QStringLiteral("modal")).toBool());
    // The third and fourth entries must both be positive, so a window laid out with zero width or
    // height fails here.
    const QJsonArray geometry = login.value(QStringLiteral("geometry")).toArray();
    ASSERT_EQ(geometry.size(), 4);
    EXPECT_GT(geometry.at(2).toInt(), 0);
    EXPECT_GT(geometry.at(3).toInt(), 0);
    // The name is joined under the dialog, so "m_Title" is requested as "WgtLogin/m_Title", and
    // the raw reply is returned for its fields to be read directly.
    const auto widget = [&](const char* name) {
        return session.request(QStringLiteral("widget"),
            { { QStringLiteral("path"), QStringLiteral("WgtLogin/") + QLatin1String(name) } });
    };
    EXPECT_EQ(widget("m_Title").value(QStringLiteral("text")).toString(), QStringLiteral("欢迎登录"));
    EXPECT_EQ(widget("label_Tel").value(QStringLiteral("text")).toString(), QStringLiteral("手机号码"))
        << "every start is in phone mode";
    EXPECT_TRUE(widget("pBtn_VerCode").value(QStringLiteral("visible")).toBool());
    EXPECT_FALSE(widget("m_pBtnLogin").value(QStringLiteral("enabled")).toBool()) << "not before the agreement";
}

void expectCleanEnd(vntest::ClientSession& session)
{
    // waitForExit returns true at once when the client has already ended, so a fast exit after the
    // click still passes.
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    // A crash reports CrashExit, and its exit code cannot be trusted, so the status is checked
    // before the code.
    EXPECT_EQ(session.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.process().exitCode(), 0) << session.output().toStdString();
}

} // namespace

TEST(EndToEnd, ClosingTheFirstWindowByItsButtonEndsTheClient)
{
    vntest::ClientSession session;
    startToFirstWindow(session);
    // Asserted so that a failed request stops the test at once instead of waiting 15 s for an exit
    // that would never come.
    ASSERT_TRUE(session.click(QStringLiteral("WgtLogin/pBtnClose")));
    expectCleanEnd(session);
}

TEST(EndToEnd, ClosingTheFirstWindowFromTheWindowSystemEndsTheClient)
{
    vntest::ClientSession session;
    startToFirstWindow(session);
    // Unlike the test above, this asks the channel to close the window itself rather than pressing
    // its close button.
    ASSERT_TRUE(session.close(QStringLiteral("WgtLogin")));
    expectCleanEnd(session);
}

TEST(EndToEnd, TheClientSpeaksChineseWhateverLanguageWordIsStored)
{
    vntest::ClientSession session;
    // Set before start(), so writeSettings lays this entry over the demo cloud's settings in
    // local_config.json.
    session.setSetting(QStringLiteral("language"), QStringLiteral("english"));
    startToFirstWindow(session);
    EXPECT_EQ(session.window(QStringLiteral("WgtLogin")).value(QStringLiteral("title")).toString(),
        QStringLiteral("vornVms"));
    QString error;
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    EXPECT_EQ(session.window(QStringLiteral("OravinClass")).value(QStringLiteral("title")).toString(),
        QStringLiteral("vornVms"));
    const QStringList tree = vntest::storeTree(session);
    EXPECT_TRUE(tree.contains(QStringLiteral("我的设备"))) << tree.join(QStringLiteral(", ")).toStdString();
    const QString bar = QStringLiteral("OravinClass/wgt_VideoFunction/");
    EXPECT_EQ(session.text(QStringLiteral("OravinClass/m_btnLive")), QStringLiteral("停止所有"));
    EXPECT_EQ(session.text(bar + QStringLiteral("label_screen")), QStringLiteral("直播"));
    // No camera is framed yet, so the chooser names itself rather than a quality.
    EXPECT_EQ(session.text(bar + QStringLiteral("pBtn_Quality")), QStringLiteral("清晰度"));

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Close")));
    // The quit prompt opens as a separate dialog, so its label is awaited before any of its text
    // is read.
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("VnMessageBoxDialog/lab_Desc")); }));
    EXPECT_EQ(session.text(QStringLiteral("VnMessageBoxDialog/lab_Desc")), QStringLiteral("确定要退出软件吗？"));
    EXPECT_EQ(session.text(QStringLiteral("VnMessageBoxDialog/lab_Title")), QStringLiteral("提示"));
    ASSERT_TRUE(session.click(QStringLiteral("VnMessageBoxDialog/pBtn_Confirm")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();

    // This is the file writeSettings wrote, read only after the client has ended so that anything
    // it saved on its way out is already there.
    QFile config(QDir(session.home()).filePath(QStringLiteral(".local/share/OravinNew/local_config.json")));
    ASSERT_TRUE(config.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(config.readAll()).object().value(QStringLiteral("language")).toString(),
        QStringLiteral("english"))
        << "the stored word is kept as it is";
}
