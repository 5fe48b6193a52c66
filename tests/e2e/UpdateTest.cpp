// After signing in, the demo cloud offers a new version: a prompted offer is
// downloaded, checked and started from the private update folder; a forced
// offer that the user leaves ends the client, which leaves no socket file of
// the push link behind. Without an offer, the settings drop-down's check
// entry asks again and shows that there is no update, or that the check failed.
#include "ClientSession.h"
#include "SignIn.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// One limit for each wait on the update window, the downloaded package and the installer's mark.
constexpr int kOfferWaitMs = 20000;

// Signs in with the demo cloud's offer set as given and waits for the offer.
void signInToAnOffer(vntest::ClientSession& session, const char* mode)
{
    // The offer is set after start but before sign-in, so the version check that follows sign-in
    // already meets it; the tests pass "prompt" or "force" as the mode.
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(session.cloud().setVersionOffer({ { "mode", mode } }));
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] { return session.visible(QStringLiteral("WgtUpdateManager/wgtUpdateDetail")); }, kOfferWaitMs))
        << session.output().toStdString();
    // The offer is 1.1.0 against the client's own 1.0.7.
    EXPECT_EQ(session.text(QStringLiteral("WgtUpdateManager/labUpdateStatusLabel")), QStringLiteral("1.1.0"));
    EXPECT_EQ(session.text(QStringLiteral("WgtUpdateManager/labLocalVersionLabel")), QStringLiteral("1.0.7"));
}

} // namespace

TEST(EndToEnd, PromptedUpdateIsDownloadedCheckedAndStarted)
{
    vntest::ClientSession session;
    signInToAnOffer(session, "prompt");
    // A prompted offer can be put off, so its cancel button shows; a forced one hides it.
    EXPECT_TRUE(session.visible(QStringLiteral("WgtUpdateManager/pBtnCancel")));

    ASSERT_TRUE(session.click(QStringLiteral("WgtUpdateManager/pBtnUpdate")));
    ASSERT_TRUE(session.waitFor(
        [&] { return session.visible(QStringLiteral("VnMessageBoxDialog/pBtn_Confirm")); }, kOfferWaitMs))
        << session.output().toStdString();
    EXPECT_EQ(
        session.text(QStringLiteral("VnMessageBoxDialog/lab_Desc")), QStringLiteral("安装包下载成功，是否开始更新？"));
    // Exactly one download of the setup package, so the confirmation comes after a single fetch.
    EXPECT_EQ(session.cloud().requests(QStringLiteral("/download/vornVms-1.1.0-setup")).size(), 1);
    ASSERT_TRUE(session.click(QStringLiteral("VnMessageBoxDialog/pBtn_Confirm")));

    // The demo installer leaves its mark beside itself, in the private folder.
    const QString mark = QDir(session.home()).filePath(QStringLiteral(".local/share/OravinNew/update/RedIzede.ran"));
    // The mark file appears only once the demo installer has run from the private update folder.
    ASSERT_TRUE(session.waitFor([&] { return QFileInfo::exists(mark); }, kOfferWaitMs))
        << session.output().toStdString();

    // The update window is closed before the main window, and the client must then end with code
    // 0.
    ASSERT_TRUE(session.close(QStringLiteral("WgtUpdateManager")));
    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitCode(), 0);
}

TEST(EndToEnd, LeavingAForcedUpdateEndsTheClient)
{
    vntest::ClientSession session;
    signInToAnOffer(session, "force");
    EXPECT_FALSE(session.visible(QStringLiteral("WgtUpdateManager/pBtnCancel")));
    // QDir::System is needed because socket files are not regular files and would not be listed
    // otherwise.
    const QDir sockets(QDir(session.home()).filePath(QStringLiteral(".local/share/OravinNew/ipc")));
    EXPECT_FALSE(sockets.entryList(QDir::System | QDir::Files).isEmpty()) << "the push link's socket while running";

    // Closing a forced offer's window must end the client normally with code 0 and no download
    // asked for.
    ASSERT_TRUE(session.click(QStringLiteral("WgtUpdateManager/wgtUpdateDetail/pBtnClose")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(session.process().exitCode(), 0);
    EXPECT_TRUE(session.cloud().requests(QStringLiteral("/download/vornVms-1.1.0-setup")).isEmpty());
    // The same folder is listed again after exit, so the socket file has to be removed on the way
    // out.
    EXPECT_TRUE(sockets.entryList(QDir::System | QDir::Files).isEmpty())
        << "no socket file after the update window's end";
}

TEST(EndToEnd, CheckEntryWithoutAnOfferShowsNoUpdate)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtn_Set")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("WgtSetting")); }))
        << session.output().toStdString();
    // The settings drop-down's check entry opens the check view, not the offer view.
    ASSERT_TRUE(session.click(QStringLiteral("WgtSetting/pBtnCheckUpdate")));
    ASSERT_TRUE(session.waitFor(
        [&] { return session.visible(QStringLiteral("WgtUpdateManager/wgtUpdateCheck")); }, kOfferWaitMs))
        << session.output().toStdString();
    EXPECT_EQ(session.text(QStringLiteral("WgtUpdateManager/labelUpdateStatus")), QStringLiteral("没有发现更新"));
    EXPECT_EQ(session.text(QStringLiteral("WgtUpdateManager/labelCurrVersion")), QStringLiteral("当前版本:1.0.7"));

    ASSERT_TRUE(session.click(QStringLiteral("WgtUpdateManager/wgtUpdateCheck/pBtnSure")));
    ASSERT_TRUE(session.waitFor([&] { return !session.visible(QStringLiteral("WgtUpdateManager")); }));

    // Each check asks the store service again; one without an answer says so.
    const QString versionPath = QStringLiteral("/gw/appapi/version/checkVersionUpdate");
    // asked counts the checks so far, the one after sign-in and the manual one included, so the
    // failed check must add exactly one.
    const int asked = session.cloud().requests(versionPath).size();
    // The demo cloud answers the next request on this path with status 500, which the client must
    // report as a failed check.
    ASSERT_TRUE(
        session.cloud().queueReply({ { "path", versionPath }, { "httpStatus", 500 }, { "body", "server error" } }));
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtn_Set")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("WgtSetting")); }))
        << session.output().toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("WgtSetting/pBtnCheckUpdate"))) << session.output().toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] {
            return session.visible(QStringLiteral("WgtUpdateManager/wgtUpdateCheck"))
                && session.text(QStringLiteral("WgtUpdateManager/labelUpdateStatus"))
                == QStringLiteral("检查更新失败，请检查网络后重试");
        },
        kOfferWaitMs))
        << session.output().toStdString();
    EXPECT_EQ(session.cloud().requests(versionPath).size(), asked + 1);
    ASSERT_TRUE(session.click(QStringLiteral("WgtUpdateManager/wgtUpdateCheck/pBtnSure")));
    ASSERT_TRUE(session.waitFor([&] { return !session.visible(QStringLiteral("WgtUpdateManager")); }));
    const QDir sockets(QDir(session.home()).filePath(QStringLiteral(".local/share/OravinNew/ipc")));
    // Checked while the client still runs, so the later empty listing shows the file was removed
    // at exit.
    EXPECT_FALSE(sockets.entryList(QDir::System | QDir::Files).isEmpty()) << "the push link's socket while running";
    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitCode(), 0);
    EXPECT_TRUE(sockets.entryList(QDir::System | QDir::Files).isEmpty()) << "no socket file after the end";
}
