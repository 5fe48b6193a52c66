// Platform pages from the demo cloud in the web page widget and its page
// managers, on a real display: loading behind the waiting dialog, time-outs,
// pages that ask to close or call the bridge, and scripts sent to pages.
#include "WebEnvironment.h"

#include "provider/jsbridge/VnJsBridge.h"
#include "provider/webengine/WkeWebWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Wait.h"
#include "uikit/MgrMiniBlink.h"
#include "uikit/MgrMiniBlinkPlus.h"
#include "uikit/PageLoadFailure.h"
#include "uikit/VnDlgWaiting.h"
#include "uikit/WgtEventListMiniBlink.h"
#include "uikit/WgtLoginMiniBlink.h"
#include "uikit/WgtMiniBlink.h"
#include "uikit/WgtMiniBlinkPlus.h"
#include "uikit/WindowCompositing.h"
#include "uikit/WkeApiTable.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <gtest/gtest.h>

#include <signal.h>

namespace {

using vntest::BoxWatcher;
using vntest::waitUntil;
using vntest::webCloud;
using vntest::webPageUrl;

// Ready time-out in milliseconds given to the widgets and managers here, and the upper bound for
// waits on a page that should come up: 20000 ms is 20 s.
constexpr int kReadyMs = 20000;

// The one process-wide VnJsBridge from the singleton template; every spy and every emit in these
// tests goes through this same object.
VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// Scans all top-level widgets and is true as soon as one is a visible VnDlgWaiting, so a true
// result after a load returns means the dialog outlived the load.
bool waitingDialogShown()
{
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (qobject_cast<VnDlgWaiting*>(window) && window->isVisible())
            return true;
    }
    return false;
}

// Web windows the widget still holds once pending deletions are done.
QList<WkeWebWindow*> liveViews(QWidget* widget)
{
    // Runs queued DeferredDelete events first, so web windows already handed to deleteLater drop
    // out of the child list; without this a replaced view would still be counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    return widget->findChildren<WkeWebWindow*>();
}

// A page that answers only after the test is over.
void makePageHang(const QString& page, int times)
{
    // Asks the demo cloud to hold its reply for this path 8000 ms, for the next `times` requests
    // of it; the ready time-outs of 700 ms used below end long before that.
    ASSERT_TRUE(webCloud().queueReply({ { QStringLiteral("path"), QStringLiteral("/h5/") + page },
        { QStringLiteral("delayMs"), 8000 }, { QStringLiteral("times"), times } }));
}

// Each test gets its own shown host widget at 120,80 sized 900x600 to parent its widgets and
// managers; children on the stack are declared after it and go before it.
class WebPage : public ::testing::Test {
protected:
    void SetUp() override
    {
        host.setGeometry(120, 80, 900, 600);
        host.show();
    }
    QWidget host;
};

// A load with id 1 must leave the view shown, sized to the widget and titled, with the dialog
// gone; a second load must replace the first view, and clearPage must keep one hidden view.
TEST_F(WebPage, LoadShowsThePageInTheWidgetAndEachLoadReplacesTheLast)
{
    WgtMiniBlinkPlus widget(&host, kReadyMs);
    widget.setGeometry(0, 0, 900, 600);
    widget.show();
    EXPECT_EQ(widget.pageId(), 0);
    // With no page loaded, runJS refuses the script and returns false.
    EXPECT_FALSE(widget.runJS("window.x = 1;")) << "no page yet";

    // Log text is captured from here on, so the load's log line and the masked token can be
    // searched.
    vntest::LogCapture log;
    // loadUrl returns only once the wait for the page is over, which is why the view's visibility
    // and title can be checked right after it; the 1 becomes the widget's pageId.
    widget.loadUrl(webPageUrl(QStringLiteral("bmsdp/analysis"),
                       QStringLiteral("&rivuzuToken=tok3nS3cretValue&deviceId=pc-1&version=1.0.7")),
        1);
    ASSERT_TRUE(widget.manager());
    WkeWebWindow* view = widget.manager()->webView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(waitingDialogShown());
    EXPECT_EQ(view->geometry(), widget.rect());
    EXPECT_EQ(view->title(), QStringLiteral("客流分析")) << "the page's policy against inline scripts held";
    EXPECT_EQ(widget.pageId(), 1);
    EXPECT_NE(log.text().find("#LoadUrl#https://"), std::string::npos);
    // Only the first four characters of the token are logged, followed by asterisks:
    // "tok3nS3cretValue" is written as "tok3***".
    EXPECT_NE(log.text().find("rivuzuToken=tok3***"), std::string::npos);
    EXPECT_EQ(log.text().find("S3cretValue"), std::string::npos) << "the token is logged";

    // What the platform sees: the engine's own user agent and one suffix.
    const QJsonArray requests = webCloud().requests(QStringLiteral("/h5/bmsdp/analysis"));
    ASSERT_FALSE(requests.isEmpty());
    // The demo cloud records each request; the last one for this path carries the headers the
    // engine sent.
    const QString agent = requests.last()
                              .toObject()
                              .value(QStringLiteral("headers"))
                              .toObject()
                              .value(QStringLiteral("User-Agent"))
                              .toString();
    EXPECT_TRUE(agent.contains(QRegularExpression(QStringLiteral("^Mozilla/5\\.0 \\S.*QtWebEngine/\\S+ .* "
                                                                 "Diz_UV@\\d+\\.\\d+\\.\\d+\\.\\d+$"))))
        << agent.toStdString();
    // Counting the suffix catches it being appended more than once.
    EXPECT_EQ(agent.count(QStringLiteral("Diz_UV@")), 1);

    // After resizing to 700x500 the view must take exactly (0,0,700,500).
    widget.resize(700, 500);
    EXPECT_EQ(view->geometry(), widget.rect()) << "the page follows the widget";

    // A second load with id 0 still leaves exactly one manager, and after deferred deletes one web
    // window, so the first view was replaced rather than stacked.
    widget.loadUrl(webPageUrl(QStringLiteral("bmsdp/member")), 0);
    EXPECT_EQ(widget.findChildren<MgrMiniBlink*>().size(), 1);
    const QList<WkeWebWindow*> views = liveViews(&widget);
    ASSERT_EQ(views.size(), 1);
    EXPECT_EQ(views.first()->title(), QStringLiteral("会员管理"));
    EXPECT_TRUE(views.first()->isVisible());

    // clearPage sets the id to 5 and hides the one view without deleting it.
    widget.clearPage(5);
    EXPECT_EQ(widget.pageId(), 5);
    ASSERT_TRUE(widget.manager()->webView());
    EXPECT_FALSE(widget.manager()->webView()->isVisible());
    EXPECT_FALSE(widget.runJS("window.x = 1;")) << "a blank page is no page of the platform";
    EXPECT_EQ(liveViews(&widget).size(), 1);
}

TEST_F(WebPage, MainWindowManagerKeepsItsOwnHiddenWindowOverTheWindow)
{
    // A MgrMiniBlinkPlus view is a separate top-level Tool window, hidden when made and placed
    // over the host's geometry in screen coordinates.
    MgrMiniBlinkPlus manager(&host);
    WkeWebWindow* view = manager.webView();
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->isWindow());
    EXPECT_TRUE(view->windowFlags() & Qt::Tool) << "no taskbar button";
    EXPECT_FALSE(view->isVisible());
    EXPECT_EQ(view->geometry(), host.geometry());
}

// What a page leaves unpainted shows what lies below only where a compositor
// blends the window; elsewhere it would be black, so the page is white there.
TEST_F(WebPage, TheMainWindowsPageWindowIsTransparentOnlyWhereWindowsAreBlended)
{
    // Both compositing states are forced in turn; force(std::nullopt) afterwards hands the choice
    // back to detection for later tests.
    for (const bool blended : { true, false }) {
        SCOPED_TRACE(blended);
        WindowCompositing::force(blended);
        MgrMiniBlinkPlus manager(&host);
        WkeWebWindow* view = manager.webView();
        ASSERT_TRUE(view);
        // Translucent attribute and transparent page background go together only when blended;
        // otherwise the page is white.
        EXPECT_EQ(view->testAttribute(Qt::WA_TranslucentBackground), blended);
        EXPECT_EQ(view->page()->backgroundColor(), blended ? QColor(Qt::transparent) : QColor(Qt::white));
    }
    WindowCompositing::force(std::nullopt);
}

// The demo page with "demo=calls" calls each bridge function once and closes itself last; the wait
// needs the close signal and two signalShowWindow emissions, show on ready and hide on close.
TEST_F(WebPage, EveryBridgeCallOfAPageRaisesItsSignalOnceAndCloseBlanksTheView)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    QSignalSpy shown(&manager, &MgrMiniBlink::signalShowWindow);
    QSignalSpy closeWidget(&bridge(), &VnJsBridge::signalCloseWidget);
    QSignalSpy openUrl(&bridge(), &VnJsBridge::signalOpenURL);
    QSignalSpy fullScreen(&bridge(), &VnJsBridge::signalShowFullScreen);
    QSignalSpy focus(&bridge(), &VnJsBridge::signalFocusMainWnd);
    QSignalSpy reLogin(&bridge(), &VnJsBridge::signalReLogin);
    QSignalSpy networkTip(&bridge(), &VnJsBridge::signalShowNetworkNotConnectTip);
    QSignalSpy refreshToken(&bridge(), &VnJsBridge::signalRefreshToken4Web);
    QSignalSpy subscribe(&bridge(), &VnJsBridge::signalShowSubscribeInfo);
    QSignalSpy eventPlay(&bridge(), &VnJsBridge::signalEventListPlay);
    QSignalSpy download(&bridge(), &VnJsBridge::signalDownLoadFile);
    QSignalSpy mapPlay(&bridge(), &VnJsBridge::signalPlayVideoFormMap);
    QSignalSpy alarmDetail(&bridge(), &VnJsBridge::signalAlarmDetailInfo);
    QSignalSpy login(&bridge(), &VnJsBridge::signalLoginResult);
    QSignalSpy bmsLogin(&bridge(), &VnJsBridge::signalBmsLoginResult);

    const QString page = webPageUrl(QStringLiteral("bmsdp/analysis"), QStringLiteral("demo=calls"));
    manager.LoadUrl(page);
    // The page closes itself with its last call.
    ASSERT_TRUE(waitUntil([&] { return closeWidget.count() > 0 && shown.count() == 2; }, kReadyMs));

    // Base of the expected h5 addresses: the demo cloud root followed by "h5/".
    const QString pages = webCloud().root() + QStringLiteral("h5/");
    // Each row pairs a trace label and a spy with the arguments its single emission must carry, in
    // order.
    const struct {
        const char* signal;
        QSignalSpy& spy;
        QVariantList arguments;
    } calls[] = {
        { "signalCloseWidget", closeWidget, { QVariant::fromValue(static_cast<void*>(manager.webView())) } },
        { "signalOpenURL (the http address refused)", openUrl, { pages + QStringLiteral("rumo/people") } },
        { "signalShowFullScreen", fullScreen, {} },
        { "signalFocusMainWnd", focus, {} },
        { "signalReLogin", reLogin, {} },
        { "signalShowNetworkNotConnectTip", networkTip, {} },
        { "signalRefreshToken4Web", refreshToken, { page } },
        { "signalShowSubscribeInfo", subscribe, { pages + QStringLiteral("bmsdp/subscribe") } },
        { "signalEventListPlay", eventPlay,
            { QStringLiteral("2023-11-14 10:00:00"), QStringLiteral("2023-11-14 10:05:00"),
                QStringLiteral("zr-demo-0001"), QStringLiteral("Front door"), 1 } },
        { "signalDownLoadFile", download,
            { webCloud().root() + QStringLiteral("files/small.bin"), QStringLiteral("small.bin") } },
        { "signalPlayVideoFormMap", mapPlay, { QStringLiteral("zr-demo-0001") } },
        { "signalAlarmDetailInfo", alarmDetail, { QStringLiteral("zr-demo-0002") } },
        { "signalLoginResult", login, { true } },
        { "signalBmsLoginResult", bmsLogin, { false } },
    };
    // Each spy must hold exactly one emission, so a duplicate call fails as surely as a missing
    // one, and its arguments must match one by one.
    for (const auto& call : calls) {
        SCOPED_TRACE(call.signal);
        ASSERT_EQ(call.spy.count(), 1);
        const QVariantList got = call.spy.first();
        ASSERT_EQ(got.size(), call.arguments.size());
        for (int i = 0; i < got.size(); ++i) {
            // The view pointer travels as void*, so it is compared as a raw pointer value rather
            // than through QVariant equality.
            if (call.arguments.at(i).userType() == QMetaType::VoidStar)
                EXPECT_EQ(got.at(i).value<void*>(), call.arguments.at(i).value<void*>());
            else
                EXPECT_EQ(got.at(i), call.arguments.at(i)) << i;
        }
    }

    EXPECT_EQ(shown.at(0).at(0).toBool(), true);
    EXPECT_EQ(shown.at(1).at(0).toBool(), false);
    // Closing hides the view and then navigates it to about:blank.
    EXPECT_FALSE(manager.webView()->isVisible());
    EXPECT_TRUE(waitUntil([&] { return manager.webView()->url() == QUrl(QStringLiteral("about:blank")); }, 5000));
    // The blank page's readiness shows nothing.
    QTest::qWait(200);
    EXPECT_FALSE(manager.webView()->isVisible());
    EXPECT_EQ(shown.count(), 2);
}

// Scripts built by the bridge's QtBridge_ functions are run in the demo page, which writes
// "name:argument as JSON" into its title, so the argument can be read back.
TEST_F(WebPage, ScriptsReachThePageWithTheirArgumentsIntact)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    manager.LoadUrl(webPageUrl(QStringLiteral("bmsdp/analysis")));
    WkeWebWindow* view = manager.webView();
    ASSERT_TRUE(view->isVisible());

    // Holds both quote kinds, a backslash, a closing script tag, a newline and statement text; any
    // of them leaking out of the script's string literal would change the argument read back or
    // break the call.
    const QString hostile = QStringLiteral("a\"b'c\\d</script>\n); window.hacked = 1; (\"");
    const QJsonObject device { { QStringLiteral("deviceId"), QStringLiteral("zr-demo-0001") },
        { QStringLiteral("serialNumber"), hostile }, { QStringLiteral("serviceStatus"), QStringLiteral("1") },
        { QStringLiteral("deviceFaceCheck"), QStringLiteral("1") } };
    std::string changeDevice;
    std::string deviceList;
    std::string refresh;
    // Each QtBridge_ function returns 0 and writes the script text into its out string.
    ASSERT_EQ(bridge().QtBridge_ChangeDevice(QJsonDocument(device).toJson().toStdString(), changeDevice), 0);
    ASSERT_EQ(bridge().QtBridge_setDeviceList(hostile.toStdString(), deviceList), 0);
    ASSERT_EQ(bridge().QtBridge_RefreshCustomerAnalysis(refresh), 0);

    const struct {
        std::string script;
        QString name;
        QJsonValue argument;
    } cases[] = {
        { changeDevice, QStringLiteral("ChangeDevice"), device },
        { deviceList, QStringLiteral("setDeviceList"), hostile },
        { refresh, QStringLiteral("RefreshCustomerAnalysis"), QJsonValue::Null },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        ASSERT_TRUE(manager.RunJS(c.script));
        ASSERT_TRUE(waitUntil([&] { return view->title().startsWith(c.name + QLatin1Char(':')); }, 5000))
            << view->title().toStdString();
        // The title after "name:" is wrapped in brackets so any JSON value parses as an array
        // element: "RefreshCustomerAnalysis:null" gives [null], i.e. QJsonValue::Null.
        const QByteArray received = view->title().mid(c.name.size() + 1).toUtf8();
        const QJsonValue argument = QJsonDocument::fromJson("[" + received + "]").array().first();
        EXPECT_EQ(argument, c.argument);
    }
    // The page is told that its alarm settings were edited.
    manager.ChangeConfig();
    EXPECT_TRUE(waitUntil([&] { return view->title() == QLatin1String("FinishEditAlarm:null"); }, 5000))
        << view->title().toStdString();
}

// Three load paths: without the dialog the call returns at once and the view waits hidden for
// readiness; an async load keeps the old page up; ReflushUrl shows the view at once with no
// signal.
TEST_F(WebPage, LoadsWithoutTheWaitingDialogReturnAtOnce)
{
    MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, kReadyMs);
    QSignalSpy shown(&manager, &MgrMiniBlink::signalShowWindow);
    WkeWebWindow* view = manager.webView();
    ASSERT_TRUE(view);

    manager.LoadUrlWithoutLoadingDialog(webPageUrl(QStringLiteral("bmsdp/member")));
    EXPECT_FALSE(waitingDialogShown());
    EXPECT_FALSE(view->isVisible()) << "hidden until the page is ready";
    ASSERT_TRUE(waitUntil([&] { return view->isVisible(); }, 10000));
    EXPECT_EQ(view->title(), QStringLiteral("会员管理"));
    EXPECT_EQ(shown.count(), 1);

    manager.AsyncLoadUrl(webPageUrl(QStringLiteral("bmsdp/analysis")));
    EXPECT_TRUE(view->isVisible()) << "the old page stays until the new one is ready";
    ASSERT_TRUE(waitUntil([&] { return view->title() == QStringLiteral("客流分析"); }, 10000));

    manager.hideWindow();
    shown.clear();
    manager.ReflushUrl(webPageUrl(QStringLiteral("bmsdp/member")));
    EXPECT_TRUE(view->isVisible()) << "shown at once";
    EXPECT_EQ(shown.count(), 0);
    // A ChildWindow view sits inside the host, so its geometry is the host's rect.
    EXPECT_EQ(view->geometry(), host.rect());
}

TEST_F(WebPage, LoginAndEventListWidgetsPassOnTheirPagesAnswers)
{
    // The login widget forwards both bridge login results through its one signal, in order; the
    // event list forwards play requests only while it is visible.
    WgtLoginMiniBlink login(&host);
    QSignalSpy answered(&login, &WgtLoginMiniBlink::signalLoginResult);
    // The test emits the bridge's signals itself, so no page is loaded here.
    emit bridge().signalLoginResult(true);
    emit bridge().signalBmsLoginResult(false);
    ASSERT_EQ(answered.count(), 2);
    EXPECT_TRUE(answered.at(0).first().toBool());
    EXPECT_FALSE(answered.at(1).first().toBool());

    WgtEventListMiniBlink events(&host);
    QSignalSpy plays(&events, &WgtEventListMiniBlink::signalEventListPlay);
    const auto ask = [] {
        emit bridge().signalEventListPlay(QStringLiteral("2023-11-14 08:00:00"), QStringLiteral("2023-11-14 08:00:30"),
            QStringLiteral("zr-demo-0001"), QStringLiteral("门口"), 1);
    };
    events.hide();
    ask();
    EXPECT_EQ(plays.count(), 0) << "a hidden list speaks for no page";
    events.show();
    ask();
    ASSERT_EQ(plays.count(), 1);
    EXPECT_EQ(plays.first().at(2).toString(), QStringLiteral("zr-demo-0001"));
}

// One notice for a page that never answers: the page area says it in place of
// the page, a window of its own in a box (silent once after a refresh).
TEST_F(WebPage, APageNeverReadyIsToldOnceInThePageAreaOrInTheBoxOfAWindowOfItsOwn)
{
    // Three delayed replies cover the three cloud requests below: the first LoadUrl, RefreshUrl
    // and the second LoadUrl; about:blank never reaches the cloud.
    makePageHang(QStringLiteral("rumo/people"), 3);
    const QString hanging = webPageUrl(QStringLiteral("rumo/people"));
    const QPair<QString, QString> errorBox { QStringLiteral("错误"), QStringLiteral("请求失败，请检查电脑的联网状态") };
    {
        // Ready time-out of 700 ms, far below the 8000 ms reply delay, so this wait ends by
        // time-out.
        MgrMiniBlink manager(&host, MgrMiniBlink::ChildWindow, 700);
        QSignalSpy shown(&manager, &MgrMiniBlink::signalShowWindow);
        QWidget otherView;
        BoxWatcher watcher;
        // Another view's readiness must not end this one's wait.
        QTimer::singleShot(100, [&] { emit bridge().signalLoadFinish(&otherView); });
        manager.LoadUrl(hanging);
        EXPECT_TRUE(watcher.boxes.isEmpty()) << "no box besides the page area's notice";
        // The load is dropped, so the page cannot come up behind the notice.
        EXPECT_TRUE(waitUntil([&] { return manager.webView()->url() == QUrl(QStringLiteral("about:blank")); }, 5000));
        // The notice is a PageLoadFailure named m_loadFailure placed under the host, the manager's
        // parent, where the page would be.
        auto* failure = host.findChild<PageLoadFailure*>(QStringLiteral("m_loadFailure"));
        ASSERT_TRUE(failure);
        EXPECT_TRUE(failure->isVisible());
        EXPECT_EQ(failure->text(), QStringLiteral("页面长时间没有响应。"));
        EXPECT_FALSE(manager.webView()->isVisible());
        EXPECT_EQ(shown.count(), 0);
    }

    // A top-level window has no page area, so its time-out is told in an error box, which the
    // watcher confirms and records.
    MgrMiniBlink manager(&host, MgrMiniBlink::TopLevelWindow, 700);
    BoxWatcher watcher;
    manager.RefreshUrl(hanging);
    EXPECT_TRUE(watcher.boxes.isEmpty()) << "the first time-out after a refresh is silent";
    // After the silent refresh, the next time-out raises exactly one box with errorBox's title and
    // text.
    manager.LoadUrl(hanging);
    EXPECT_EQ(watcher.boxes, (QList<QPair<QString, QString>> { errorBox }));
    // A blank page is never the page asked for.
    manager.LoadUrl(QStringLiteral("about:blank"));
    EXPECT_EQ(watcher.boxes, (QList<QPair<QString, QString>> { errorBox, errorBox }));
    EXPECT_FALSE(host.findChild<PageLoadFailure*>(QStringLiteral("m_loadFailure"))) << "a window of its own has no page area";
    EXPECT_FALSE(manager.webView()->isVisible());
}

// Text the engine notice must show in both engine tests.
const QString kEngineTrouble = QStringLiteral("无法显示此页面：网页引擎未能启动或已意外停止。");

// Null until an engine failure has made the notice under this area.
QLabel* engineNotice(QWidget* area)
{
    return area->findChild<QLabel*>(QStringLiteral("m_engineNotice"));
}

// The first page gives a live page process; killing it 300 ms into the second, hanging load must
// end that wait early, with no box or dialog, a notice over the whole area, and a fresh process on
// the next load.
TEST_F(WebPage, APageProcessThatDiesDuringTheWaitEndsItAtOnceAndThePageAreaSaysWhy)
{
    WgtMiniBlinkPlus area(&host, kReadyMs);
    area.setGeometry(0, 0, 900, 600);
    area.show();
    MgrMiniBlink manager(&area, MgrMiniBlink::ChildWindow, kReadyMs);
    manager.LoadUrl(webPageUrl(QStringLiteral("bmsdp/member")));
    ASSERT_TRUE(manager.webView()->isVisible());
    // renderProcessPid is above zero only while a page process runs, so the kill targets a real
    // process.
    const qint64 pagePid = manager.webView()->page()->renderProcessPid();
    ASSERT_GT(pagePid, 0);

    makePageHang(QStringLiteral("bmsdp/assistant"), 1);
    BoxWatcher watcher;
    bool killed = false;
    // kill returns 0 on success; checking `killed` after LoadUrl returns proves the timer fired
    // inside the load's wait.
    QTimer::singleShot(300, [&] { killed = ::kill(static_cast<pid_t>(pagePid), SIGKILL) == 0; });
    QElapsedTimer waited;
    waited.start();
    manager.LoadUrl(webPageUrl(QStringLiteral("bmsdp/assistant")));

    ASSERT_TRUE(killed);
    // An elapsed time below kReadyMs shows the wait ended on the process's death, not on its 20 s
    // time-out.
    EXPECT_LT(waited.elapsed(), kReadyMs) << "the wait ran to its time-out";
    EXPECT_TRUE(watcher.boxes.isEmpty()) << "no network error for a page process that died";
    EXPECT_FALSE(waitingDialogShown());
    EXPECT_FALSE(manager.webView()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return engineNotice(&area) && engineNotice(&area)->isVisible(); }, 2000));
    EXPECT_EQ(engineNotice(&area)->text(), kEngineTrouble);
    EXPECT_EQ(engineNotice(&area)->geometry(), area.rect());

    // The engine starts a new page process for the next load.
    manager.LoadUrl(webPageUrl(QStringLiteral("bmsdp/member")));
    EXPECT_TRUE(manager.webView()->isVisible());
    EXPECT_FALSE(engineNotice(&area)->isVisible());
}

TEST_F(WebPage, WithoutAnEngineALoadSaysSoAtOnceInThePageArea)
{
    // The engine's API table is saved and replaced with an empty one, so the area and the quiet
    // manager made below find no engine; it is put back once both loads are done so later tests
    // get it again.
    WkeApiTable& table = WkeApiTable::table();
    const WkeApiTable engine = table;
    table = WkeApiTable();
    WgtMiniBlinkPlus area(&host, kReadyMs);
    area.setGeometry(0, 0, 900, 600);
    area.show();
    BoxWatcher watcher;

    area.loadUrl(webPageUrl(QStringLiteral("bmsdp/member")), 1);
    // A load without the waiting dialog says the same.
    QWidget other(&host);
    other.setGeometry(0, 0, 400, 300);
    other.show();
    MgrMiniBlink quiet(&other, MgrMiniBlink::ChildWindow);
    quiet.LoadUrlWithoutLoadingDialog(webPageUrl(QStringLiteral("bmsdp/member")));
    table = engine;

    // The area has a manager but no web view, since none could be made.
    EXPECT_FALSE(area.manager()->webView());
    EXPECT_FALSE(waitingDialogShown());
    EXPECT_TRUE(watcher.boxes.isEmpty());
    // Both the WgtMiniBlinkPlus area and the plain widget holding the quiet manager must show the
    // notice.
    for (QWidget* pageArea : { static_cast<QWidget*>(&area), &other }) {
        ASSERT_TRUE(engineNotice(pageArea));
        EXPECT_TRUE(engineNotice(pageArea)->isVisible());
        EXPECT_EQ(engineNotice(pageArea)->text(), kEngineTrouble);
    }
}

TEST_F(WebPage, TheWidgetWithoutAWaitingDialogReportsItsPageReadyOrItsTimeOut)
{
    // WgtMiniBlink shows no dialog and reports by signal instead: signalLoadFinished when ready,
    // signalLoadTimeout when its wait runs out.
    WgtMiniBlink widget(&host, kReadyMs);
    widget.setGeometry(0, 0, 900, 600);
    widget.show();
    QSignalSpy finished(&widget, &WgtMiniBlink::signalLoadFinished);
    QSignalSpy timedOut(&widget, &WgtMiniBlink::signalLoadTimeout);
    widget.loadUrl(webPageUrl(QStringLiteral("bmsdp/member")));
    EXPECT_FALSE(waitingDialogShown());
    // QSignalSpy::wait runs the event loop until the signal arrives or 20 s pass.
    ASSERT_TRUE(finished.wait(kReadyMs));
    EXPECT_TRUE(widget.manager()->webView()->isVisible());
    EXPECT_EQ(widget.manager()->webView()->title(), QStringLiteral("会员管理"));
    EXPECT_EQ(widget.manager()->webView()->geometry(), widget.rect());

    makePageHang(QStringLiteral("rumo/people"), 1);
    // One delayed reply and a 700 ms ready time-out make this widget time out.
    WgtMiniBlink slow(&host, 700);
    QSignalSpy slowFinished(&slow, &WgtMiniBlink::signalLoadFinished);
    QSignalSpy slowTimedOut(&slow, &WgtMiniBlink::signalLoadTimeout);
    slow.loadUrl(webPageUrl(QStringLiteral("rumo/people")));
    ASSERT_TRUE(slowTimedOut.wait(5000));
    EXPECT_EQ(slowFinished.count(), 0);
    EXPECT_FALSE(slow.manager()->webView()->isVisible());
    // The stuck load is dropped, so the page cannot show once it comes.
    EXPECT_TRUE(
        waitUntil([&] { return slow.manager()->webView()->url() == QUrl(QStringLiteral("about:blank")); }, 5000))
        << slow.manager()->webView()->url().toString().toStdString();
    // The first widget is still alive through the slow widget's wait, so no time-out from it shows
    // its timer stopped once its page was ready.
    EXPECT_EQ(timedOut.count(), 0) << "the ready page's timer stopped";
}

TEST_F(WebPage, ALoadDuringAnotherLoadsWaitEndsItCleanly)
{
    // A load started 300 ms into a hanging load's wait must return, end the outer wait, and leave
    // only its own page: id 0, one manager, one visible view, no dialog and no box.
    WgtMiniBlinkPlus widget(&host, kReadyMs);
    widget.setGeometry(0, 0, 900, 600);
    widget.show();
    makePageHang(QStringLiteral("bmsdp/assistant"), 1);
    BoxWatcher watcher;
    bool innerReturned = false;
    QTimer::singleShot(300, [&] {
        widget.loadUrl(webPageUrl(QStringLiteral("bmsdp/member")), 0);
        innerReturned = true;
    });

    // This call returns only after the inner load has, which innerReturned then confirms.
    widget.loadUrl(webPageUrl(QStringLiteral("bmsdp/assistant")), 2);

    EXPECT_TRUE(innerReturned);
    EXPECT_EQ(widget.pageId(), 0);
    EXPECT_EQ(widget.findChildren<MgrMiniBlink*>().size(), 1);
    const QList<WkeWebWindow*> views = liveViews(&widget);
    ASSERT_EQ(views.size(), 1);
    EXPECT_TRUE(views.first()->isVisible());
    EXPECT_EQ(views.first()->title(), QStringLiteral("会员管理"));
    EXPECT_FALSE(waitingDialogShown());
    EXPECT_TRUE(watcher.boxes.isEmpty());
}

} // namespace
