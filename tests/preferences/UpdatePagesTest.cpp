// The update window without a network: how a version reply sets the offer,
// the progress bar's values, the version line, what each download result
// shows, and how a forced offer ends the client.
#include "UpdateDialogWatcher.h"

#include "preferences/UpdateOffer.h"
#include "preferences/WgtCheckUpdate.h"
#include "preferences/WgtUpdateDetail.h"
#include "preferences/WgtUpdateManager.h"
#include "preferences/WgtUpdateProgress.h"

#include <QCoreApplication>
#include <QJsonDocument>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Text that does not parse gives an empty object, the same as the no-reply case {} below.
QJsonObject reply(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

QString text(const QWidget& page, const char* name)
{
    return page.findChild<QLabel*>(QLatin1String(name))->text();
}

QPushButton* button(const QWidget& page, const char* name)
{
    return page.findChild<QPushButton*>(QLatin1String(name));
}

// The window of one test, with the client's end recorded instead of done.
class UpdateWindowTest : public ::testing::Test {
protected:
    UpdateWindowTest()
    {
        // Exits are counted instead of ending the client, and the launcher records each path and
        // reports success without starting anything.
        window.setExitApp([this] { ++exits; });
        window.getUpdateDetail()->setLauncher([this](const QString& path) {
            launched << path;
            return true;
        });
    }

    WgtUpdateManager window;
    int exits = 0;
    QStringList launched;
};

} // namespace

TEST(UpdateOffer, RepliesAreReadAsTheServiceMeansThem)
{
    struct Case {
        const char* name;
        const char* json;
        bool accepted;
        bool offers;
        int isForce;
        int isPrompt;
    };
    // accepted is fromReply's result and offers is offersUpdate(). In a flag column, -1 means
    // fromReply left the flag unset.
    const Case cases[] = {
        { "numbers", R"({"code":0,"data":{"canUpdate":1,"isForce":1,"isPrompt":0,"appUrl":"https://h/i"}})", true, true,
            1, 0 },
        { "flags as texts", R"({"code":0,"data":{"canUpdate":1,"isForce":"1","isPrompt":"1","appUrl":"https://h/i"}})",
            true, true, 1, 1 },
        { "flags as booleans", R"({"code":0,"data":{"canUpdate":1,"isForce":true,"isPrompt":false,"appUrl":"x"}})",
            true, true, 1, 0 },
        { "flags missing", R"({"code":0,"data":{"canUpdate":1,"appUrl":"x"}})", true, true, -1, -1 },
        { "no update alone", R"({"code":0,"data":{"canUpdate":0}})", true, false, -1, -1 },
        { "canUpdate neither 0 nor 1", R"({"code":0,"data":{"canUpdate":2,"appUrl":"x"}})", true, false, -1, -1 },
        { "blank address", R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"appUrl":" \t "}})", true, false, -1, 1 },
        // A field missing or of another type is a failed check, never "no update".
        { "empty data", R"({"code":0,"data":{}})", false, false, -1, -1 },
        { "canUpdate as text", R"({"code":0,"data":{"canUpdate":"1","isPrompt":1,"appUrl":"x"}})", false, false, -1,
            -1 },
        { "canUpdate as boolean", R"({"code":0,"data":{"canUpdate":true,"isPrompt":1,"appUrl":"x"}})", false, false, -1,
            -1 },
        { "canUpdate a fraction", R"({"code":0,"data":{"canUpdate":0.5}})", false, false, -1, -1 },
        { "canUpdate null", R"({"code":0,"data":{"canUpdate":null}})", false, false, -1, -1 },
        { "flag not a number", R"({"code":0,"data":{"canUpdate":1,"isForce":"yes","appUrl":"x"}})", false, false, -1,
            -1 },
        { "flag an object", R"({"code":0,"data":{"canUpdate":0,"isPrompt":{}}})", false, false, -1, -1 },
        { "offer without address", R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"latestVersion":"1.1.0"}})", false,
            false, -1, -1 },
        { "address a number", R"({"code":0,"data":{"canUpdate":1,"appUrl":5}})", false, false, -1, -1 },
        { "version a number", R"({"code":0,"data":{"canUpdate":0,"latestVersion":1.1}})", false, false, -1, -1 },
        { "hash a number", R"({"code":0,"data":{"canUpdate":1,"appUrl":"x","sha256":12}})", false, false, -1, -1 },
        { "code as text", R"({"code":"0","data":{"canUpdate":1,"appUrl":"x"}})", true, true, -1, -1 },
        { "no reply", R"({})", false, false, -1, -1 },
        { "no code", R"({"data":{"canUpdate":1,"isPrompt":1,"appUrl":"x"}})", false, false, -1, -1 },
        { "code not a number", R"({"code":"ok","data":{"canUpdate":0}})", false, false, -1, -1 },
        { "server error as text", R"({"code":"500"})", false, false, -1, -1 },
        { "unknown code", R"({"code":9999})", false, false, -1, -1 },
        { "no data", R"({"code":0})", false, false, -1, -1 },
        { "data no object", R"({"code":0,"data":"nope"})", false, false, -1, -1 },
        { "refused", R"({"code":5001,"data":{"canUpdate":1,"isPrompt":1,"appUrl":"x"}})", false, false, -1, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UpdateOffer offer;
        // From the table: canUpdate 2 is accepted but offers nothing, and a blank appUrl is
        // accepted without an offer while isPrompt is still read as 1. A code of "0" as text is
        // accepted, but "500" as text is not.
        EXPECT_EQ(UpdateOffer::fromReply(reply(c.json), &offer), c.accepted);
        EXPECT_EQ(offer.offersUpdate(), c.offers);
        EXPECT_EQ(offer.isForce, c.isForce);
        EXPECT_EQ(offer.isPrompt, c.isPrompt);
    }

    UpdateOffer offer;
    ASSERT_TRUE(
        UpdateOffer::fromReply(reply(R"({"code":0,"data":{"canUpdate":1,"sha256":" ABCDEF01 ","appUrl":" https://h/i ",
            "latestVersion":"1.1.0"}})"),
            &offer));
    // The hash is trimmed and lowercased, so " ABCDEF01 " compares as abcdef01, while the address
    // is kept untrimmed.
    EXPECT_EQ(offer.sha256, QStringLiteral("abcdef01"));
    EXPECT_EQ(offer.appUrl, QStringLiteral(" https://h/i ")) << "kept as the service sent it";
    EXPECT_EQ(offer.latestVersion, QStringLiteral("1.1.0"));
}

TEST_F(UpdateWindowTest, OffersSetThePageStateAndAskToBeShownOncePerFlag)
{
    QSignalSpy shown(&window, &WgtUpdateManager::signalShowUpdateWnd);
    // A new window starts on the check page.
    EXPECT_EQ(window.updateState(), WgtUpdateManager::PageCheck) << "before any check";

    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"isForce":1,"isPrompt":1,
        "latestVersion":"1.1.0","updateDescription":"<b>Faster</b>","appUrl":"https://h/a","sha256":"00"}})"));
    EXPECT_EQ(window.updateState(), WgtUpdateManager::PageDetail);
    // Two, one for isForce and one for isPrompt; the later offer with both at 0 adds none.
    EXPECT_EQ(shown.count(), 2);
    EXPECT_EQ(window.currentPage(), WgtUpdateManager::PageDetail);
    const WgtUpdateDetail& detail = *window.getUpdateDetail();
    EXPECT_EQ(text(detail, "labUpdateStatusLabel"), QStringLiteral("1.1.0"));
    EXPECT_EQ(text(detail, "labLocalVersionLabel"), QStringLiteral("1.0.7"));
    EXPECT_EQ(text(detail, "labUpdateDetail"), QStringLiteral("<b>Faster</b>"));
    // Plain text format shows the description's markup as literal characters instead of rendering
    // it.
    EXPECT_EQ(detail.findChild<QLabel*>("labUpdateDetail")->textFormat(), Qt::PlainText);
    EXPECT_TRUE(detail.isForceUpdate());
    EXPECT_TRUE(window.getUpdateProgress()->isForceUpdate());
    // A forced offer is marked on both the detail and progress pages and hides Cancel.
    EXPECT_TRUE(button(detail, "pBtnCancel")->isHidden());

    // A refused reply keeps the offer; a later offer without force clears it.
    window.applyReply(reply(R"({"code":3,"data":{"canUpdate":0}})"));
    // Code 3 is a refused reply, so the state and the force flag stay from the earlier offer.
    EXPECT_EQ(window.updateState(), WgtUpdateManager::PageDetail);
    EXPECT_TRUE(detail.isForceUpdate());
    window.applyReply(
        reply(R"({"code":0,"data":{"canUpdate":1,"isForce":0,"isPrompt":0,"latestVersion":"1.2.0","appUrl":"x"}})"));
    EXPECT_EQ(shown.count(), 2) << "neither prompted nor forced";
    EXPECT_FALSE(detail.isForceUpdate());
    EXPECT_FALSE(window.getUpdateProgress()->isForceUpdate());
    EXPECT_FALSE(button(detail, "pBtnCancel")->isHidden());
    EXPECT_EQ(text(detail, "labUpdateStatusLabel"), QStringLiteral("1.2.0"));

    // No offer any more: the drop-down then shows the no-update page.
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":0,"isForce":1,"appUrl":"x"}})"));
    // canUpdate 0 ends the offer even with isForce set.
    EXPECT_EQ(window.updateState(), WgtUpdateManager::PageCheck);
    window.showCurrentPage();
    EXPECT_EQ(window.currentPage(), WgtUpdateManager::PageCheck);
}

TEST_F(UpdateWindowTest, AFailedCheckIsShownAsFailedNeverAsNoUpdate)
{
    const WgtCheckUpdate& check = *window.getCheckUpdate();
    const char* failures[]
        = { "{}", R"({"code":"500"})", R"({"code":9999})", R"({"code":0})", R"({"code":0,"data":"nope"})",
              R"({"code":0,"data":{}})", R"({"code":0,"data":{"canUpdate":"1","appUrl":"x"}})" };
    for (const char* failure : failures) {
        SCOPED_TRACE(failure);
        // Each failure follows a no-update reply, so the label text must change to the failed
        // text.
        window.applyReply(reply(R"({"code":0,"data":{"canUpdate":0}})"));
        EXPECT_EQ(text(check, "labelUpdateStatus"), QStringLiteral("没有发现更新"));
        window.applyReply(reply(failure));
        // A failure leaves the state as the no-update reply set it.
        EXPECT_EQ(window.updateState(), WgtUpdateManager::PageCheck);
        EXPECT_EQ(text(check, "labelUpdateStatus"), QStringLiteral("检查更新失败，请检查网络后重试"));
    }
    // An offer already known stays when a later check fails.
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"latestVersion":"1.1.0","appUrl":"https://h/a"}})"));
    // An empty object has no code, so this check fails.
    window.applyReply(reply("{}"));
    EXPECT_EQ(window.updateState(), WgtUpdateManager::PageDetail);
    // lastOffer still holds the earlier version, so a later failure does not clear what was
    // offered.
    EXPECT_EQ(window.lastOffer().latestVersion, QStringLiteral("1.1.0"));
}

TEST(UpdatePages, NoUpdatePageNamesTheBuildsVersionAndBothButtonsClose)
{
    WgtUpdateManager window;
    const WgtCheckUpdate& page = *window.getCheckUpdate();
    // The check page names 1.0.7, the same local version the detail page shows.
    EXPECT_EQ(text(page, "labelCurrVersion"), QStringLiteral("当前版本:1.0.7"));
    EXPECT_EQ(text(page, "labelUpdateStatus"), QStringLiteral("没有发现更新"));
    for (const char* name : { "pBtnSure", "pBtnClose" }) {
        SCOPED_TRACE(name);
        // A new spy per button, so each click is counted on its own.
        QSignalSpy closed(&page, &WgtCheckUpdate::signalClose);
        button(page, name)->click();
        EXPECT_EQ(closed.count(), 1);
    }
}

TEST(UpdatePages, ProgressShowsOnlyFiguresBetweenZeroAndHundred)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double percent;
        int bar; // -1: the bar keeps its value
    };
    // NaN, the infinities and values outside 0 to 100 are rejected with -1; in range, the fraction
    // is dropped, so 99.9 gives 99.
    const Case cases[] = { { nan, -1 }, { inf, -1 }, { -inf, -1 }, { -0.5, -1 }, { 100.5, -1 }, { 1e300, -1 },
        { 0.0, 0 }, { 99.9, 99 }, { 100.0, 100 }, { 42.0, 42 } };
    WgtUpdateProgress page;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.percent);
        EXPECT_EQ(WgtUpdateProgress::barValueFor(c.percent), c.bar);
        // Setting 37 first shows whether a rejected value leaves the bar untouched.
        page.slotSetProgress(37);
        page.slotSetProgress(c.percent);
        // A rejected value leaves the bar at 37; otherwise the bar shows barValueFor's figure.
        EXPECT_EQ(page.progress(), c.bar < 0 ? 37 : c.bar);
    }
}

TEST_F(UpdateWindowTest, ProgressPageIsResetOnlyWhenItIsNewlyShown)
{
    window.showProgressPage();
    window.setUpdateProgress(40);
    window.showProgressPage();
    EXPECT_EQ(window.getUpdateProgress()->progress(), 40) << "already on the progress page";
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"appUrl":"x"}})"));
    // Switching to the offer page makes the next showProgressPage a new showing, which resets the
    // bar to 0.
    window.showCurrentPage();
    window.showProgressPage();
    EXPECT_EQ(window.getUpdateProgress()->progress(), 0);
}

TEST_F(UpdateWindowTest, EachDownloadResultShowsItsMessage)
{
    struct Case {
        long result;
        const char* box;
    };
    // Each failure a notice to close, never a waiting spinner, saying why.
    const Case cases[] = {
        { 0, "安装包下载成功，是否开始更新？" },
        { 56, "网络异常，请检查电脑的联网状态。" },
        { 7, "网络异常，请检查电脑的联网状态。" },
        { 28, "网络异常，请检查电脑的联网状态。" },
        // In words, never a transfer code.
        { 22, "下载安装包失败！\n服务器上找不到该文件，或服务器出错。" },
        { 18, "下载安装包失败！\n传输中断，文件没有完整收到。" },
        { 60, "下载安装包失败！\n服务器证书无效。" },
        { 42, "下载安装包失败！\n传输失败。" },
        { 63, "下载安装包失败！\n安装包超过允许的大小，已停止下载。" },
        { WgtUpdateDetail::kUpdateFolderUnusable, "下载安装包失败！\n更新文件夹无法设为私有，因此没有下载。" },
        { WgtUpdateDetail::kUnverifiedInstaller, "下载安装包失败！\n安装包校验失败：与版本信息不符，已删除。" },
        { WgtUpdateDetail::kInstallerWithoutHash, "下载安装包失败！\n版本信息未提供安装包的校验值，因此没有下载。" },
    };
    // An offer first, so every result can be checked to return to the detail page.
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"appUrl":"x"}})"));
    WgtUpdateDetail& detail = *window.getUpdateDetail();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.result);
        // With false the watcher answers with the close button, so the success question is
        // declined and nothing is launched; a box whose close button is hidden gets Confirm.
        UpdateDialogWatcher watcher(false);
        QSignalSpy stopped(&detail, &WgtUpdateDetail::signalStopUpdate);
        // The result is emitted directly, so no download runs; constants such as
        // kUnverifiedInstaller get their messages alongside the numeric results.
        emit detail.signalFinishedDownloadWithResultCode(c.result);
        EXPECT_EQ(watcher.boxes, QStringList { QString::fromUtf8(c.box) });
        EXPECT_TRUE(watcher.notices.isEmpty());
        // Every result in the table, success included, ends with exactly one signalStopUpdate.
        EXPECT_EQ(stopped.count(), 1);
        EXPECT_EQ(window.currentPage(), WgtUpdateManager::PageDetail) << "back on the offer";
    }
    EXPECT_TRUE(launched.isEmpty()) << "declined, or never offered";
}

TEST_F(UpdateWindowTest, LeavingAForcedOfferEndsTheClientAndAPromptedOneDoesNot)
{
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"appUrl":"x"}})"));
    const WgtUpdateDetail& detail = *window.getUpdateDetail();
    // A prompted offer can be cancelled or closed without the exit hook running.
    button(detail, "pBtnCancel")->click();
    button(detail, "pBtnClose")->click();
    EXPECT_EQ(exits, 0);

    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"isForce":1,"appUrl":"x"}})"));
    QSignalSpy closed(&detail, &WgtUpdateDetail::signalClose);
    // On a forced offer, Close both closes the page and runs the exit hook once.
    button(detail, "pBtnClose")->click();
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(exits, 1);
    QSignalSpy stop(window.getUpdateProgress(), &WgtUpdateProgress::signalStopDownLoad);
    // Under a forced offer, the progress page's close asks to stop the download and also ends the
    // client.
    button(*window.getUpdateProgress(), "pBtnClose")->click();
    EXPECT_EQ(stop.count(), 1);
    EXPECT_EQ(exits, 2);
}

TEST_F(UpdateWindowTest, WindowTakesThePagesHeightSoNothingIsCutOff)
{
    // The window takes the current page's height, here the no-update page's.
    window.showCurrentPage();
    EXPECT_EQ(window.height(), window.getCheckUpdate()->height()) << "the no-update page's buttons in full";

    // Seven lines of description make the detail page taller than its minimum, and the window must
    // follow once shown.
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":1,"isPrompt":1,"appUrl":"x",
        "updateDescription":"1. a\n2. b\n3. c\n4. d\n5. e\n6. f\n7. g"}})"));
    const WgtUpdateDetail* detail = window.getUpdateDetail();
    const QLabel* description = detail->findChild<QLabel*>("labUpdateDetail");
    window.show();
    // Layout settles only after the show events are processed, so heights are read afterwards.
    QCoreApplication::processEvents();
    EXPECT_GT(window.height(), detail->minimumHeight());
    // The detail page is stretched to the window's full height.
    EXPECT_EQ(detail->height(), window.height());
    // heightForWidth gives the height the wrapped text needs at the label's current width; the
    // label must have at least that.
    EXPECT_GE(description->height(), description->heightForWidth(description->width())) << "every line shows";
    const QWidget* buttons = detail->findChild<QWidget*>("wgtBottom");
    // The label's bottom edge, mapped into the detail page, must not pass the top of the button
    // bar.
    EXPECT_LE(description->mapTo(detail, QPoint(0, description->height())).y(), buttons->y()) << "above the buttons";

    // Going back to no offer and the check page makes the window take the smaller height again.
    window.applyReply(reply(R"({"code":0,"data":{"canUpdate":0}})"));
    window.showCurrentPage();
    EXPECT_EQ(window.height(), window.getCheckUpdate()->height()) << "shrinks back";
}
