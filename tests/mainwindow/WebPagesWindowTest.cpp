// The platform's pages in the main window, from the demo cloud, with the demo
// account logged in through the cores: which entry opens which page with
// which login data, the device the analysis page hears about, the inspection
// opener, a page's expired token and the subscription dialog.
#include "MainWindowFixture.h"

#include "mainwindow/TokenRefreshBudget.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/DeviceMarks.h"
#include "datacore/ModelInspection.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/ZRTools.h"
#include "playback/WgtPlayBack.h"
#include "preferences/WgtSetting.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/webengine/WkeWebWindow.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Wait.h"
#include "tests/uikit/WebEnvironment.h"
#include "uikit/MgrMiniBlink.h"
#include "uikit/SubscribingCustomerAnalysisDialog.h"
#include "uikit/WgtMiniBlinkPlus.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QWebEnginePage>

#include <functional>
#include <memory>

namespace {

using vntest::waitUntil;
using vntest::webCloud;
using Pairs = QList<QPair<QString, QString>>;

// Time allowed for a page the client opens to load and show.
constexpr int kPageMs = 20000;
// Well under the window's load time-out (20 s): a reload that could only
// start once a stalled load gave up fails here.
constexpr int kReloadMs = 10000;

// The login's session data (account, phone and token) that the page addresses are built from.
ZRHttpData& login()
{
    return Base::CSingleton<ZRHttpData>::Instance();
}

VnDataCore& dataCore()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

// What a page script gives back, as text; empty when the page does not answer.
QString evaluate(QWebEngineView* view, const QString& script)
{
    // The callback shares the answer and the done flag, so a reply that arrives after the 5 s wait
    // has given up still writes to storage that exists, not to this returned frame.
    auto answer = std::make_shared<QString>();
    auto done = std::make_shared<bool>(false);
    view->page()->runJavaScript(script, [answer, done](const QVariant& value) {
        *answer = value.toString();
        *done = true;
    });
    // The result of the wait is ignored; after a time-out the function returns the empty answer.
    waitUntil([done] { return *done; }, 5000);
    return *answer;
}

// Waits until the page can call the client.
bool channelReady(QWebEngineView* view)
{
    // Polls the body's data-channel attribute for "ready" for up to 5 s, each poll being a script
    // run of its own.
    return waitUntil(
        [view] { return evaluate(view, QStringLiteral("document.body.dataset.channel")) == QStringLiteral("ready"); },
        5000);
}

// Clicks a button of the page once it can call the client.
void clickInPage(QWebEngineView* view, const QString& button)
{
    // ASSERT_TRUE in a void helper leaves only this helper; the calling test records the failure
    // and goes on.
    ASSERT_TRUE(channelReady(view));
    evaluate(view, QStringLiteral("document.getElementById('%1').click()").arg(button));
}

// Requests the demo cloud saw whose path ends so, oldest first.
QJsonArray requestsEndingWith(const QString& tail)
{
    QJsonArray matching;
    // Scans every request the demo cloud has recorded, so counts taken before and after an action
    // differ by what that action asked.
    for (const QJsonValue& request : webCloud().requests()) {
        if (request.toObject().value(QStringLiteral("path")).toString().endsWith(tail))
            matching.append(request);
    }
    return matching;
}

// The decoded query pairs of the last request for the page, empty pieces left out.
Pairs lastPageQuery(const QString& page)
{
    // Example: a last target "/h5/bmsdp/member?&rivuzuToken=t&deviceId=m" gives [(rivuzuToken, t),
    // (deviceId, m)]; the empty piece after "?&" is skipped, and each piece splits at its first
    // '=', so a value may contain more '='.
    const QJsonArray requests = webCloud().requests(QStringLiteral("/h5/") + page);
    if (requests.isEmpty())
        return {};
    const QString target = requests.last().toObject().value(QStringLiteral("target")).toString();
    Pairs pairs;
    for (const QString& piece : target.section(QLatin1Char('?'), 1).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        pairs.append({ QUrl::fromPercentEncoding(piece.section(QLatin1Char('='), 0, 0).toUtf8()),
            QUrl::fromPercentEncoding(piece.section(QLatin1Char('='), 1).toUtf8()) });
    }
    return pairs;
}

// Logs the demo account in as the login dialog hands it over: the login
// reply's phone and token, then the data core's follow-up and device lists.
void logInThroughTheCores()
{
    // The first account in the demo cloud's fixture data gives the name and password.
    const QJsonObject account = webCloud().fixtureData().value(QStringLiteral("accounts")).toArray().first().toObject();
    QString data;
    QString message;
    // A result of 0 means success; on failure the cloud's message is printed.
    ASSERT_EQ(
        Base::CSingleton<ZRNetManager>::Instance().loginByPassword(account.value(QStringLiteral("account")).toString(),
            account.value(QStringLiteral("password")).toString(), &data, &message),
        0)
        << message.toStdString();
    // Only the phone and token of the reply are kept, beside the account name.
    const QJsonObject reply = QJsonDocument::fromJson(data.toUtf8()).object();
    login().setAccount(account.value(QStringLiteral("account")).toString());
    login().setPhone(reply.value(QStringLiteral("phone")).toString());
    login().setToken(reply.value(QStringLiteral("token")).toString());
    ASSERT_FALSE(login().token().isEmpty());
    // The data core is initialised and told of the login; the wait below lasts until the demo
    // device is in the store model and no capability fetch is running, at most 15 s.
    dataCore().Initialize();
    dataCore().slotLoginSuccess();
    ASSERT_TRUE(waitUntil(
        [] {
            return dataCore().storeModel()->findDevice(QStringLiteral("zr-demo-0001")).isValid()
                && !dataCore().isFetchingCapabilities();
        },
        15000));
}

class WebPagesWindowTest : public MainWindowFixture {
protected:
    // Logs in once for the whole suite: every test shares the token, and a test that changes it
    // must set it back.
    static void SetUpTestSuite() { logInThroughTheCores(); }

    void SetUp() override
    {
        MainWindowFixture::SetUp();
        ASSERT_FALSE(login().token().isEmpty()) << "the login failed";
        // Each test gets a new window at a fixed 1280 by 800 geometry; the web page widget is
        // found by its object name.
        window = makeWindow();
        window->setGeometry(0, 0, 1280, 800);
        window->show();
        webPage = child<WgtMiniBlinkPlus>(window.get(), "m_pWebPageWidget");
    }

    // The web window of the page showing now.
    WkeWebWindow* view() const { return webPage->manager() ? webPage->manager()->webView() : nullptr; }
    // False while the widget has no manager or its web window is hidden, as for a blank inspection
    // page.
    bool pageShown() const { return view() && view()->isVisible(); }
    // Reads the page's data-token attribute; empty when there is no view or the page does not
    // answer.
    QString tokenState() const
    {
        return view() ? evaluate(view(), QStringLiteral("document.body.dataset.token")) : QString();
    }

    std::unique_ptr<VornVmsClient> window;
    WgtMiniBlinkPlus* webPage = nullptr;
};

TEST_F(WebPagesWindowTest, EachEntryOpensItsPageWithTheLoginData)
{
    const QString token = login().token();
    const QString phone = login().phone();
    const QString machine = ZRTools::GetComputerId();
    const Pairs formA { { "rivuzuToken", token }, { "deviceId", machine } };
    const Pairs formD { { "AuthorizationToken", token }, { "AppName", "zavazOrude" }, { "Version", "1.0.7" },
        { "PhoneNumber", phone }, { "DeviceId", machine }, { "DeviceType", "PC" } };
    // The window's side panels, found by object name; they record the slot calls the window makes
    // on them.
    PagePlaceholder* panel = placeholder(window.get(), "m_pHomeMenuWidget");
    PagePlaceholder* storeList = placeholder(window.get(), "m_pListWidget");
    PagePlaceholder* inspectionList = placeholder(window.get(), "m_pInspectionWidget");
    PagePlaceholder* apps = placeholder(window.get(), "m_pSettingWidget");
    // Each entry: how it is opened, the page id the widget must report, the path and query the
    // cloud must see, whether the panel stays visible, and the calls the panel and the store list
    // must receive.
    const struct {
        const char* what;
        std::function<void()> open;
        int pageId;
        QString path;
        Pairs query;
        bool panelShown;
        QStringList panelCalls;
        QStringList storeListCalls;
    } cases[] = {
        { "member management from the store list", [&] { emit storeList->signalMemberManager(); }, 0, "bmsdp/member",
            formA, false, {}, { "slotMemberButton()" } },
        { "member management from the apps page", [&] { emit apps->signalMemberManager(); }, 0, "bmsdp/member", formA,
            false, {}, { "slotMemberButton()" } },
        { "customer analysis", [&] { emit storeList->signalAnalysis(); }, 1, "bmsdp/analysis",
            { { "rivuzuToken", token }, { "deviceId", machine }, { "version", "1.0.7" } }, true,
            { "setTabHeaderVisible(false)" }, {} },
        { "shop assistant", [&] { emit storeList->signalAsistants(); }, 2, "bmsdp/assistant", formA, false, {}, {} },
        { "user manual", [&] { window->slotUserManual(); }, 4, "rumo/people", formA, false,
            { "switchMenu(4)", "switchMenu(5)" }, {} },
        { "inspection alarms", [&] { emit inspectionList->signalAlarmQuery(); }, 6, "pcvideoinspect/alarm", formD, true,
            {}, {} },
        { "package ordering", [&] { emit inspectionList->signalPackageOrdering(); }, 7, "pcvideoinspect/packageOrder",
            formD, true, {}, {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the same state (page 0, panel shown, store list hidden, no
        // recorded calls, home menu 3, LB0001 marked selected, cameras mode 0), so each entry's
        // own changes show.
        showPage(window.get(), 0);
        panel->show();
        storeList->hide();
        panel->clearCalls();
        storeList->clearCalls();
        status().homeMenuId = 3;
        SetDeviceMark(QStringLiteral("LB0001"), false);
        SetSelectedDeviceMark(QStringLiteral("LB0001"));
        services->calls.clear();
        dataCore().setCamerasMode(0);
        // Counts face-detection list signals, which only the analysis entry should raise.
        QSignalSpy faceLists(&dataCore(), &VnDataCore::signalFaceDetectionDevList);

        c.open();
        // Every entry switches the window's stack to page 1, where the web page widget is.
        EXPECT_EQ(currentPage(window.get()), 1);
        EXPECT_EQ(webPage->pageId(), c.pageId);
        ASSERT_TRUE(pageShown());
        EXPECT_EQ(lastPageQuery(c.path), c.query);
        EXPECT_EQ(tokenState(), QStringLiteral("current")) << "the token reached the page intact";
        EXPECT_EQ(panel->isVisible(), c.panelShown);
        EXPECT_EQ(panel->calls(), c.panelCalls);
        EXPECT_EQ(storeList->calls(), c.storeListCalls);
        // The store list becomes visible exactly for the entries that call its member button slot.
        EXPECT_EQ(storeList->isVisible(), !c.storeListCalls.isEmpty());
        // Only the analysis page, id 1, sets cameras mode 1 and raises the face-detection list
        // once.
        EXPECT_EQ(dataCore().camerasMode(), c.pageId == 1 ? 1 : 0) << "face-detection devices for the analysis";
        EXPECT_EQ(faceLists.size(), c.pageId == 1 ? 1 : 0);
        // The user manual also sets home menu 4 and stops talk, then playback.
        if (c.pageId == 4) {
            EXPECT_EQ(status().homeMenuId, 4);
            EXPECT_EQ(services->calls, (QStringList { "stopTalk()", "stopPlayback()" }));
        }
        // Pages 6 and 7 clear the selection mark of LB0001; the pages with lower ids keep it.
        EXPECT_EQ(IsDeviceSelectedMark(QStringLiteral("LB0001")), c.pageId < 6) << "the inspection pages unmark";
    }
}

TEST_F(WebPagesWindowTest, ThePanelHeaderTheAnalysisPageHidComesBackOnThePagesThatShowThePanel)
{
    PagePlaceholder* panel = placeholder(window.get(), "m_pHomeMenuWidget");
    // For each menu, the analysis entry first hides the panel's tab header; switching to the menu
    // must then show the panel and call setTabHeaderVisible(true).
    for (int menu : { 2, 0, 1 }) {
        SCOPED_TRACE(menu);
        showPage(window.get(), 0);
        status().homeMenuId = 3;
        emit placeholder(window.get(), "m_pListWidget")->signalAnalysis();
        panel->clearCalls();
        window->slotOnSwitchMenu(menu);
        EXPECT_TRUE(panel->isVisible());
        EXPECT_TRUE(panel->calls().contains(QStringLiteral("setTabHeaderVisible(true)")))
            << panel->calls().join(' ').toStdString();
    }
}

TEST_F(WebPagesWindowTest, AnalysisPageHearsTheDeviceTheCloudNamesAndNoOtherPageDoes)
{
    const QString deviceId = QStringLiteral("zr-demo-0001");
    // listed is the camera as the cache held it; a copy with display id FD-0001 and cloud status 1
    // takes its place until the checks.
    const CameraInfo listed = GetCameraInfo(deviceId);
    CameraInfo cached = listed;
    cached.displayId = QStringLiteral("FD-0001");
    cached.cloudStatus = 1;
    SetCameraInfo(deviceId, cached);
    // A separate store model built from the cached camera gives the row that the double-click
    // passes to the window.
    ModelStore panel;
    panel.AppendItems(QModelIndex(), { cached }, 0);
    const QModelIndex row = panel.findDevice(deviceId);
    ASSERT_TRUE(row.isValid());
    const QString fullInfo = QStringLiteral("dcs/device/fullInfo");

    emit placeholder(window.get(), "m_pListWidget")->signalMemberManager();
    ASSERT_TRUE(pageShown());
    // The count taken here shows that the double-click on the member page adds no fullInfo
    // request.
    const int asked = requestsEndingWith(fullInfo).size();
    window->slotDeviceDoubleClick(row);
    EXPECT_EQ(requestsEndingWith(fullInfo).size(), asked) << "page 0 has nothing to do with a device";
    EXPECT_EQ(view()->title(), QStringLiteral("会员管理"));

    emit placeholder(window.get(), "m_pListWidget")->signalAnalysis();
    ASSERT_TRUE(pageShown());
    // The queued fullInfo reply names a device id other than the local one, so the check shows
    // which side each field of the page's message comes from.
    ASSERT_TRUE(webCloud().queueReply({ { QStringLiteral("path"), QStringLiteral("/api/") + fullInfo },
        { QStringLiteral("code"), 0 }, { QStringLiteral("data"), QJsonObject { { "mac_id", "cloud-side-id" } } } }));
    vntest::LogCapture log;
    window->slotDeviceDoubleClick(row);
    // The page puts what it received into its title, as "ChangeDevice:" followed by JSON.
    ASSERT_TRUE(waitUntil([this] { return view()->title().startsWith(QStringLiteral("ChangeDevice:")); }, 5000))
        << view()->title().toStdString();
    // The listed info goes back before the checks, so a failed expectation does not leave the
    // changed copy in the cache.
    SetCameraInfo(deviceId, listed);
    // Both sides pass through QJsonDocument, which writes keys in sorted order, so the compare
    // ignores key order and spacing in the title; deviceId comes from the cloud's mac_id,
    // serialNumber from the cached display id, serviceStatus from the cloud status.
    EXPECT_EQ(QJsonDocument::fromJson(view()->title().section(QLatin1Char(':'), 1).toUtf8()).toJson().toStdString(),
        QJsonDocument(QJsonObject { { "deviceId", "cloud-side-id" }, { "serialNumber", "FD-0001" },
                          { "serviceStatus", "1" }, { "deviceFaceCheck", "1" } })
            .toJson()
            .toStdString())
        << "the cloud's id and the cached serial";
    EXPECT_EQ(requestsEndingWith(fullInfo).size(), asked + 1);
    EXPECT_NE(log.text().find("handleCustomerAnalysis  QtBridge_ChangeDevice=window.QtBridge_Call_ChangeDevice("),
        std::string::npos);
}

TEST_F(WebPagesWindowTest, VideoInspectionOpensAnSdkCameraOrStaysBlankAndGivesTheMenuBack)
{
    CTitleWidget* title = window->titleWidget();
    // Each case: the camera and factory type the inspection opener reports, whether the title menu
    // was enabled before, and whether the inspection page loads.
    const struct {
        const char* what;
        QString cameraId;
        int factoryType;
        bool menuBefore;
        bool loads;
    } cases[] = {
        { "an SDK camera", "LB0001", 0, true, true },
        { "no SDK camera", "", -1, true, false },
        { "a second-platform camera", "zr-demo-0001", 3, false, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        title->setMenuEnabled(c.menuBefore);
        showPage(window.get(), 1);
        // The user manual is shown first, so a blank page 5 afterwards can be told from what was
        // there before.
        webPage->loadUrl(vntest::webPageUrl(QStringLiteral("rumo/people")), 4);
        ASSERT_TRUE(pageShown());
        // Hidden here so the check below shows that the opener made the inspection list visible.
        placeholder(window.get(), "m_pInspectionWidget")->hide();
        if (!c.cameraId.isEmpty())
            SetDeviceMark(c.cameraId, false);
        // The camera the opener is given as chosen; an empty id with factory type -1 means no
        // camera.
        services->inspected = std::make_tuple(c.cameraId, c.factoryType);
        bool menuDuringRefresh = true;
        bool blankDuringRefresh = false;
        // The hook runs during the device refresh and records that the menu is disabled then and
        // that page 5 is already chosen but shows nothing.
        services->onRefreshDevices = [&] {
            menuDuringRefresh = title->isMenuEnabled();
            blankDuringRefresh = webPage->pageId() == 5 && !pageShown();
        };
        const int loadsBefore = webCloud().requests(QStringLiteral("/h5/pcvideoinspect/")).size();

        emit placeholder(window.get(), "m_pSettingWidget")->signalVideoInspection();
        EXPECT_FALSE(menuDuringRefresh);
        EXPECT_TRUE(blankDuringRefresh);
        // Afterwards the menu is enabled in every case, including the one where it was disabled
        // before.
        EXPECT_TRUE(title->isMenuEnabled());
        EXPECT_EQ(currentPage(window.get()), 1);
        EXPECT_EQ(webPage->pageId(), 5);
        EXPECT_TRUE(placeholder(window.get(), "m_pInspectionWidget")->isVisible());
        EXPECT_EQ(pageShown(), c.loads);
        // Only the SDK camera, factory type 0, makes one request for the inspection page.
        EXPECT_EQ(webCloud().requests(QStringLiteral("/h5/pcvideoinspect/")).size(), loadsBefore + (c.loads ? 1 : 0));
        if (!c.cameraId.isEmpty()) {
            EXPECT_TRUE(IsDeviceSelectedMark(c.cameraId));
        }
        if (c.loads) {
            const Pairs query = lastPageQuery(QStringLiteral("pcvideoinspect/"));
            // SerialNumber carries the given camera id and FacType its factory type, 0.
            EXPECT_TRUE(query.contains({ "SerialNumber", c.cameraId }));
            EXPECT_TRUE(query.contains({ "FacType", "0" }));
            EXPECT_EQ(tokenState(), QStringLiteral("current"));
        }
    }
    // The hook holds references to this test's locals; clearing it keeps later tests from calling
    // it.
    services->onRefreshDevices = nullptr;
}

TEST_F(WebPagesWindowTest, InspectionDoubleClickOpensOnlySdkCameras)
{
    // One group holds an SDK camera (factory type 0, display id LB0001) and a camera of factory
    // type 3.
    ModelInspection model;
    InspectionOrder order;
    CameraInfo sdk;
    sdk.deviceId = QStringLiteral("sdk-demo-0001");
    sdk.displayId = QStringLiteral("LB0001");
    sdk.factoryType = 0;
    CameraInfo second;
    second.deviceId = QStringLiteral("zr-demo-0002");
    second.factoryType = 3;
    order.devices = { sdk, second };
    model.rebuild(order, 0);
    const QModelIndex group = model.index(0, 0);
    PagePlaceholder* list = placeholder(window.get(), "m_pInspectionWidget");

    emit list->signalDeviceNodeInspcDblClick(model.index(0, 0, group));
    // Right after the signal the page id is still 0; the opening happens later, so the test waits
    // for it.
    EXPECT_EQ(webPage->pageId(), 0) << "handled after the list's own click handling";
    ASSERT_TRUE(waitUntil([this] { return webPage->pageId() == 5 && pageShown(); }, kPageMs));
    // The serial number is the camera's device id, not its display id.
    EXPECT_TRUE(lastPageQuery(QStringLiteral("pcvideoinspect/")).contains({ "SerialNumber", "sdk-demo-0001" }));

    // The second camera and the group node both lead to page 5 with nothing shown; the manual is
    // loaded before each so the switch to page 5 can be seen.
    for (const QModelIndex& index : { model.index(1, 0, group), group }) {
        webPage->loadUrl(vntest::webPageUrl(QStringLiteral("rumo/people")), 4);
        emit list->signalDeviceNodeInspcDblClick(index);
        ASSERT_TRUE(waitUntil([this] { return webPage->pageId() == 5; }, kPageMs));
        EXPECT_FALSE(pageShown());
    }
}

TEST_F(WebPagesWindowTest, ATokenExpiryFromThePageRefreshesThroughTheCloudAndReloadsWithTheNewToken)
{
    const QString refreshPath = QStringLiteral("user/login/refreshToken");
    PagePlaceholder* storeList = placeholder(window.get(), "m_pListWidget");
    PagePlaceholder* inspectionList = placeholder(window.get(), "m_pInspectionWidget");
    // Two pages that give the token piece different names.
    const struct {
        const char* what;
        std::function<void()> open;
        QString page;
        QString tokenName;
    } cases[] = {
        { "member management", [&] { emit storeList->signalMemberManager(); }, "/h5/bmsdp/member", "rivuzuToken" },
        { "inspection alarms", [&] { emit inspectionList->signalAlarmQuery(); }, "/h5/pcvideoinspect/alarm",
            "AuthorizationToken" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.open();
        ASSERT_TRUE(pageShown());
        const QString old = login().token();
        // mid(4) drops "/h5/", which lastPageQuery adds back.
        const Pairs before = lastPageQuery(c.page.mid(4));
        const int loads = webCloud().requests(c.page).size();
        const int refreshes = requestsEndingWith(refreshPath).size();

        vntest::LogCapture log;
        clickInPage(view(), QStringLiteral("tokenExpired"));
        // The reload runs inside the client's handling of the page's call.
        ASSERT_TRUE(waitUntil([&] { return webCloud().requests(c.page).size() > loads && pageShown(); }, kReloadMs))
            << log.text();
        // Exactly one refresh went to the cloud, and the session token changed.
        EXPECT_EQ(requestsEndingWith(refreshPath).size(), refreshes + 1);
        EXPECT_NE(login().token(), old);
        EXPECT_EQ(tokenState(), QStringLiteral("current"));
        // The expected query is the earlier one with only the token piece's value replaced, names
        // and order unchanged.
        Pairs renewed = before;
        for (auto& pair : renewed) {
            if (pair.first == c.tokenName)
                pair.second = login().token();
        }
        EXPECT_EQ(lastPageQuery(c.page.mid(4)), renewed) << "the same parameters in the same order";
        const std::string lines = log.text();
        // The log names the reload address and the address with the new token, yet neither the old
        // nor the new token appears in it.
        EXPECT_NE(lines.find("slotRefreshToken4Web reloadUrl=https://"), std::string::npos);
        EXPECT_NE(lines.find("urlWithNewToken=https://"), std::string::npos);
        EXPECT_EQ(lines.find(old.toStdString()), std::string::npos);
        EXPECT_EQ(lines.find(login().token().toStdString()), std::string::npos);
    }

    // A refresh the cloud refuses leaves the page as it is.
    vntest::LogCapture log;
    // Code 1001, queued on the exact path of the last refresh, makes the next refresh fail; the
    // alarm page of the last case is still shown.
    ASSERT_TRUE(webCloud().queueCode(requestsEndingWith(refreshPath).last().toObject().value("path").toString(), 1001));
    const QString token = login().token();
    const int loads = webCloud().requests(QStringLiteral("/h5/pcvideoinspect/alarm")).size();
    clickInPage(view(), QStringLiteral("tokenExpired"));
    // The client logs the failure; the token, the load count and the shown page stay as they were.
    ASSERT_TRUE(waitUntil([&] { return log.text().find("refresh failed") != std::string::npos; }, 5000));
    EXPECT_EQ(login().token(), token);
    EXPECT_EQ(webCloud().requests(QStringLiteral("/h5/pcvideoinspect/alarm")).size(), loads);
    EXPECT_TRUE(pageShown());
}

// A page opened with a token the account has since replaced asks for a fresh
// one by itself after every load. A refresh reply that names no token renews
// nothing: the page is not reloaded, so it stops asking. A reply that hands
// back a token the cloud still calls expired makes the page ask again after
// each reload: it is answered a few times, never without end.
TEST_F(WebPagesWindowTest, APageThatKeepsAskingForAFreshTokenIsAnsweredAFewTimesAtMost)
{
    const QString refreshPath = QStringLiteral("user/login/refreshToken");
    const QString page = QStringLiteral("/h5/bmsdp/member");
    const QString expired = login().token();
    // One refresh on the cloud replaces the login token: expired now names a token the account no
    // longer holds, and current is the one set back at the end.
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().refreshUserToken(expired, login().phone(), nullptr), 0);
    const QString current = login().token();
    const struct {
        const char* what;
        QJsonObject data;
        int refreshes;
    } cases[] = {
        { "no token", QJsonObject(), 1 },
        { "an empty token", QJsonObject { { QStringLiteral("token"), QString() } }, 1 },
        { "the expired token again", QJsonObject { { QStringLiteral("token"), expired } },
            TokenRefreshBudget::kAnswers },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case begins with resetControl, and the counts below are compared as totals.
        ASSERT_TRUE(webCloud().resetControl());
        // A window of its own: each starts with the whole budget.
        window = makeWindow();
        window->setGeometry(0, 0, 1280, 800);
        window->show();
        webPage = child<WgtMiniBlinkPlus>(window.get(), "m_pWebPageWidget");
        // The reply is served up to 50 times, far more than the budget, so the client and not the
        // cloud limits the number of refreshes.
        ASSERT_TRUE(webCloud().queueReply(QJsonObject { { QStringLiteral("path"),
                                                            QStringLiteral("/api/") + refreshPath },
            { QStringLiteral("code"), 0 }, { QStringLiteral("data"), c.data }, { QStringLiteral("times"), 50 } }));
        // The page opens with the replaced token, so it asks for a refresh after its load.
        login().setToken(expired);
        emit placeholder(window.get(), "m_pListWidget")->signalMemberManager();
        ASSERT_TRUE(pageShown());
        ASSERT_TRUE(
            waitUntil([&] { return requestsEndingWith(refreshPath).size() >= c.refreshes; }, kReloadMs));
        // Long enough for a looping page to have asked several times more.
        waitUntil([] { return false; }, 4000);
        EXPECT_EQ(requestsEndingWith(refreshPath).size(), c.refreshes);
        // A reply with no token or an empty one gives 1 refresh and 1 load; the expired token
        // again gives kAnswers refreshes and 1 + kAnswers loads.
        EXPECT_EQ(webCloud().requests(page).size(), 1 + (c.refreshes > 1 ? c.refreshes : 0))
            << "one load, then one reload per answered refresh that named a token";
    }
    // The reset and the restored current token leave the suite's session usable for later tests.
    ASSERT_TRUE(webCloud().resetControl());
    login().setToken(current);
}

TEST_F(WebPagesWindowTest, APagesEventPlayOpensThePlayerForThatEventAndItsCamera)
{
    emit placeholder(window.get(), "m_pListWidget")->signalMemberManager();
    ASSERT_TRUE(pageShown());
    // The player is modal: it is read and closed from inside its own loop.
    struct Seen {
        QString deviceId;
        qint64 spanMs = -1;
        QString texts;
    } seen;
    bool closed = false;
    // Started before the click: the modal player runs its own event loop, and this 20 ms timer
    // still fires inside it.
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        // A tick with no modal player, or with another modal widget, does nothing.
        auto* player = qobject_cast<WgtPlayBack*>(QApplication::activeModalWidget());
        if (!player)
            return;
        seen.deviceId = player->deviceId();
        seen.spanMs = player->endMs() - player->startMs();
        for (const QLabel* label : player->findChildren<QLabel*>())
            seen.texts += label->text() + QLatin1Char('|');
        player->close();
        closed = true;
        poll.stop();
    });
    poll.start();
    clickInPage(view(), QStringLiteral("eventPlay"));
    ASSERT_TRUE(waitUntil([&] { return closed; }, kPageMs));
    EXPECT_EQ(seen.deviceId, QStringLiteral("zr-demo-0001"));
    // 5 * 60 * 1000 = 300000 ms, the span between the event's start and end.
    EXPECT_EQ(seen.spanMs, 5 * 60 * 1000) << "the page's event runs 10:00 to 10:05";
    EXPECT_TRUE(seen.texts.contains(GetCameraInfo(QStringLiteral("zr-demo-0001")).name))
        << "the page gave no name; the camera's own is shown: " << seen.texts.toStdString();
    // After the close, no modal widget is active.
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
}

TEST_F(WebPagesWindowTest, SubscriptionDialogClosedByItsPageRefreshesTheAnalysisPage)
{
    emit placeholder(window.get(), "m_pListWidget")->signalAnalysis();
    ASSERT_TRUE(pageShown());
    // Looked up at each call, since a second subscribe replaces the dialog.
    const auto dialog = [this] { return window->findChild<SubscribingCustomerAnalysisDialog*>(); };
    const auto dialogPageReady = [&] {
        // Ready means the dialog is visible, its page has loaded its title and the page can call
        // the client.
        return dialog() && dialog()->isVisible() && dialog()->webView()->title() == QStringLiteral("客流分析业务定购")
            && channelReady(dialog()->webView());
    };

    clickInPage(view(), QStringLiteral("subscribe"));
    ASSERT_TRUE(waitUntil(dialogPageReady, kPageMs));
    QPointer<SubscribingCustomerAnalysisDialog> first = dialog();
    // The dialog is a child of the main window.
    EXPECT_EQ(first->parentWidget(), window.get());

    clickInPage(view(), QStringLiteral("subscribe"));
    // The first dialog is deleted, so its guarded pointer is null, and exactly one dialog remains.
    ASSERT_TRUE(waitUntil([&] { return first.isNull() && dialogPageReady(); }, kPageMs)) << "a new dialog replaces it";
    EXPECT_EQ(window->findChildren<SubscribingCustomerAnalysisDialog*>().size(), 1);

    QPointer<SubscribingCustomerAnalysisDialog> second = dialog();
    // An address outside the platform's pages replaces nothing.
    emit Base::CSingleton<VnJsBridge>::Instance().signalShowSubscribeInfo(
        QStringLiteral("https://elsewhere.example/x"));
    EXPECT_EQ(dialog(), second.data()) << "only pages of the platform";

    // Closing from the dialog's page sends the analysis page a refresh call, seen in its title,
    // and only hides the dialog.
    clickInPage(second->webView(), QStringLiteral("close"));
    ASSERT_TRUE(waitUntil([this] { return view()->title() == QStringLiteral("RefreshCustomerAnalysis:null"); }, 5000))
        << view()->title().toStdString();
    ASSERT_FALSE(second.isNull()) << "closing only hides it";
    EXPECT_FALSE(second->isVisible());
}

TEST_F(WebPagesWindowTest, TheDropDownsUserGuideOpensTheManualAndNoLogLineHoldsTheToken)
{
    const QString token = login().token();
    // A token of at least 8 characters is unlikely to occur in the log by chance, so the absence
    // check at the end is meaningful.
    ASSERT_GE(token.size(), 8);
    showPage(window.get(), 0);
    vntest::LogCapture log;
    // Opens the settings drop-down as the title bar would, at a point near the window's upper
    // right.
    emit window->titleWidget()->signalShowSettingWgt(window->mapToGlobal(QPoint(900, 60)));
    auto* menu = window->findChild<WgtSetting*>();
    ASSERT_NE(menu, nullptr);
    menu->findChild<QPushButton*>(QStringLiteral("pBtnUserManual"))->click();

    // The manual opens on stack page 1 as page id 4, and the drop-down closes.
    EXPECT_EQ(currentPage(window.get()), 1);
    EXPECT_EQ(webPage->pageId(), 4);
    ASSERT_TRUE(pageShown());
    EXPECT_EQ(tokenState(), QStringLiteral("current")) << "the page has the session's token";
    EXPECT_FALSE(menu->isVisible());
    EXPECT_NE(log.text().find("rumo/people"), std::string::npos) << "the address is logged";
    EXPECT_EQ(log.text().find(token.toStdString()), std::string::npos) << "but not the token";
}

} // namespace
