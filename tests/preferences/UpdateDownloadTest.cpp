// The update against the demo cloud: its version offer, then the installer it
// names, downloaded into the private folder, checked against the offered hash
// and started, or refused.
#include "UpdateDialogWatcher.h"

#include "foundation/UpdateFolder.h"
#include "preferences/InstallerFile.h"
#include "preferences/WgtCheckUpdate.h"
#include "preferences/WgtUpdateDetail.h"
#include "preferences/WgtUpdateManager.h"
#include "preferences/WgtUpdateProgress.h"
#include "tests/cloud/DemoCloudTest.h"
#include "tests/support/Wait.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QThreadPool>

#include <cmath>

namespace {

// Each test gets a fresh update window wired to the demo cloud, an emptied download folder, a
// counter in place of ending the client, and a launcher that records each path before starting it
// detached.
class UpdateDownloadTest : public DemoCloudTest {
protected:
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        // Removing the folder first means an installer or marker left by an earlier test cannot
        // satisfy the existence checks below.
        QDir(vn::UpdateDownloadFolder()).removeRecursively();
        window = std::make_unique<WgtUpdateManager>();
        window->setExitApp([this] { ++exits; });
        detail().setLauncher([this](const QString& path) {
            launched << path;
            // The launcher returns launchDetached's result, so a real start is still attempted
            // after the path is recorded.
            return installer::launchDetached(path);
        });
        // As the application object does, without running the window modally.
        QObject::connect(&detail(), &WgtUpdateDetail::signalUpdateProgress, window.get(), [this](double percent) {
            // The page is shown before the value is set because a newly shown progress page resets
            // to zero, which would otherwise wipe the percentage just set.
            window->showProgressPage();
            window->setUpdateProgress(percent);
        });
    }
    void TearDown() override
    {
        // The window goes first, then the global pool is drained, so no task queued there still
        // runs when the demo cloud is torn down.
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        DemoCloudTest::TearDown();
    }

    WgtUpdateDetail& detail() { return *window->getUpdateDetail(); }
    QPushButton* button(QWidget& page, const char* name) { return page.findChild<QPushButton*>(name); }

    // The check, here on the test's thread, with the demo cloud's offer set as given.
    void checkWith(const QJsonObject& offer)
    {
        ASSERT_TRUE(cloud().setVersionOffer(offer));
        window->checkUpdate();
        // Delivers the queued calls posted to the window, so the reply is applied before the state
        // is read, without running an event loop.
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
        ASSERT_EQ(window->updateState(), WgtUpdateManager::PageDetail);
    }
    // "Update now", then until the download has ended and its messages are answered.
    void updateNowAndWait()
    {
        QSignalSpy ended(&detail(), &WgtUpdateDetail::signalStopUpdate);
        button(detail(), "pBtnUpdate")->click();
        // Waits at most 30 seconds for the first signalStopUpdate; the watcher answers each box on
        // the way.
        ASSERT_TRUE(vntest::waitUntil([&ended] { return ended.count() > 0; }, 30000));
    }

    std::unique_ptr<WgtUpdateManager> window;
    int exits = 0;
    QStringList launched;
};

} // namespace

TEST_F(UpdateDownloadTest, VouchedForInstallerIsStartedFromThePrivateFolder)
{
    QSignalSpy shown(window.get(), &WgtUpdateManager::signalShowUpdateWnd);
    // Unlike checkWith, this check is awaited by polling the state for up to 15 seconds.
    ASSERT_TRUE(cloud().setVersionOffer({ { "mode", "prompt" } }));
    window->startCheckUpdate();
    ASSERT_TRUE(vntest::waitUntil([this] { return window->updateState() == WgtUpdateManager::PageDetail; }, 15000));
    EXPECT_EQ(shown.count(), 1);
    // 64 characters is the length of a SHA-256 digest written in hex.
    EXPECT_EQ(window->lastOffer().sha256.size(), 64);

    // Confirming the success question is what leads to the launcher call counted below.
    UpdateDialogWatcher watcher(true);
    updateNowAndWait();
    EXPECT_EQ(watcher.boxes, QStringList { QStringLiteral("安装包下载成功，是否开始更新？") });
    EXPECT_TRUE(watcher.notices.isEmpty());
    ASSERT_EQ(launched.size(), 1);
    const QFileInfo installer(launched.first());
    EXPECT_TRUE(installer.isAbsolute());
    EXPECT_EQ(installer.absolutePath(), QDir(vn::UpdateDownloadFolder()).absolutePath());
    // The mask keeps Qt's user, group and other permission bits; 0x0700 means read, write and
    // execute for the user and nothing for the group or others.
    EXPECT_EQ(int(QFileInfo(vn::UpdateDownloadFolder()).permissions() & 0x0777), 0x0700) << "the user's alone";
    // The demo installer marks that it ran.
    EXPECT_TRUE(vntest::waitUntil([&] { return QFileInfo::exists(installer.filePath() + ".ran"); }, 10000));
    EXPECT_EQ(window->getUpdateProgress()->progress(), 100);
    EXPECT_EQ(window->currentPage(), WgtUpdateManager::PageDetail) << "the offer again after the download";
}

TEST_F(UpdateDownloadTest, InstallerThatIsNotVouchedForIsNeverStarted)
{
    struct Case {
        const char* name;
        QJsonObject offer;
        const char* why;
    };
    // Each case must fail before any start: a file that differs from the offered hash, a missing
    // file, and an offer that names no hash.
    const Case cases[] = {
        { "changed on the way", { { "mode", "prompt" }, { "installer", "tampered" } },
            "安装包校验失败：与版本信息不符，已删除。" },
        { "not found", { { "mode", "prompt" }, { "installer", "absent" } }, "服务器上找不到该文件，或服务器出错。" },
        { "no hash in the reply", { { "mode", "prompt" }, { "withHash", false } },
            "版本信息未提供安装包的校验值，因此没有下载。" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same window serves every case; each check replaces the demo cloud's offer and must
        // land on the detail page again.
        checkWith(c.offer);
        UpdateDialogWatcher watcher(true);
        updateNowAndWait();
        EXPECT_EQ(watcher.boxes, QStringList { QStringLiteral("下载安装包失败！\n") + QString::fromUtf8(c.why) });
        EXPECT_TRUE(watcher.notices.isEmpty()) << "a notice, not a waiting dialog";
        // No file is left at the installer path after any of these failures.
        EXPECT_FALSE(QFileInfo::exists(vn::UpdateInstallerPath()));
    }
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(UpdateDownloadTest, InstallerChangedAfterItsCheckIsNotStarted)
{
    checkWith({ { "mode", "prompt" } });
    // The file is swapped while the question is open.
    QObject swapper;
    UpdateDialogWatcher watcher(true);
    // Appending on signalStopUpdate changes the downloaded file once the download has ended;
    // swapper as the context ties the connection's life to this test's scope.
    QObject::connect(&detail(), &WgtUpdateDetail::signalStopUpdate, &swapper, [] {
        QFile file(vn::UpdateInstallerPath());
        if (file.open(QIODevice::Append))
            file.write("echo swapped\n");
    });
    updateNowAndWait();
    // Two boxes are expected: the success question, which is confirmed, and then the failure. So
    // the hash is checked again between the answer and the start.
    ASSERT_EQ(watcher.boxes.size(), 2);
    EXPECT_EQ(watcher.boxes.last(), QStringLiteral("下载安装包失败！\n安装包校验失败：与版本信息不符，已删除。"));
    EXPECT_FALSE(QFileInfo::exists(vn::UpdateInstallerPath())) << "the notice says it was deleted";
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(UpdateDownloadTest, StopDuringASlowDownloadClosesWithoutQuestionOrStart)
{
    checkWith({ { "mode", "prompt" }, { "installer", "slow" } });
    UpdateDialogWatcher watcher(true);
    QSignalSpy closed(&detail(), &WgtUpdateDetail::signalClose);
    QSignalSpy stopped(&detail(), &WgtUpdateDetail::signalFinishedStopDownload);
    QSignalSpy results(&detail(), &WgtUpdateDetail::signalFinishedDownloadWithResultCode);
    button(detail(), "pBtnUpdate")->click();
    // The detail page closes within the click itself, as the download starts.
    EXPECT_EQ(closed.count(), 1) << "the window closes as the download starts";
    ASSERT_TRUE(vntest::waitUntil([this] { return window->getUpdateProgress()->progress() > 0; }, 15000));
    EXPECT_EQ(window->currentPage(), WgtUpdateManager::PageProgress);

    button(*window->getUpdateProgress(), "pBtnClose")->click();
    // The progress page's close also reaches the detail page's signalClose, a second time.
    EXPECT_EQ(closed.count(), 2);
    ASSERT_TRUE(vntest::waitUntil([&stopped] { return stopped.count() > 0; }, 15000));
    // The stopped download reports through signalFinishedStopDownload and not through a result
    // code, so no message box follows.
    EXPECT_EQ(results.count(), 0);
    EXPECT_TRUE(watcher.boxes.isEmpty());
    EXPECT_TRUE(watcher.notices.isEmpty());
    EXPECT_TRUE(launched.isEmpty());
    EXPECT_EQ(exits, 0) << "not forced";
    EXPECT_FALSE(QFileInfo::exists(vn::UpdateInstallerPath()));
    EXPECT_TRUE(window->getUpdateProgress()->isHidden());
    window->showProgressPage();
    EXPECT_FALSE(window->getUpdateProgress()->isHidden());
    // Showing the hidden progress page again counts as newly shown, so the bar restarts at zero.
    EXPECT_EQ(window->getUpdateProgress()->progress(), 0) << "the next download starts from an empty bar";
}

TEST_F(UpdateDownloadTest, RefusedForcedOfferEndsTheClient)
{
    QSignalSpy shown(window.get(), &WgtUpdateManager::signalShowUpdateWnd);
    checkWith({ { "mode", "force" } });
    EXPECT_EQ(shown.count(), 1);
    // A forced offer hides Cancel, leaving Close, which ends the client through the exit hook.
    EXPECT_TRUE(button(detail(), "pBtnCancel")->isHidden());
    button(detail(), "pBtnClose")->click();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(launched.isEmpty());
}

TEST_F(UpdateDownloadTest, NoOfferLeavesTheNoUpdatePage)
{
    // An offer comes first, so the state starts on PageDetail and the later empty offer must move
    // it back to PageCheck.
    checkWith({ { "mode", "prompt" } });
    ASSERT_TRUE(cloud().setVersionOffer({ { "mode", "none" } }));
    window->startCheckUpdate();
    ASSERT_TRUE(vntest::waitUntil([this] { return window->updateState() == WgtUpdateManager::PageCheck; }, 15000));
    window->showCurrentPage();
    EXPECT_EQ(window->currentPage(), WgtUpdateManager::PageCheck);
}

// The service's version reply in each shape: one that is not a well-formed
// offer fails the check and never reads as "no update".
TEST_F(UpdateDownloadTest, EveryShapeOfVersionReplyIsToldAsWhatItIs)
{
    const QString noUpdate = QStringLiteral("没有发现更新");
    const QString failed = QStringLiteral("检查更新失败，请检查网络后重试");
    const struct {
        const char* name;
        const char* body;
        int page;
    } cases[] = {
        { "no update", R"({"code":0,"data":{"canUpdate":0}})", WgtUpdateManager::PageCheck },
        { "no update with its texts",
            R"({"code":0,"data":{"canUpdate":0,"isForce":0,"isPrompt":0,"latestVersion":"1.0.7","appUrl":""}})",
            WgtUpdateManager::PageCheck },
        { "offer with flags as texts",
            R"({"code":0,"data":{"canUpdate":1,"isPrompt":"1","latestVersion":"1.1.0","appUrl":"https://h/i"}})",
            WgtUpdateManager::PageDetail },
        { "empty data", R"({"code":0,"data":{}})", -1 },
        { "data no object", R"({"code":0,"data":"nope"})", -1 },
        { "canUpdate as text", R"({"code":0,"data":{"canUpdate":"1","isPrompt":1,"latestVersion":"1.1.0",
            "appUrl":"https://h/i"}})",
            -1 },
        { "canUpdate as boolean", R"({"code":0,"data":{"canUpdate":true,"appUrl":"https://h/i"}})", -1 },
        { "canUpdate a fraction", R"({"code":0,"data":{"canUpdate":0.5}})", -1 },
        { "flag not a number", R"({"code":0,"data":{"canUpdate":0,"isForce":"yes"}})", -1 },
        { "offer without address", R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"latestVersion":"1.1.0"}})", -1 },
        { "address a number", R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"appUrl":7}})", -1 },
        { "version a list", R"({"code":0,"data":{"canUpdate":0,"latestVersion":[]}})", -1 },
    };
    const QString path = QStringLiteral("/gw/appapi/version/checkVersionUpdate");
    // Queues the body as the demo cloud's next answer on the version path and runs the check on
    // this thread.
    const auto check = [&](const QString& body) {
        ASSERT_TRUE(cloud().queueReply({ { "path", path }, { "body", body } }));
        window->checkUpdate();
        QCoreApplication::sendPostedEvents(window.get(), QEvent::MetaCall);
    };
    const QLabel* status = window->getCheckUpdate()->findChild<QLabel*>(QStringLiteral("labelUpdateStatus"));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // From the other answer, so that the page shows this one's.
        check(c.page < 0 ? QStringLiteral(R"({"code":0,"data":{"canUpdate":0}})") : QStringLiteral("{}"));
        // The preceding answer is a no-update reply for a failing case and an empty object, which
        // fails, for the others. So the label must change for the case to pass.
        ASSERT_EQ(status->text(), c.page < 0 ? noUpdate : failed);
        check(QString::fromUtf8(c.body));
        // An accepted reply, with or without an offer, leaves the no-update text on the check
        // page's label.
        EXPECT_EQ(status->text(), c.page < 0 ? failed : noUpdate);
        // A failed check keeps the earlier state, which the preceding no-update reply set to
        // PageCheck.
        EXPECT_EQ(window->updateState(), c.page < 0 ? WgtUpdateManager::PageCheck : c.page);
    }
}
