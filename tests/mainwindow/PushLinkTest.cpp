// The push link end to end on this machine: a login starts the real push
// companion, which holds the demo cloud's push stream and forwards what the
// cloud pushes; the client acts on it, restarts a lost companion only while
// logged in, and listens to nobody else on its local socket. A stream that
// goes silent is opened again and brings what it swallowed, a refused stream
// asks the user to log in again, and an outage is told until it ends; once
// the cloud answers again the link opens without waiting out its pause.
// Pictures a push names come over TLS only.
#include "LoginFixture.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "provider/database/FixedText.h"
#include "provider/ipc/IpcEnvelope.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/push/VnGrpc.h"
#include "tests/support/LogCapture.h"
#include "tests/support/Wait.h"
#include "uikit/VnTip.h"
#include "webimage/MemberInfoModel.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QLabel>
#include <QLocalSocket>
#include <QTcpServer>
#include <QTemporaryDir>

#include <csignal>
#include <memory>
#include <vector>

#include <unistd.h>

namespace {

// The longest each wait on the companion or the cloud may take; waitUntil returns as soon as its
// condition holds.
constexpr int kCompanionWaitMs = 15000;
// The companion takes a stream that brought nothing (not even a heartbeat) for this long for dead.
constexpr int kCompanionIdleTimeoutMs = 20000;
// The exact text a refused stream must raise; it is compared with what NoticeWatcher recorded.
const QString kReloginText = QStringLiteral("网络异常或账号登录异常，请重新登录。");
// The cloud's push stream path. Counting requests to it counts how often the stream was opened.
const QString kStreamPath = QStringLiteral("/gw/push/v1/stream");

// One parsed line of the companion's record. The module number is read while parsing and dropped.
struct Envelope {
    QString type;
    QString content;
};

// SetUp logs in through the real login window and leaves every test with one started companion and
// an open stream.
class PushLinkTest : public LoginFixture {
protected:
    void SetUp() override
    {
        LoginFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        m_record = m_dir.filePath(QStringLiteral("companion.txt"));
        // The companion writes each envelope it gets from the client into this file; received()
        // reads it back.
        qputenv("VORNVMS_COMPANION_RECORD", m_record.toUtf8());
        // Another local user squatting the name the link once had in the shared temporary folder.
        // Whatever already stands there (an older build's socket, left behind) squats it as well.
        const QString oldName
            = QDir(QDir::tempPath())
                  .filePath(QStringLiteral("test_mainwindow-ipc-%1-%2").arg(::getuid()).arg(::getpid()));
        // A file is created only if nothing stood at the old name, and TearDown removes only a
        // file this setup made.
        if (!QFileInfo::exists(oldName) && QFile(oldName).open(QIODevice::WriteOnly))
            m_squatter = oldName;
        // Either way something now occupies the old name, and the link must start regardless.
        ASSERT_TRUE(QFileInfo::exists(oldName));
        // The companion reads the same settings from the data folder.
        ASSERT_TRUE(config().SaveJsonFile());
        open();
        // If pBtn_VerCode shows, the form is in its other mode; switchMode brings it to the mode
        // that fill's number and password need.
        if (!login->findChild<QPushButton*>(QStringLiteral("pBtn_VerCode"))->isHidden())
            switchMode();
        fill(demoNumber(), demoPassword());
        agree();
        pressReturn();
        window = qobject_cast<VornVmsClient*>(WgtLogin::mainWindow());
        ASSERT_NE(window, nullptr);
        // A 10 ms logout wait keeps the logout tests short.
        window->titleWidget()->setLogoutWaitMs(10);
        // Requires exactly one start: login must not start the companion twice. It also requires
        // at least one request for the stream.
        ASSERT_TRUE(vntest::waitUntil([this] { return started() == 1 && streamOpen(); }, kCompanionWaitMs))
            << "the companion started and opened the push stream";
    }
    void TearDown() override
    {
        qunsetenv("VORNVMS_COMPANION_RECORD");
        if (!m_squatter.isEmpty())
            QFile::remove(m_squatter);
        LoginFixture::TearDown();
    }

    // What the companions got from the client, oldest first.
    QList<Envelope> received() const
    {
        QFile file(m_record);
        QList<Envelope> envelopes;
        // A record not written yet gives an empty list rather than a failure.
        if (!file.open(QIODevice::ReadOnly))
            return envelopes;
        // The file is read whole on every call, so counts reflect it at that moment. Lines that do
        // not parse are skipped, including the empty one after the final newline.
        for (const QByteArray& line : file.readAll().split('\n')) {
            Envelope envelope;
            int module = 0;
            if (IPC::ParseEnvelope(line, &module, &envelope.type, &envelope.content))
                envelopes << envelope;
        }
        return envelopes;
    }
    int receivedOf(const char* type) const
    {
        int count = 0;
        // Counts lines of the given type; after one restart, for example, started() gives 2.
        for (const Envelope& envelope : received())
            count += envelope.type == QLatin1String(type);
        return count;
    }
    int started() const { return receivedOf("start"); }
    bool streamOpen() { return countRequests(kStreamPath) > 0; }

    void pushed(const QJsonObject& request)
    {
        // The cloud must report the push as queued, or the test stops here.
        ASSERT_TRUE(cloud().push(request).value(QStringLiteral("queued")).toBool());
    }

    // The main window's notice that pushed alarms cannot arrive, while it shows.
    bool linkDownShown() const
    {
        const auto* notice = window->findChild<VnTip*>(QStringLiteral("pushLinkDownNotice"));
        // Counts as shown only if the tip is found by its object name, is visible and carries this
        // exact text. A hidden or differently worded tip counts as not shown.
        return notice && notice->isVisible()
            && notice->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text()
            == QStringLiteral("火警等推送告警暂时无法送达：正在重新连接推送服务");
    }

    VornVmsClient* window = nullptr;

private:
    QTemporaryDir m_dir;
    QString m_record;
    QString m_squatter;
};

TEST_F(PushLinkTest, LoginStartsTheCompanionAndItsPushesReachTheClient)
{
    // The first record line is the start that login sent; its content is the JSON compared below.
    const QString request = received().first().content;
    // The token appears as its first four characters plus three asterisks, so the record never
    // holds the whole token.
    EXPECT_EQ(request.toStdString(),
        QStringLiteral(R"({"online":%1,"processId":0,"processName":"test_mainwindow","token":"%2***","userName":"%3"})")
            .arg(config().IsOnlinePlatForm() ? "true" : "false", cloud().currentToken(demoPhone()).left(4), demoPhone())
            .toStdString())
        << "the companion's record keeps only the start of the token it opened the stream with";
    // The stream itself carried the full current token in its AuthorizationToken header.
    EXPECT_EQ(cloud().requests(kStreamPath).first().toObject().value("headers").toObject().value("AuthorizationToken"),
        cloud().currentToken(demoPhone()));

    QObject receiver;
    int fireAlarms = 0;
    // Counts device alarm signals; of the pushes below, only the fire alarm is expected to raise
    // one.
    QObject::connect(
        &Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++fireAlarms; });
    // Content that is not JSON must be dropped without effect.
    pushed({ { "kind", "raw" }, { "type", "grpc_new_msg" }, { "content", "not json" } });
    // Frames without their required fields are dropped, never shown empty.
    pushed({ { "kind", "raw" }, { "type", "grpc_device_alarm" }, { "content", R"({"macId":"smoke-demo-0001"})" } });
    pushed({ { "kind", "raw" }, { "type", "grpc_device_alarm" }, { "content", "{}" } });
    pushed({ { "kind", "raw" }, { "type", "grpc_new_msg" }, { "content", R"({"code":"ALARM","alarmType":"FACE"})" } });
    cloud().pushFireAlarm({ { "macId", "smoke-demo-0001" } });
    pushed({ { "kind", "FACE" }, { "personId", "person-0002" } });
    // One dialog and one personId query show that only one of the FACE pushes led to a member
    // alert.
    ASSERT_TRUE(vntest::waitUntil([&] { return alertDialogs().size() == 1; }, kCompanionWaitMs)) << "the member alert";
    EXPECT_EQ(countRequests(QStringLiteral("/gw/appapi/ai/queryByPersonId")), 1);
    ZRSuspectAlertDlg* alert = alertDialogs().first();
    EXPECT_TRUE(alert->isVisible());
    EXPECT_EQ(alert->alertCount(), 1);
    EXPECT_EQ(child<QLabel>(alert, "label_name")->text(), QStringLiteral("Wang Wei"))
        << "filled in by the store service";
    EXPECT_EQ(fireAlarms, 1);
    EXPECT_TRUE(status().loggedIn) << "the text that is no JSON changed nothing";
    EXPECT_TRUE(window->isVisible());

    // The watcher confirms the notice that the K1 push raises, and that confirmation is what
    // leaves the window hidden and the user logged out.
    NoticeWatcher notices;
    pushed({ { "kind", "K1" } });
    ASSERT_TRUE(vntest::waitUntil([&] { return !window->isVisible(); }, kCompanionWaitMs));
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("账号在其他设备登录") });
    EXPECT_FALSE(status().loggedIn);
    EXPECT_TRUE(login->isVisible());
    // The logout reaches the companion as exactly one grpc_loginout envelope.
    EXPECT_TRUE(vntest::waitUntil([&] { return receivedOf("grpc_loginout") == 1; }, kCompanionWaitMs));
}

TEST_F(PushLinkTest, ALostCompanionIsRestartedWhileLoggedInAndTheLogOutEndsIt)
{
    // The pid the client holds for its companion. SIGKILL below gives the companion no chance to
    // exit on its own.
    const qint64 first = IPC::IPC_CompanionPid();
    ASSERT_GT(first, 0);
    ::kill(pid_t(first), SIGKILL);
    // Two start lines: the original start and one restart.
    ASSERT_TRUE(vntest::waitUntil([&] { return started() == 2; }, kCompanionWaitMs));
    EXPECT_NE(IPC::IPC_CompanionPid(), first);
    // A condition that never holds turns waitUntil into a 1.5 s pause. That is long enough for a
    // second restart to show if one were made.
    vntest::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(started(), 2) << "one restart for one loss";

    // A layout saved for the user, which the log-out removes.
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    StruPlayDeviceInfo row;
    row.cell = 0;
    vn::WriteFixedText(row.deviceId, QStringLiteral("zr-demo-0001"));
    ASSERT_TRUE(database.InsertPlayDeviceInfo(row, demoPhone()));

    // Captures log output from here on, to tell the companion's own exit from a killed one.
    vntest::LogCapture log;
    NoticeWatcher notices;
    // The watcher confirms the logout question, so the click goes through.
    QTest::mouseClick(child<QPushButton>(window->titleWidget(), "pBtn_LogOut"), Qt::LeftButton);
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("确定要登出吗？") });
    EXPECT_TRUE(vntest::waitUntil([&] { return receivedOf("grpc_loginout") == 1; }, kCompanionWaitMs));
    EXPECT_TRUE(vntest::waitUntil([] { return IPC::IPC_CompanionPid() == 0; }, kCompanionWaitMs))
        << "the companion ends on the log-out";
    EXPECT_NE(log.text().find("companion ended with exit code 0"), std::string::npos)
        << "it ended by itself, not by a kill: " << log.text();
    // No abnormal end may be logged alongside the exit code 0.
    EXPECT_EQ(log.text().find("abnormally"), std::string::npos);
    std::vector<StruPlayDeviceInfo> rows;
    // The stored rows may go some time after the logout, so this polls: the query must succeed and
    // return no rows.
    EXPECT_TRUE(vntest::waitUntil(
        [&] { return database.QueryAllPlayDeviceInfos(demoPhone(), rows) && rows.empty(); }, kCompanionWaitMs));
    _StruUserInfo user;
    ASSERT_TRUE(database.QueryUserInfo(user)) << "the user row stays, for the phone offered next time";
    EXPECT_EQ(vn::ReadFixedText(user.userId), demoPhone());
    // Every byte of the stored password is zero after logout, while the user id stays.
    EXPECT_EQ(QByteArray(user.password, sizeof(user.password)).count('\0'), int(sizeof(user.password)));
    // The title bar is back to its logged-out form: the login button shows and the account label
    // is hidden.
    EXPECT_FALSE(child<QWidget>(window->titleWidget(), "pBtn_Login")->isHidden());
    EXPECT_TRUE(child<QWidget>(window->titleWidget(), "lab_Account")->isHidden());
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(login->isVisible());

    // Another 1.5 s with no new start shows that the client stops restarting once logged out.
    vntest::waitUntil([] { return false; }, 1500);
    EXPECT_EQ(started(), 2) << "not restarted while logged out";
    EXPECT_EQ(IPC::IPC_CompanionPid(), 0);
}

TEST_F(PushLinkTest, AnotherLocalClientCannotLogTheUserOut)
{
    // A K1 logout frame as a local client would write it: one JSON envelope per line, with the
    // content nested as a string.
    const QByteArray k1 = R"({"module":0,"type":"grpc_new_msg","content":"{\"code\":\"K1\"}"})"
                          "\n";
    QLocalSocket guessing;
    QLocalSocket bare;
    // Two strangers connect to the client's server. One opens with a hello the server does not
    // accept; the other sends the frame at once.
    guessing.connectToServer(IPC::IPC_ServerName());
    bare.connectToServer(IPC::IPC_ServerName());
    ASSERT_TRUE(guessing.waitForConnected(2000));
    ASSERT_TRUE(bare.waitForConnected(2000));
    guessing.write(R"({"hello":"guess"})"
                   "\n"
        + k1);
    bare.write(k1);
    // Both connections must be dropped. The checks after the restart show the frames logged nobody
    // out.
    EXPECT_TRUE(vntest::waitUntil(
        [&] {
            return guessing.state() == QLocalSocket::UnconnectedState && bare.state() == QLocalSocket::UnconnectedState;
        },
        kCompanionWaitMs));
    // Strangers holding connections open without a word do not keep a restarted companion out.
    std::vector<std::unique_ptr<QLocalSocket>> idle;
    // Eight silent connections stay open while the companion is killed and restarted, and its
    // restart must still get through.
    for (int i = 0; i < 8; ++i) {
        idle.push_back(std::make_unique<QLocalSocket>());
        idle.back()->connectToServer(IPC::IPC_ServerName());
    }
    const qint64 first = IPC::IPC_CompanionPid();
    ::kill(pid_t(first), SIGKILL);
    ASSERT_TRUE(vntest::waitUntil([&] { return started() == 2; }, kCompanionWaitMs));
    // A short pause so that any late effect of the dropped frames would show.
    vntest::waitUntil([] { return false; }, 300);
    EXPECT_TRUE(status().loggedIn);
    EXPECT_TRUE(window->isVisible());

    // The companion's own link still works.
    NoticeWatcher notices;
    // A K1 sent through the cloud and the real companion still logs the user out.
    pushed({ { "kind", "K1" } });
    EXPECT_TRUE(vntest::waitUntil([&] { return !status().loggedIn; }, kCompanionWaitMs));
}

TEST_F(PushLinkTest, APushTooLongForTheLinkLosesNotTheFireAlarmBehindIt)
{
    QObject receiver;
    int fireAlarms = 0;
    QObject::connect(
        &Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++fireAlarms; });
    // The content is two million characters, and the fire alarm queued right after it must still
    // arrive.
    pushed(
        { { "kind", "raw" }, { "type", "grpc_new_msg" }, { "content", QString(2 * 1000 * 1000, QLatin1Char('x')) } });
    cloud().pushFireAlarm({ { "macId", "smoke-demo-0001" } });
    EXPECT_TRUE(vntest::waitUntil([&] { return fireAlarms == 1; }, kCompanionWaitMs));
    // An empty queue means the cloud handed both pushes over.
    EXPECT_TRUE(cloud().pendingPushes(demoPhone()).isEmpty());
    // Still one start: the long push did not cost the companion its link or a restart.
    EXPECT_EQ(started(), 1) << "the companion kept its link";
}

TEST_F(PushLinkTest, AStreamThatGoesSilentIsOpenedAgainAndTheFireAlarmItSwallowedShows)
{
    QObject receiver;
    int fireAlarms = 0;
    QObject::connect(
        &Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++fireAlarms; });
    // Stream opens before the freeze, so that exactly one reopen can be checked.
    const int opened = countRequests(kStreamPath);
    ASSERT_TRUE(cloud().freezePushStreams()) << "the connection stays open but nothing passes any more";
    cloud().pushFireAlarm({ { "macId", "smoke-demo-0001" } });
    ASSERT_TRUE(vntest::waitUntil([&] { return cloud().pendingPushes(demoPhone()).isEmpty(); }, kCompanionWaitMs))
        << "the cloud counts the alarm as delivered";

    // The wait allows the 20 s idle time-out plus 10 s for the reopen and the delivery.
    EXPECT_TRUE(vntest::waitUntil([&] { return fireAlarms == 1; }, kCompanionIdleTimeoutMs + 10000))
        << "shown within the companion's idle time-out";
    // One more open than before: the silent stream was replaced once.
    ASSERT_EQ(countRequests(kStreamPath), opened + 1);
    // The reopen carries a from= parameter, so the cloud resends from the push the companion
    // expected next, which brings back the swallowed alarm.
    EXPECT_TRUE(cloud().requests(kStreamPath).last().toObject().value("target").toString().contains("&from="))
        << "opened again from the push it expected next";
    EXPECT_EQ(started(), 1) << "the same companion opened it again";
    // A single reopen within the idle time-out does not raise the outage tip.
    EXPECT_FALSE(linkDownShown());
}

TEST_F(PushLinkTest, ARefusedPushLoginAsksTheUserToLogInAgain)
{
    // The next stream request gets HTTP 401 with code 1011, and the companion restarted after the
    // kill meets it.
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { "path", kStreamPath }, { "httpStatus", 401 }, { "code", 1011 }, { "msg", "login required" } }));
    NoticeWatcher notices;
    ::kill(pid_t(IPC::IPC_CompanionPid()), SIGKILL);
    ASSERT_TRUE(vntest::waitUntil([&] { return !window->isVisible(); }, kCompanionWaitMs))
        << "the restarted companion was refused";
    // Exactly one notice is raised, and it carries the relogin text.
    EXPECT_EQ(notices.texts, QStringList { kReloginText });
    EXPECT_FALSE(status().loggedIn) << "the notice's Confirm logged out";
    EXPECT_TRUE(login->isVisible());
}

TEST_F(PushLinkTest, AnOutageSaysPushedAlarmsCannotArriveUntilTheStreamIsBackAndTheNextLossRestartsAtOnce)
{
    // Four refusals that are no login refusals: the restarts wait 0.5, 1, 2, 4 and 8 s.
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { "path", kStreamPath }, { "httpStatus", 503 }, { "body", "unavailable" }, { "times", 4 } }));
    NoticeWatcher notices;
    const int opened = countRequests(kStreamPath);
    ::kill(pid_t(IPC::IPC_CompanionPid()), SIGKILL);
    // Up to 25 s for the tip, which appears only once the link has been down past a short while.
    EXPECT_TRUE(vntest::waitUntil([&] { return linkDownShown(); }, 25000)) << "told once down past a short while";
    EXPECT_TRUE(status().loggedIn);
    // Five more opens than before: the four refused ones and the one that succeeds.
    ASSERT_TRUE(vntest::waitUntil([&] { return countRequests(kStreamPath) >= opened + 5; }, 60000));
    EXPECT_TRUE(vntest::waitUntil([&] { return !linkDownShown(); }, kCompanionWaitMs))
        << "taken back once the stream is open";
    EXPECT_TRUE(notices.texts.isEmpty()) << "an outage asks nobody to log in again: "
                                         << notices.texts.join(',').toStdString();

    vntest::LogCapture log;
    // Starts counted before the next kill, so the wait below expects exactly one more.
    const int before = started();
    ::kill(pid_t(IPC::IPC_CompanionPid()), SIGKILL);
    ASSERT_TRUE(vntest::waitUntil([&] { return started() == before + 1; }, kCompanionWaitMs));
    // After a stream that worked, the pause starts over at 500 ms instead of continuing from the
    // grown one.
    EXPECT_NE(log.text().find("restart in 500 ms"), std::string::npos) << "the first pause again: " << log.text();
}


TEST_F(PushLinkTest, AMemberAlertsPicturesOverPlainHttpAreNotFetched)
{
    // Where the pictures point: anything that connects here would have fetched one.
    QTcpServer listener;
    // Port 0 lets the system pick a free port, and both picture URLs point at it over plain http.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    const QString plain = QStringLiteral("http://127.0.0.1:%1/").arg(listener.serverPort());
    const QJsonObject alert { { "code", "ALARM" }, { "alarmType", "FACE" }, { "macId", "zr-demo-0001" },
        { "personId", "person-0002" }, { "picUrl", plain + "snap.png" }, { "personPicUrl", plain + "person.png" },
        { "time", 1700000000000.0 } };
    vntest::LogCapture log;
    pushed({ { "kind", "raw" }, { "type", "grpc_new_msg" },
        { "content", QString::fromUtf8(QJsonDocument(alert).toJson(QJsonDocument::Compact)) } });
    ASSERT_TRUE(vntest::waitUntil([&] { return alertDialogs().size() == 1; }, kCompanionWaitMs)) << "the member alert";
    EXPECT_EQ(child<QLabel>(alertDialogs().first(), "label_name")->text(), QStringLiteral("Wang Wei"));
    // Gives a second for any connection to arrive; none may have arrived by then.
    vntest::waitUntil([&] { return listener.hasPendingConnections(); }, 1000);
    EXPECT_FALSE(listener.hasPendingConnections()) << "a picture was asked for in the clear";
    // The log must name the refusal of the non-https picture address.
    EXPECT_NE(log.text().find("not https refused"), std::string::npos) << log.text();
}


TEST_F(PushLinkTest, OnceTheCloudAnswersAgainTheLinkOpensWithoutWaitingOutItsPause)
{
    QObject receiver;
    int fireAlarms = 0;
    QObject::connect(
        &Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_DeviceAlarm, &receiver, [&] { ++fireAlarms; });
    const auto outage = [&](bool down) {
        // Switches the cloud's outage on or off through its control path and reports whether the
        // cloud answered 200.
        return cloud().send("POST", QStringLiteral("/control/outage"), QJsonDocument(QJsonObject { { "down", down } }).toJson())
                   .httpStatus
            == 200;
    };
    vntest::LogCapture log;
    ASSERT_TRUE(outage(true));
    EXPECT_TRUE(vntest::waitUntil([&] { return linkDownShown(); }, 25000)) << "the outage took the stream";
    // Each start meets the cloud away: the pause has grown to 16 s, and the cloud stays away a little longer.
    const bool grown = vntest::waitUntil(
        [&] { return log.text().find("restart in 16000 ms") != std::string::npos; }, 40000);
    // Keeps the cloud away kEarliestReopenMs plus 500 ms more while the 16 s pause runs.
    vntest::waitUntil([] { return false; }, VornVmsClient::kEarliestReopenMs + 500);
    ASSERT_TRUE(outage(false));
    ASSERT_TRUE(grown) << log.text();

    cloud().pushFireAlarm({ { "macId", "smoke-demo-0001" } });
    QJsonObject cameras;
    // A request of the client that the cloud answers with 0 shows the cloud is back, and the link
    // should then reopen without waiting out its pause.
    ASSERT_EQ(Base::CSingleton<ZRNetManager>::Instance().fetchCameraList(demoPhone(), cameras), 0)
        << "a request of the client that the cloud answers";
    // 6 s is shorter than the 16 s pause, so an alarm arriving in time shows the link reopened
    // early.
    EXPECT_TRUE(vntest::waitUntil([&] { return fireAlarms == 1; }, 6000))
        << "the fire alarm waited for the pause\n" << log.text();
    EXPECT_TRUE(vntest::waitUntil([&] { return !linkDownShown(); }, kCompanionWaitMs));
}

} // namespace
