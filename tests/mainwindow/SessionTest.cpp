// The end of a login on recording cores: the log-out button, the three
// kick-outs and their latch, the re-login notice, a quick re-login after a
// log-out, the exit behind its mask, the dispatch of pushed messages and the
// log a flood of them writes, and a push link that finds no place to listen.
#include "MainWindowFixture.h"
#include "NoticeWatcher.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicelist/HomeTabWidget.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "provider/push/VnGrpc.h"
#include "tests/support/LogCapture.h"
#include "tests/support/SocketPlaces.h"
#include "tests/support/TipWatcher.h"
#include "tests/support/Wait.h"
#include "uikit/DlgModalBase.h"
#include "uikit/WgtLoading.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QSemaphore>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <atomic>
#include <functional>

namespace {

// The same number serves as both account and phone in login(), and the first test expects the
// title bar's account label to show it.
constexpr char kAccount[] = "13800000000";

// Shorthand for the shared signal hub: the fixture counts its login-dialog and control-reset
// signals, and some tests emit its kick-out signal directly.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Shorthand for the push singleton: tests emit its kick-out signals to act as the server, or
// connect to its signals to see where a pushed message was dispatched.
VnGrpc& push()
{
    return Base::CSingleton<VnGrpc>::Instance();
}

// Each test starts on a shown window that has just logged in, with counters for how often the
// login dialog was asked for and the controls were reset.
class SessionTest : public MainWindowFixture {
protected:
    void SetUp() override
    {
        MainWindowFixture::SetUp();
        window = makeWindow();
        title = window->titleWidget();
        // Cuts the title bar's log-out wait to 10 ms so each log-out in these tests finishes
        // quickly.
        title->setLogoutWaitMs(10);
        // The lambdas hang on the member receiver, so Qt drops these connections when the fixture
        // is destroyed and a later test's hub signals never reach a dead fixture.
        QObject::connect(&hub(), &CSignalCtrlMsg::signalShowLoginWiget, &receiver, [this] { ++loginAsked; });
        QObject::connect(&hub(), &CSignalCtrlMsg::signalInitControlWgt, &receiver, [this] { ++controlsReset; });
        login();
    }
    void TearDown() override
    {
        // The window goes first, then any work it left on the global pool is drained, so nothing
        // queued by this test still runs during the next one.
        window.reset();
        QThreadPool::globalInstance()->waitForDone();
        MainWindowFixture::TearDown();
    }

    // Account and phone are set before slotLoginSucc so the title bar has them to show. The loops
    // call this again to arm a fresh session after each log-out.
    void login()
    {
        Base::CSingleton<ZRHttpData>::Instance().setAccount(QString::fromLatin1(kAccount));
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QString::fromLatin1(kAccount));
        window->show();
        title->slotLoginSucc();
    }
    // Counts every "logout()" the recording services noted; tests compare it with a snapshot taken
    // earlier, so each step's log-outs can be told apart.
    int logouts() const { return services->calls.count(QStringLiteral("logout()")); }
    // Reads the widget's own hidden flag, not isVisible, so the check still means something once a
    // log-out has hidden the whole window.
    bool shows(const char* name) { return !child<QWidget>(title, name)->isHidden(); }
    QString titleText() { return child<QLabel>(title, "lab_Title")->text(); }

    std::unique_ptr<VornVmsClient> window;
    CTitleWidget* title = nullptr;
    QObject receiver;
    int loginAsked = 0;
    int controlsReset = 0;
};

TEST_F(SessionTest, LogOutAsksFirstThenLeavesTheLoggedOutLookAndTheLoginDialog)
{
    EXPECT_TRUE(shows("pBtn_LogOut"));
    EXPECT_EQ(child<QLabel>(title, "lab_Account")->text(), QString::fromLatin1(kAccount));
    NoticeWatcher notices;
    notices.escapes = 1;
    // With escapes at 1, the watcher dismisses this first confirmation with Esc, so nothing may
    // have logged out yet.
    QTest::mouseClick(child<QPushButton>(title, "pBtn_LogOut"), Qt::LeftButton);
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("确定要登出吗？") });
    EXPECT_EQ(logouts(), 0) << "cancelled";
    EXPECT_TRUE(status().loggedIn);
    EXPECT_TRUE(window->isVisible());

    // A custom title and a non-live menu are set first, so the log-out can be seen to put the
    // title back to its default and the menu back to 0.
    title->OnSetTitleText(QStringLiteral("Demo Shop"));
    status().homeMenuId = 1;
    QTest::mouseClick(child<QPushButton>(title, "pBtn_LogOut"), Qt::LeftButton);
    EXPECT_EQ(logouts(), 1);
    EXPECT_FALSE(status().loggedIn);
    EXPECT_TRUE(shows("pBtn_Login"));
    EXPECT_FALSE(shows("pBtn_LogOut"));
    EXPECT_FALSE(shows("wgt_Line"));
    EXPECT_FALSE(shows("lab_Account"));
    EXPECT_EQ(titleText(), QStringLiteral("vornVms"));
    EXPECT_EQ(status().homeMenuId, 0) << "back on the live page";
    EXPECT_EQ(controlsReset, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(loginAsked, 1);
}

TEST_F(SessionTest, EveryLogOutLeavesTheWindowAsAFreshStartHasIt)
{
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    PagePlaceholder* panel = placeholder(window.get(), "m_pHomeMenuWidget");
    auto* devicePanel = child<HomeTabWidget>(window.get(), "HomeTabWidget");
    const struct {
        const char* what;
        std::function<void()> logOut;
    } cases[] = {
        { "the log-out button",
            [this] {
                // The watcher here has no escapes, so the confirmation is accepted and the log-out
                // goes ahead.
                NoticeWatcher notices;
                QTest::mouseClick(child<QPushButton>(title, "pBtn_LogOut"), Qt::LeftButton);
            } },
        { "a password-change kick-out", [] { emit push().signal_KickPassModify(); } },
        { "a page's log-out", [] { emit Base::CSingleton<VnJsBridge>::Instance().signalReLogin(); } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Every case ends logged out, so each one logs in again first.
        login();
        // The browsing history open, then where the customer-analysis page leaves things, with both side lists up.
        QTest::mouseClick(child<QPushButton>(devicePanel, "m_pBtnHistory"), Qt::LeftButton);
        ASSERT_EQ(devicePanel->stack()->currentIndex(), HomeTabWidget::HistoryTab);
        dataCore.setCamerasMode(1);
        showPage(window.get(), 1);
        panel->hide();
        placeholder(window.get(), "m_pListWidget")->show();
        placeholder(window.get(), "m_pInspectionWidget")->show();
        // Clearing the panel's calls here means the later check only sees what the log-out itself
        // asked of it.
        panel->clearCalls();

        c.logOut();
        // Waits instead of checking at once, so a log-out path that finishes later still passes,
        // up to 5000 ms.
        ASSERT_TRUE(vntest::waitUntil([] { return !status().loggedIn; }, 5000));
        EXPECT_EQ(dataCore.camerasMode(), 0) << "all cameras, not the face-detection ones";
        EXPECT_EQ(currentPage(window.get()), 0);
        EXPECT_FALSE(panel->isHidden());
        EXPECT_TRUE(panel->calls().contains(QStringLiteral("setTabHeaderVisible(true)")));
        EXPECT_TRUE(placeholder(window.get(), "m_pListWidget")->isHidden());
        EXPECT_TRUE(placeholder(window.get(), "m_pInspectionWidget")->isHidden());
        // The next account starts on the devices, and the tabs say so.
        login();
        EXPECT_TRUE(child<QPushButton>(devicePanel, "m_pBtnOriganization")->isChecked());
        EXPECT_EQ(devicePanel->stack()->currentIndex(), HomeTabWidget::DevicesTab);
    }
}

TEST_F(SessionTest, EachLoginIsKickedOutOnce)
{
    // hides says whether the window goes away, asksLogin whether the login dialog is asked for,
    // and notices lists the notices expected. A password-change kick-out keeps the window up and
    // asks for nothing.
    const struct {
        const char* name;
        std::function<void()> kick;
        bool hides;
        bool asksLogin;
        QStringList notices;
    } kicks[] = {
        { "logged in elsewhere", [] { emit push().signal_userDidKicked(); }, true, true, {} },
        { "password changed", [] { emit push().signal_KickPassModify(); }, false, false, {} },
        { "account deleted", [] { emit push().signal_KickoutByDeleted(); }, true, true,
            { QStringLiteral("账号已经删除") } },
        { "logged in elsewhere (hub)", [] { emit hub().signalKickout(); }, true, true, {} },
    };
    for (const auto& kick : kicks) {
        SCOPED_TRACE(kick.name);
        login();
        // Both counters run on across the loop, so each kick-out is measured against this
        // snapshot.
        const int before = logouts();
        const int asked = loginAsked;
        NoticeWatcher notices;
        kick.kick();
        EXPECT_EQ(logouts(), before + 1);
        EXPECT_FALSE(status().loggedIn);
        EXPECT_EQ(window->isVisible(), !kick.hides);
        EXPECT_EQ(loginAsked - asked, kick.asksLogin ? 1 : 0);
        EXPECT_EQ(notices.texts, kick.notices);
        EXPECT_TRUE(shows("pBtn_Login"));

        // The same kick-out and both other push kick-outs, sent again before any login, must all
        // hit the latch and neither log out nor add a notice.
        kick.kick();
        emit push().signal_userDidKicked();
        emit push().signal_KickoutByDeleted();
        EXPECT_EQ(logouts(), before + 1) << "the latch holds until the next login";
        EXPECT_EQ(notices.texts, kick.notices);

        // Logging in clears the latch, so the same kick-out counts once more.
        login();
        kick.kick();
        EXPECT_EQ(logouts(), before + 2) << "a new login can be kicked out again";
    }
}

// A failed device list told while the window is hidden waits for its show,
// but only within its own session.
TEST_F(SessionTest, ADeviceListFailureKeptForTheShowEndsWithItsSession)
{
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    const QString failure = QStringLiteral("获取设备列表失败，请检查网络后刷新");
    vntest::TipWatcher tips;
    // The failure arrives while the window is hidden, so its tip must wait until the window is
    // shown.
    window->hide();
    emit dataCore.signalDeviceListFailed();
    window->show();
    // The tip comes after the show rather than during it, so the test polls for up to 2000 ms.
    ASSERT_TRUE(vntest::waitUntil([&] { return !tips.texts.isEmpty(); }, 2000));
    EXPECT_EQ(tips.texts, QStringList { failure }) << "told once the window shows";

    // As the re-login notice leaves it: hidden before the log-out.
    tips.texts.clear();
    // The second failure is kept the same way, but a page's log-out ends the session before the
    // window shows again.
    window->hide();
    emit dataCore.signalDeviceListFailed();
    emit Base::CSingleton<VnJsBridge>::Instance().signalReLogin();
    ASSERT_TRUE(vntest::waitUntil([] { return !status().loggedIn; }, 5000));
    login();
    // Gives a tip that was wrongly kept 50 ms to appear before the test checks that none came.
    QTest::qWait(50);
    EXPECT_TRUE(tips.texts.isEmpty()) << "the next account is not told of the last one's failure";
}

TEST_F(SessionTest, PleaseLogInOpensTheLoginDialogWhereverTheLogOutLeftTheWindow)
{
    // A password-change kick-out leaves the window visible, so the login button can be clicked
    // where the log-out left it.
    emit push().signal_KickPassModify();
    ASSERT_TRUE(window->isVisible());
    const int asked = loginAsked;
    QTest::mouseClick(child<QPushButton>(title, "pBtn_Login"), Qt::LeftButton);
    EXPECT_EQ(loginAsked, asked + 1);
}

TEST_F(SessionTest, LoginExpiredLogsOutThenTellsOnce)
{
    NoticeWatcher notices;
    // An expired login logs out first and then shows its one notice, while the window stays up.
    emit title->signalLoginExpire();
    EXPECT_EQ(logouts(), 1);
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("用户信息已更新，请重新登录") });
    EXPECT_TRUE(window->isVisible());
}

// A request still under way when the user logs out comes back with the old token refused:
// nothing asks to log in again, and the log-out is not held up.
TEST_F(SessionTest, ARefusalThatComesDuringALogOutAsksNothing)
{
    NoticeWatcher notices;
    status().loggedIn = false; // the log-out has begun; the window is still up
    ASSERT_TRUE(window->isVisible());
    // With loggedIn already false, this code raises no notice and no second log-out.
    window->onRivuzuNetworkResultCode(1011);
    EXPECT_TRUE(notices.texts.isEmpty());
    EXPECT_EQ(logouts(), 0);
}

TEST_F(SessionTest, ReloginNoticeAsksAgainAfterAnEscape)
{
    NoticeWatcher notices;
    notices.escapes = 1;
    // Codes other than those the test feeds next raise no notice.
    window->onRivuzuNetworkResultCode(1000);
    EXPECT_TRUE(notices.texts.isEmpty()) << "other codes say nothing";

    // The watcher's one escape is used up on this notice, so no log-out follows.
    window->onRivuzuNetworkResultCode(1011);
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("网络异常或账号登录异常，请重新登录。") });
    EXPECT_EQ(logouts(), 0) << "escaped";
    EXPECT_TRUE(window->isVisible());

    // This second notice is not escaped, so it goes through: the window hides, the client logs out
    // and asks for the login dialog.
    window->onRivuzuNetworkResultCode(1014);
    EXPECT_EQ(notices.texts.size(), 2) << "asked again";
    EXPECT_EQ(logouts(), 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(loginAsked, 1);

    // Once the window is hidden, the same code shows no notice.
    window->onRivuzuNetworkResultCode(1011);
    EXPECT_EQ(notices.texts.size(), 2) << "nothing while the window is hidden";
}

TEST_F(SessionTest, AQuickReloginKeepsItsUserRow)
{
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    // Each call empties the user table and writes one row whose user id is the given phone.
    const auto storeUser = [&database](const char* phone) {
        _StruUserInfo user;
        vn::WriteFixedText(user.userId, QString::fromLatin1(phone));
        database.DeleteUserTable();
        database.InsertUserInfo(user);
    };
    storeUser(kAccount);
    // The pool's one thread is busy, so the log-out's row work waits in its queue.
    QThreadPool* pool = QThreadPool::globalInstance();
    // The pool's thread count is saved here and restored once all pool work is done.
    const int threads = pool->maxThreadCount();
    // With one thread taken by the blocker, the log-out's row work sits queued until the test lets
    // it run.
    pool->setMaxThreadCount(1);
    QSemaphore release;
    QFuture<void> blocker = QtConcurrent::run([&release] { release.acquire(); });

    // The log-out, the new login and the new row all happen while the log-out's row work is still
    // queued; after release that work must not remove the new row.
    title->OnLoginOff();
    Base::CSingleton<ZRHttpData>::Instance().setPhone(QStringLiteral("13800000002"));
    title->slotLoginSucc();
    storeUser("13800000002"); // what the data core's login writes next
    release.release();
    blocker.waitForFinished();
    // Drains the queued log-out work before the table is read.
    pool->waitForDone();
    pool->setMaxThreadCount(threads);

    _StruUserInfo user;
    ASSERT_TRUE(database.QueryUserInfo(user));
    EXPECT_EQ(vn::ReadFixedText(user.userId), QStringLiteral("13800000002"));
}

TEST_F(SessionTest, ExitAsksThenEndsTheProcessBehindItsMask)
{
    NoticeWatcher notices;
    notices.escapes = 1;
    QTest::mouseClick(child<QPushButton>(title, "pBtn_Close"), Qt::LeftButton);
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("确定要退出软件吗？") });
    EXPECT_FALSE(services->calls.contains(QStringLiteral("endProcess(0)"))) << "cancelled: the client goes on";

    // Atomic because onEndProcess runs on a pool thread while the spy writes on the GUI thread.
    std::atomic<bool> maskUp { false };
    QString maskText;
    QSize panelSize;
    // An application-wide filter that sees the Show of any loading mask, records its panel, and
    // returns false so the event still goes on.
    struct MaskSpy : QObject {
        std::function<void(QWidget*)> onShow;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                if (auto* mask = dynamic_cast<DlgModalBase<WgtLoading>*>(watched))
                    onShow(mask);
            return false;
        }
    } spy;
    spy.onShow = [&](QWidget* mask) {
        auto* panel = static_cast<DlgModalBase<WgtLoading>*>(mask)->content();
        panelSize = panel->size();
        for (QLabel* label : panel->findChildren<QLabel*>())
            maskText += label->text();
        maskUp = true;
    };
    qApp->installEventFilter(&spy);
    bool maskUpAtTheEnd = false;
    // Notes whether the mask had already shown at the moment the process was ended.
    services->onEndProcess = [&] { maskUpAtTheEnd = maskUp.load(); };
    QTest::mouseClick(child<QPushButton>(title, "pBtn_Close"), Qt::LeftButton);
    // The filter is removed before the spy on the stack goes out of scope.
    qApp->removeEventFilter(&spy);
    EXPECT_TRUE(services->calls.contains(QStringLiteral("endProcess(0)")));
    EXPECT_TRUE(maskUpAtTheEnd) << "the process ends behind the mask";
    EXPECT_TRUE(maskText.contains(QStringLiteral("关闭中..."))) << maskText.toStdString();
    EXPECT_EQ(panelSize, QSize(350, 100));
}

TEST_F(SessionTest, PushedMessagesGoWhereTheirTypeAndCodeSay)
{
    int succeeded = 0;
    int failed = 0;
    int kicked = 0;
    int alarms = 0;
    QObject::connect(&push(), &VnGrpc::signal_loginSucess, &receiver, [&] { ++succeeded; });
    // Only failures with code 0 are counted.
    QObject::connect(&push(), &VnGrpc::signal_loginFailure, &receiver, [&](int code) { failed += code == 0; });
    QObject::connect(&push(), &VnGrpc::signal_userDidKicked, &receiver, [&] { ++kicked; });
    QObject::connect(&push(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++alarms; });
    // Wraps a type and content into the sub-process message text with IPC_GetSendMsg, for module 0
    // unless a module is given.
    const auto message = [](const char* type, const char* content, int module = 0) {
        std::string text;
        IPC::IPC_GetSendMsg(text, module, type, content);
        return QString::fromStdString(text);
    };
    const struct {
        QString text;
        // Each row holds the expected count of each signal for one message. The rows show that
        // types and the K1 code must match exactly in case, that content must be JSON with a code
        // field, that a message for module 1 dispatches nothing, and that a fire alarm needs a
        // detector, time and content under those key names.
        int succeeded, failed, kicked, alarms;
    } cases[] = {
        { message("grpc_loginsucess", ""), 1, 0, 0, 0 },
        { message("grpc_loginfailure", ""), 0, 1, 0, 0 },
        { message("GRPC_LOGINSUCESS", ""), 0, 0, 0, 0 },
        { message("grpc_new_msg", R"({"code":"K1"})"), 0, 0, 1, 0 },
        { message("grpc_new_msg", R"({"code":"k1"})"), 0, 0, 0, 0 },
        { message("grpc_new_msg", "K1"), 0, 0, 0, 0 },
        { message("grpc_new_msg", R"({"code":"ALARM","alarmType":"FIRE"})"), 0, 0, 0, 0 },
        // A face alarm that names no camera is dropped before any look-up.
        { message("grpc_new_msg", R"({"code":"ALARM","alarmType":"FACE","personId":"person-0001"})"), 0, 0, 0, 0 },
        { message("grpc_new_msg", R"({"code":"K1"})", 1), 0, 0, 0, 0 },
        { message("grpc_device_alarm",
              R"({"mac":"smoke-demo-0001","alarmTime":"2023-11-15 06:13:20","alarmContent":"检测到烟雾"})"),
            0, 0, 0, 1 },
        // A fire alarm without its time and content is dropped, not shown empty.
        { message("grpc_device_alarm", R"({"mac":"smoke-demo-0001"})"), 0, 0, 0, 0 },
        { message("grpc_device_alarm", R"({"type":"1","macId":"smoke-demo-0001","eventTime":"x","alarmName":"a"})"), 0,
            0, 0, 0 },
        { QStringLiteral("not a message"), 0, 0, 0, 0 },
    };
    // A refused push login asks the user to log in again; Esc leaves it at that.
    NoticeWatcher notices;
    notices.escapes = 1;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // The counters are reset so each row is judged on its own message.
        succeeded = failed = kicked = alarms = 0;
        window->slotRecvSubProcessMsg(c.text);
        EXPECT_EQ(succeeded, c.succeeded);
        EXPECT_EQ(failed, c.failed);
        EXPECT_EQ(kicked, c.kicked);
        EXPECT_EQ(alarms, c.alarms);
    }
    EXPECT_TRUE(alertDialogs().isEmpty()) << "no member alert";
    // Of all the rows, only the push login failure raises a notice, once, and Esc closes it.
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("网络异常或账号登录异常，请重新登录。") });
}

TEST_F(SessionTest, AFloodOfMalformedFireAlarmsWritesAtMostTwentyLogLinesASecond)
{
    int alarms = 0;
    QObject::connect(&push(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++alarms; });
    std::string malformed;
    // Has a detector but no time or content, so every copy is dropped and only logged.
    IPC::IPC_GetSendMsg(malformed, 0, "grpc_device_alarm", R"({"mac":"smoke-demo-0001"})");
    vntest::LogCapture log;
    SetLogLevel(1); // the debug lines of each push as well
    QElapsedTimer clock;
    clock.start();
    // Sends 10000 copies through the static callback, with the window as its context pointer, as
    // fast as the loop runs.
    for (int i = 0; i < 10000; ++i)
        VornVmsClient::NotifyMsgCallback(window.get(), malformed.c_str(), int(malformed.size()));
    // One more, once the flood's window has passed, tells how many lines were held back.
    vntest::waitUntil([] { return false; }, 1100);
    VornVmsClient::NotifyMsgCallback(window.get(), malformed.c_str(), int(malformed.size()));
    // Counts the one-second windows the run took: 2300 ms elapsed gives 3 windows, so at most 60
    // lines are allowed.
    const qint64 windows = clock.elapsed() / 1000 + 1;
    const std::string text = log.text();
    const auto lines = std::count(text.begin(), text.end(), '\n');
    EXPECT_EQ(alarms, 0);
    EXPECT_NE(text.find("a fire alarm without its detector, time or content dropped"), std::string::npos);
    EXPECT_LE(lines, 20 * windows) << text.substr(0, 2000);
    EXPECT_NE(text.find("lines held back before"), std::string::npos)
        << text.substr(text.size() - std::min<size_t>(text.size(), 2000));
}

TEST_F(SessionTest, WithoutAPlaceForThePushLinkTheUserIsToldOnceAndItIsTriedAgain)
{
    vntest::LogCapture log;
    NoticeWatcher notices;
    // Counts each place "no local server" appears by starting the next search one past the last
    // hit.
    const auto failedStarts = [&log] {
        const std::string text = log.text();
        int count = 0;
        for (size_t at = text.find("no local server"); at != std::string::npos;
             at = text.find("no local server", at + 1))
            ++count;
        return count;
    };
    {
        // The data folder is too deep for a socket and the temporary folder is open to anybody.
        vntest::DeepHome home(150, true);
        // Stops any listening push server so that startPushProcess has to find a place again.
        IPC::IPC_Uninit();
        window->startPushProcess();
        // Three failed starts within 15 s show that the attempt is tried again.
        ASSERT_TRUE(vntest::waitUntil([&] { return failedStarts() >= 3; }, 15000)) << log.text();
        // While no place can be found, no server name is set.
        EXPECT_TRUE(IPC::IPC_ServerName().isEmpty());
    }
    // The home folder comes back when the scope ends; by then the user has been told once, after
    // several failed starts.
    ASSERT_EQ(notices.texts.size(), 1) << notices.texts.join('\n').toStdString();
    EXPECT_TRUE(notices.texts.first().startsWith(QStringLiteral("暂时无法接收火警等推送告警")))
        << notices.texts.first().toStdString();
    EXPECT_TRUE(vntest::waitUntil([] { return !IPC::IPC_ServerName().isEmpty(); }, 15000))
        << "tried again after the restart pause, and listening once there is a place";
    EXPECT_EQ(notices.texts.size(), 1) << "told once";
    // Stops the server so the next test starts without one.
    IPC::IPC_Uninit();
}

} // namespace
