// The login dialog against the demo cloud: its two modes, what it refuses
// before asking, the message for every refusal of the cloud, the hand-over
// to the one main window, the re-show after a log-out, the logged-in-
// elsewhere notice, the stored phone, the left-over installer and close.
#include "LoginFixture.h"
#include "UrlCatcher.h"

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/UpdateFolder.h"
#include "provider/database/FixedText.h"
#include "provider/push/VnGrpc.h"
#include "tests/support/LogCapture.h"
#include "uikit/LinkOpener.h"
#include "uikit/VnTip.h"

#include <QDesktopWidget>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUrl>

#include <iterator>

namespace {

// Adds to LoginFixture a full password login with the demo account, plus access to the singletons
// that the hand-over fills.
class LoginDialogTest : public LoginFixture {
protected:
    // The demo account's password login, up to the hand-over.
    void loginWithPassword()
    {
        // The code button shows only in phone mode, so its visibility decides whether one switch
        // is needed; this method always ends in account mode.
        if (!login->findChild<QPushButton*>(QStringLiteral("pBtn_VerCode"))->isHidden())
            switchMode();
        fill(demoNumber(), demoPassword());
        // Agreement comes before Return because Return does nothing without it.
        agree();
        pressReturn();
    }
    static ZRHttpData& loginData() { return Base::CSingleton<ZRHttpData>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }
    static int mainWindows()
    {
        // Counts the top-level main windows, which proves a second login reuses the first window
        // instead of building another.
        int count = 0;
        for (QWidget* window : QApplication::topLevelWidgets())
            count += qobject_cast<VornVmsClient*>(window) ? 1 : 0;
        return count;
    }
};

} // namespace

TEST_F(LoginDialogTest, EachModeLabelsItsFieldsAndTakesOnlyWhatCanMatch)
{
    // Login type 1 is stored before open, and the dialog resets it to 0.
    config().SetLoginType(1);
    open();
    EXPECT_EQ(config().GetLoginType(), 0) << "every run starts in phone mode";

    // There is one row per mode, in loop order: phone first, then account after the switch at the
    // loop's end. In phone mode the letter is dropped and the number cut to 11 digits
    // (1380a0000000099 gives 13800000000), and the code cut to 6 (12x34567 gives 123456). In
    // account mode 23 digits are cut to 19, and the password keeps its space and symbols.
    const struct {
        const char* caption;
        const char* placeholder;
        const char* codeCaption;
        const char* codePlaceholder;
        bool getCode;
        const char* switchText;
        const char* typed;
        const char* kept;
        const char* codeTyped;
        const char* codeKept;
    } modes[] = {
        { "手机号码", "请输入手机号码", "验证码", "请输入验证码", true, "账号登录", "1380a0000000099", "13800000000",
            "12x34567", "123456" },
        { "账号", "请输入账号", "密码", "请输入密码", false, "验证码登录", "86000000000000000012345",
            "8600000000000000001", "p4 s-S!", "p4 s-S!" },
    };
    for (const auto& mode : modes) {
        SCOPED_TRACE(mode.caption);
        EXPECT_EQ(part<QLabel>("label_Tel")->text(), QString::fromUtf8(mode.caption));
        EXPECT_EQ(first()->placeholderText(), QString::fromUtf8(mode.placeholder));
        EXPECT_EQ(part<QLabel>("label_VerCode")->text(), QString::fromUtf8(mode.codeCaption));
        EXPECT_EQ(second()->placeholderText(), QString::fromUtf8(mode.codePlaceholder));
        EXPECT_EQ(part<QPushButton>("pBtn_VerCode")->isVisible(), mode.getCode);
        EXPECT_EQ(part<QPushButton>("pBtn_PassWord")->isVisible(), !mode.getCode);
        EXPECT_EQ(part<QPushButton>("m_pBtnLoginMode")->text(), QString::fromUtf8(mode.switchText));
        QTest::keyClicks(first(), QString::fromUtf8(mode.typed));
        EXPECT_EQ(first()->text(), QString::fromUtf8(mode.kept));
        QTest::keyClicks(second(), QString::fromUtf8(mode.codeTyped));
        EXPECT_EQ(second()->text(), QString::fromUtf8(mode.codeKept));

        // A refusal stays on the line across the switch; both fields empty.
        agree();
        // With the agreement given and the first field empty, Return gives an empty-field refusal.
        // The switch must clear both fields and keep that message.
        first()->clear();
        pressReturn();
        const QString refusal = message();
        ASSERT_FALSE(refusal.isEmpty());
        // Text typed before the switch shows that the switch itself clears the field.
        first()->setText(QStringLiteral("1"));
        switchMode();
        EXPECT_TRUE(first()->text().isEmpty());
        EXPECT_TRUE(second()->text().isEmpty());
        EXPECT_EQ(message(), refusal);
    }
    EXPECT_EQ(config().GetLoginType(), 0) << "switched twice";

    // The password's eye; a short account number is taken as typed.
    switchMode();
    // An account-mode password starts hidden, and each eye click toggles between Password and
    // Normal.
    EXPECT_EQ(second()->echoMode(), QLineEdit::Password);
    QTest::mouseClick(part<QPushButton>("pBtn_PassWord"), Qt::LeftButton);
    EXPECT_EQ(second()->echoMode(), QLineEdit::Normal);
    QTest::mouseClick(part<QPushButton>("pBtn_PassWord"), Qt::LeftButton);
    EXPECT_EQ(second()->echoMode(), QLineEdit::Password);
    // Three digits are accepted in account mode and sent as typed, as viNumber=123 in the request
    // body shows.
    QTest::keyClicks(first(), QStringLiteral("123"));
    QTest::keyClicks(second(), QStringLiteral("secret"));
    pressReturn();
    // If no request went out, the streamed message names the refusal.
    ASSERT_EQ(countRequests(passwordLoginPath()), 1) << message().toStdString();
    EXPECT_TRUE(cloud()
                    .requests(passwordLoginPath())
                    .first()
                    .toObject()
                    .value("body")
                    .toString()
                    .contains(QStringLiteral("viNumber=123")));
}

TEST_F(LoginDialogTest, RefusedBeforeAskingTheCloud)
{
    open();
    // The login button stays disabled until the agreement is given.
    EXPECT_FALSE(part<QPushButton>("m_pBtnLogin")->isEnabled());
    fill(QStringLiteral("13800000000"), QStringLiteral("123456"));
    pressReturn();
    EXPECT_TRUE(message().isEmpty()) << "no agreement: Return does nothing";
    // Escape is sent to the dialog itself, which must stay open.
    QTest::keyClick(login.get(), Qt::Key_Escape);
    EXPECT_TRUE(login->isVisible()) << "Escape never closes the dialog";
    // No recorded service call, such as ending the process, happened.
    EXPECT_TRUE(services->calls.isEmpty());
    agree();
    agree();
    EXPECT_TRUE(part<QRadioButton>("pBtn_Agree")->isChecked()) << "a second click leaves the agreement given";
    EXPECT_TRUE(part<QPushButton>("m_pBtnLogin")->isEnabled());

    // Empty fields are refused first. With both fields filled and online set to false, the network
    // message is shown instead. No case sends a request.
    const struct {
        bool account;
        const char* first;
        const char* second;
        bool online;
        const char* expected;
    } cases[] = {
        { false, "", "123456", true, "请输入手机号" },
        { true, "", "secret", true, "请输入账号" },
        { false, "13800000000", "", true, "请输入验证码" },
        { true, "8600000000000000001", "", true, "请输入密码" },
        { false, "13800000000", "123456", false, "网络连接失败，请检查电脑的网络连接状态" },
        { true, "8600000000000000001", "secret", false, "网络连接失败，请检查电脑的网络连接状态" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // A switch happens only when the stored login type disagrees with the case's mode; type 0
        // is phone mode.
        if (c.account != (config().GetLoginType() != 0))
            switchMode();
        fill(QString::fromUtf8(c.first), QString::fromUtf8(c.second));
        // The recording services' online flag decides the offline cases before any request.
        services->online = c.online;
        QTest::mouseClick(part<QPushButton>("m_pBtnLogin"), Qt::LeftButton);
        EXPECT_EQ(message(), QString::fromUtf8(c.expected));
        EXPECT_TRUE(messageIconShown());
        EXPECT_EQ(Base::CSingleton<ZRHttpData>::Instance().account(), QString::fromUtf8(c.first))
            << "the account text is kept also when the press is refused";
    }
    // Every refusal happened before a request reached the demo cloud.
    EXPECT_EQ(countRequests(smsLoginPath()) + countRequests(passwordLoginPath()), 0);
}

TEST_F(LoginDialogTest, EveryRefusalOfTheCloudHasItsMessageInBothModes)
{
    // A null account message means account mode shows the phone text; only 1017 differs between
    // the modes. Code 4242 has no text of its own and gets the same text as -1 and 500.
    const struct {
        int code;
        const char* phoneMessage;
        const char* accountMessage;
    } cases[] = {
        { -2, "登录失败, 请检查网络是否连接成功!", nullptr },
        { -1, "系统异常", nullptr },
        { 26, "签名错误", nullptr },
        { 500, "系统异常", nullptr },
        { 1001, "账号或验证码错误", nullptr },
        { 1004, "获取验证码太频繁", nullptr },
        { 1006, "账号或验证码错误", nullptr },
        { 1017, "验证码校验失败次数太多，请10分钟后再试", "密码校验失败次数太多，请10分钟后再试" },
        { 1018, "验证码已被使用", nullptr },
        { 1039, "原验证码仍有效", nullptr },
        { 9001, "账号或密码错误", nullptr },
        { 9004, "账号或密码错误", nullptr },
        { 9011, "虚拟号未绑定手机号", nullptr },
        { 34019, "验证码不存在或无效，请重新输入", nullptr },
        { 4242, "系统异常", nullptr },
    };
    open();
    agree();
    for (bool account : { false, true }) {
        if (account)
            switchMode();
        const QString path = account ? passwordLoginPath() : smsLoginPath();
        const QString firstText = account ? demoNumber() : QStringLiteral("13800000000");
        const QString secondText = account ? demoPassword() : QStringLiteral("123456");
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << (account ? "account " : "phone ") << c.code);
            // -2 is no cloud code: it queues an HTML body in place of a JSON reply.
            if (c.code == -2) {
                ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), path },
                    { QStringLiteral("body"), QStringLiteral("<html>busy</html>") } }));
            } else {
                // The reply's msg is never expected on screen; every expected text comes from the
                // table.
                ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), path }, { QStringLiteral("code"), c.code },
                    { QStringLiteral("msg"), QStringLiteral("server words") } }));
            }
            fill(firstText, secondText);
            pressReturn();
            // Account mode takes accountMessage where one is set and falls back to the phone text
            // otherwise.
            const char* expected = account && c.accountMessage ? c.accountMessage : c.phoneMessage;
            EXPECT_EQ(message(), QString::fromUtf8(expected));
            // A refused login leaves both fields as they were typed.
            EXPECT_EQ(first()->text(), firstText);
            EXPECT_EQ(second()->text(), secondText);
            EXPECT_TRUE(login->isVisible());
            EXPECT_TRUE(part<QPushButton>("m_pBtnLogin")->isEnabled()) << "ready for the next try";
        }
    }
    // No refusal created a main window.
    EXPECT_EQ(WgtLogin::mainWindow(), nullptr);
    // One request per case in each mode shows that every queued reply was used by exactly one
    // login.
    EXPECT_EQ(countRequests(smsLoginPath()), int(std::size(cases)));
    EXPECT_EQ(countRequests(passwordLoginPath()), int(std::size(cases)));
}

TEST_F(LoginDialogTest, TheCodeFieldsEchoFollowsTheMode)
{
    open();
    switchMode();
    EXPECT_EQ(second()->echoMode(), QLineEdit::Password);
    QTest::mouseClick(part<QPushButton>("pBtn_PassWord"), Qt::LeftButton);
    EXPECT_EQ(second()->echoMode(), QLineEdit::Normal);
    switchMode();
    EXPECT_EQ(second()->echoMode(), QLineEdit::Normal) << "an SMS code is shown, and no eye could show it";
    EXPECT_TRUE(part<QPushButton>("pBtn_PassWord")->isHidden());
    switchMode();
    EXPECT_EQ(second()->echoMode(), QLineEdit::Password) << "a password starts hidden again";
    EXPECT_FALSE(part<QPushButton>("pBtn_PassWord")->isChecked());
}

TEST_F(LoginDialogTest, WhileTheLoginWaitsTheDialogSaysSoTakesNoInputAndNoLineEndsOnALoneCharacter)
{
    open();
    // An earlier refusal on the line.
    agree();
    // Return with empty phone fields refuses without a request, which leaves a message the waiting
    // text must replace.
    pressReturn();
    ASSERT_FALSE(message().isEmpty());
    // A 600 ms delayed HTML reply keeps the login waiting past the 200 ms sample.
    ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), passwordLoginPath() },
        { QStringLiteral("body"), QStringLiteral("<html>busy</html>") }, { QStringLiteral("delayMs"), 600 } }));
    QString during;
    bool buttonEnabled = true;
    bool fieldEnabled = true;
    // The checks after pressReturn need it to return only after the reply is handled, so this
    // timer fires during the wait and sees the in-flight state.
    QTimer::singleShot(200, [&] {
        during = message();
        buttonEnabled = part<QPushButton>("m_pBtnLogin")->isEnabled();
        fieldEnabled = first()->isEnabled();
    });
    switchMode();
    fill(demoNumber(), demoPassword());
    pressReturn();
    EXPECT_EQ(during, QStringLiteral("正在登录，请稍候...")) << "the old message went";
    EXPECT_FALSE(buttonEnabled);
    EXPECT_FALSE(fieldEnabled);
    // Once the reply is handled, the button is enabled again.
    EXPECT_TRUE(part<QPushButton>("m_pBtnLogin")->isEnabled());
    EXPECT_EQ(countRequests(passwordLoginPath()), 1);

    // The network failure's message is wider than the line: no line holds a lone character.
    const QLabel* line = part<QLabel>("m_ErrorMess");
    EXPECT_EQ(message(), QStringLiteral("登录失败, 请检查网络是否连接成功!"));
    const QStringList lines = line->text().split(QLatin1Char('\n'));
    // Each wrapped line must fit the label's contents width and hold at least three characters.
    for (const QString& shown : lines) {
        EXPECT_LE(line->fontMetrics().horizontalAdvance(shown), line->contentsRect().width()) << shown.toStdString();
        EXPECT_GE(shown.size(), 3) << "a lone character and its mark: " << line->text().toStdString();
    }
}

TEST_F(LoginDialogTest, ALoginWithoutAReplyInTimeIsANetworkFailure)
{
    // The client waits 200 ms while the cloud answers only after 1500 ms, so the timeout decides
    // the outcome and the reply's code 0 is never seen.
    Base::CSingleton<ZRNetManager>::Instance().setReplyWaitMs(200);
    ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), passwordLoginPath() },
        { QStringLiteral("delayMs"), 1500 }, { QStringLiteral("code"), 0 } }));
    open();
    loginWithPassword();
    EXPECT_EQ(message(), QStringLiteral("登录失败, 请检查网络是否连接成功!"));
    EXPECT_EQ(WgtLogin::mainWindow(), nullptr);
    EXPECT_TRUE(login->isVisible());
}

TEST_F(LoginDialogTest, TheLoginReplysTokenReachesNoLogAndNoDebugOutput)
{
    vntest::LogCapture log;
    SetLogLevel(0);
    // A lambda without captures cannot reach locals, so the collected output lives in a
    // function-static string that is cleared on each run.
    static QString debugOutput;
    debugOutput.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { debugOutput += text + QLatin1Char('\n'); });
    open();
    loginWithPassword();
    // The previous handler is put back before any assertion.
    qInstallMessageHandler(previous);

    const QString token = cloud().currentToken(demoPhone());
    ASSERT_EQ(loginData().token(), token) << "logged in";
    // Finding a known log line proves the capture works, which gives the absence checks below
    // their meaning.
    EXPECT_NE(log.text().find("Monitor login check ret = 0"), std::string::npos) << "the log was captured";
    for (const QString& secret : { token, demoPassword() }) {
        EXPECT_EQ(log.text().find(secret.toStdString()), std::string::npos) << secret.toStdString();
        EXPECT_FALSE(debugOutput.contains(secret)) << secret.toStdString();
    }
}

TEST_F(LoginDialogTest, HandOverRunsInOrderAndOneMainWindowServesEveryLogin)
{
    // The token is cleared so the first step can show this login setting it.
    loginData().clear();
    open();
    QStringList steps;
    // This object owns the connections below, which end when it is destroyed at the test's end.
    QObject receiver;
    // The main window exists only from the hand-over on: its login signal is
    // followed from the moment it shows.
    struct ShowSpy : QObject {
        std::function<void(VornVmsClient*)> onShow;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Show)
                if (auto* window = qobject_cast<VornVmsClient*>(watched))
                    onShow(window);
            return false;
        }
    } showSpy;
    showSpy.onShow = [&](VornVmsClient* window) {
        steps << QStringLiteral("window shown, dialog %1, token %2, phone %3")
                     .arg(login->isVisible() ? "visible" : "hidden")
                     .arg(loginData().token().isEmpty() ? "empty" : "set", loginData().phone());
        QObject::connect(window, &VornVmsClient::signalLoginSucc, &receiver, [&](const QString& data) {
            // An empty sdkToken means the data core has not yet finished its part when the window
            // is told.
            steps << QStringLiteral("main window told, data core %1, data has token %2")
                         .arg(loginData().sdkToken().isEmpty() ? "waiting" : "done")
                         .arg(data.contains(loginData().token()) ? "true" : "false");
        });
    };
    qApp->installEventFilter(&showSpy);
    QObject::connect(&dataCore(), &VnDataCore::signalCheckUpdate, &receiver, [&] {
        steps
            << QStringLiteral("update check, data core %1").arg(loginData().sdkToken().isEmpty() ? "waiting" : "done");
    });
    QObject::connect(&dataCore(), &VnDataCore::signalLoginFinish, &receiver, [&] { steps << "login finished"; });

    loginWithPassword();
    // The filter is removed before the log-out part, so a second show adds no steps.
    qApp->removeEventFilter(&showSpy);
    const QString phone = demoPhone();
    // The expected order: the window shows with the dialog hidden and the token set, and it is
    // told before the data core sets sdkToken. The update check follows once that is done, and the
    // login finishes last.
    EXPECT_EQ(steps.join(QLatin1Char('\n')).toStdString(),
        QStringList({ QStringLiteral("window shown, dialog hidden, token set, phone ") + phone,
                        QStringLiteral("main window told, data core waiting, data has token true"),
                        QStringLiteral("update check, data core done"), QStringLiteral("login finished") })
            .join(QLatin1Char('\n'))
            .toStdString());
    EXPECT_EQ(loginData().token(), cloud().currentToken(phone));
    EXPECT_EQ(loginData().account(), demoNumber());
    QWidget* window = WgtLogin::mainWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    EXPECT_TRUE(status().loggedIn) << "the main window finished its part";
    _StruUserInfo user;
    ASSERT_TRUE(Base::CSingleton<VnDataBase>::Instance().QueryUserInfo(user));
    EXPECT_EQ(vn::ReadFixedText(user.userId), phone) << "the data core stored the user row";
    EXPECT_TRUE(QByteArray(user.password, sizeof(user.password)).count('\0') == int(sizeof(user.password)))
        << "no password is ever stored";

    // A log-out shows the dialog again: the number stays, the password and the agreement go.
    window->hide();
    // Moving the dialog to the corner lets the check below prove that the re-show centres it
    // again.
    login->move(0, 0);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowLoginWiget();
    EXPECT_TRUE(login->isVisible());
    EXPECT_EQ(first()->text(), demoNumber());
    EXPECT_TRUE(second()->text().isEmpty());
    EXPECT_FALSE(part<QRadioButton>("pBtn_Agree")->isChecked());
    EXPECT_FALSE(part<QPushButton>("m_pBtnLogin")->isEnabled());
    const QRect desktop = QApplication::desktop()->geometry();
    // The centre uses integer halves of the desktop size minus the dialog size.
    EXPECT_EQ(login->pos(), QPoint((desktop.width() - login->width()) / 2, (desktop.height() - login->height()) / 2));

    int told = 0;
    // This connection is made only now, so told counts the second login's hand-overs alone.
    QObject::connect(qobject_cast<VornVmsClient*>(window), &VornVmsClient::signalLoginSucc, &receiver, [&] { ++told; });
    loginWithPassword();
    EXPECT_EQ(WgtLogin::mainWindow(), window) << "the same window again";
    EXPECT_EQ(mainWindows(), 1);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(told, 1) << "one hand-over per login";
}

TEST_F(LoginDialogTest, EachLoginHasItsOwnLoggedInElsewhereNotice)
{
    open();
    NoticeWatcher notices;
    auto& push = Base::CSingleton<VnGrpc>::Instance();
    loginWithPassword();
    ASSERT_NE(WgtLogin::mainWindow(), nullptr);
    emit push.signal_userDidKicked();
    emit push.signal_userDidKicked();
    EXPECT_EQ(notices.texts, QStringList { QStringLiteral("账号在其他设备登录") }) << "one notice for one kick-out";

    // Re-showing the dialog as a log-out would starts a new session, whose kick-out must be told
    // again.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowLoginWiget();
    loginWithPassword();
    emit push.signal_userDidKicked();
    EXPECT_EQ(notices.texts.size(), 2) << "the next session's kick-out is told too";
}

TEST_F(LoginDialogTest, StoredPhoneIsOfferedOnlyOnItsOwnPlatform)
{
    // Read a missing row as platform 0. When the configured flag and the platform disagree, one
    // deletion is signalled; when they agree, the phone is prefilled only if a row exists. For
    // example, stored with platform 1 and online true prefills, while no row with online true
    // deletes.
    const struct {
        bool stored;
        int rowPlatform;
        bool online;
        bool prefilled;
        bool deleted;
    } cases[] = {
        { true, 1, true, true, false },
        { true, 0, true, false, true },
        { true, 0, false, true, false },
        { true, 1, false, false, true },
        { false, 0, true, false, true },
        { false, 0, false, false, false },
    };
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.stored << c.rowPlatform << c.online);
        database.DeleteUserTable();
        if (c.stored) {
            _StruUserInfo row;
            vn::WriteFixedText(row.userId, demoPhone());
            row.onlinePlatform = c.rowPlatform;
            ASSERT_TRUE(database.InsertUserInfo(row));
        }
        config().SetValue(QStringLiteral("onlinePlatform"), c.online);
        // A new spy in each case counts only this open's deletions.
        QSignalSpy deletions(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDelDbData);
        open();
        EXPECT_EQ(first()->text(), c.prefilled ? demoPhone() : QString());
        EXPECT_EQ(deletions.count(), c.deleted ? 1 : 0);
        // The dialog is destroyed so the next case's open reads the new row and config.
        login.reset();
    }
}

TEST_F(LoginDialogTest, StartDeletesOnlyTheInstallerTheUpdateLeft)
{
    const QDir updates(vn::UpdateDownloadFolder());
    ASSERT_TRUE(updates.mkpath(QStringLiteral(".")));
    // A file with the same name in the parent folder sits outside the update folder and must
    // survive.
    const QString elsewhere = QDir(updates.filePath(QStringLiteral(".."))).filePath(QStringLiteral("RedIzede"));
    for (const QString& path : { updates.filePath(QStringLiteral("RedIzede")),
             updates.filePath(QStringLiteral("RedIzede.part")), elsewhere }) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("installer");
    }
    open();
    // Hidden files are included, so nothing at all may remain in the update folder.
    EXPECT_TRUE(updates.entryList(QDir::Files | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QFile::exists(elsewhere)) << "nothing outside the update's folder";
    QFile::remove(elsewhere);
}

TEST_F(LoginDialogTest, PrivacyLinkOpensThePageOfTheWebHostOnly)
{
    // The catcher, set up for the https and http schemes, records the opened URLs in place of a
    // browser.
    UrlCatcher browser({ QStringLiteral("https"), QStringLiteral("http") });
    open();
    QTest::mouseClick(part<QPushButton>("pBtn_Policy"), Qt::LeftButton);
    ASSERT_EQ(browser.opened.size(), 1);
    EXPECT_EQ(browser.opened.first(), QUrl(cloud().root() + QStringLiteral("h5/rumo/privacy.html")));
    const auto page = cloud().send("GET", QStringLiteral("h5/rumo/privacy.html"));
    EXPECT_EQ(page.httpStatus, 200);
    EXPECT_TRUE(QString::fromUtf8(page.body).contains(QStringLiteral("隐私政策"))) << "the demo cloud serves it";

    const QJsonValue hosts = config().GetValue(QStringLiteral("hostUrls"), QJsonValue());
    QJsonObject plain = hosts.toObject();
    // One host entry is replaced with a plain-http address, and the next click must then open
    // nothing.
    plain.insert(QStringLiteral("12"), QStringLiteral("http://127.0.0.1:9/h5/"));
    config().SetValue(QStringLiteral("hostUrls"), plain);
    QTest::mouseClick(part<QPushButton>("pBtn_Policy"), Qt::LeftButton);
    // The original hosts are restored before the assertion, so a failure leaves the config as it
    // was.
    config().SetValue(QStringLiteral("hostUrls"), hosts);
    EXPECT_EQ(browser.opened.size(), 1) << "no page off an https host";
}

// A machine without a browser: the user is told, with the address to copy, and the log says so.
TEST_F(LoginDialogTest, APrivacyLinkTheSystemCannotOpenIsToldWithItsAddress)
{
    QList<QUrl> asked;
    // The system opener is replaced with one that records the URL and reports failure.
    LinkOpener::setSystemOpen([&](const QUrl& url) {
        asked << url;
        return false;
    });
    vntest::LogCapture log;
    open();
    QTest::mouseClick(part<QPushButton>("pBtn_Policy"), Qt::LeftButton);
    // The default opener is restored at once for the tests that follow.
    LinkOpener::setSystemOpen({});
    const QUrl page(cloud().root() + QStringLiteral("h5/rumo/privacy.html"));
    ASSERT_EQ(asked, QList<QUrl> { page });
    QWidget* notice = nullptr;
    // The notice is found by object name among the visible top-level widgets; the last match wins.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->objectName() == QLatin1String("VnMessageBoxDialog"))
            notice = window;
    }
    ASSERT_TRUE(notice);
    auto* text = notice->findChild<QLabel*>(QStringLiteral("lab_Desc"));
    EXPECT_EQ(text->text(),
        QStringLiteral("无法打开链接，请复制下面的地址在浏览器中打开：\n") + page.toString());
    EXPECT_TRUE(text->textInteractionFlags() & Qt::TextSelectableByMouse) << "the address can be copied";
    EXPECT_NE(log.text().find("the system could not open"), std::string::npos);
    // The notice is closed so that it does not outlive the test.
    notice->findChild<QPushButton*>(QStringLiteral("pBtn_Confirm"))->click();
}

TEST_F(LoginDialogTest, NetworkTipShowsOnceOverTheDialog)
{
    open();
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowNetworkNotConnect();
    // The second emit must reuse the tip already shown instead of adding a second child.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowNetworkNotConnect();
    const QList<VnTip*> tips = login->findChildren<VnTip*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips.first()->isVisible());
    EXPECT_EQ(tips.first()->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text(),
        QStringLiteral("系统错误，请检查电脑的联网状态"));
}

TEST_F(LoginDialogTest, CloseEndsTheProcessAndALeftDragMovesTheDialog)
{
    open();
    login->move(100, 100);
    // The grip is a point 5,5 inside the title label, mapped into dialog coordinates.
    const QPoint grip = part<QLabel>("m_Title")->mapTo(login.get(), QPoint(5, 5));
    QTest::mousePress(login.get(), Qt::RightButton, Qt::NoModifier, grip);
    QTest::mouseMove(login.get(), grip + QPoint(40, 30));
    QTest::mouseRelease(login.get(), Qt::RightButton, Qt::NoModifier, grip + QPoint(40, 30));
    EXPECT_EQ(login->pos(), QPoint(100, 100)) << "only the left button drags";
    QTest::mousePress(login.get(), Qt::LeftButton, Qt::NoModifier, grip);
    // The move is built by hand so that it carries LeftButton in its buttons state. A drag of
    // 40,30 takes the dialog from 100,100 to 140,130.
    QMouseEvent move(QEvent::MouseMove, grip + QPoint(40, 30), login->mapToGlobal(grip + QPoint(40, 30)), Qt::NoButton,
        Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(login.get(), &move);
    QTest::mouseRelease(login.get(), Qt::LeftButton, Qt::NoModifier, grip + QPoint(40, 30));
    EXPECT_EQ(login->pos(), QPoint(140, 130));

    QTest::mouseClick(part<QPushButton>("pBtnClose"), Qt::LeftButton);
    // The close button asks the recording services to end the process with code 0 and hides the
    // dialog.
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("endProcess(0)") });
    EXPECT_FALSE(login->isVisible());
    login->show();
    // close() goes through the close event, which must end the process the same way.
    login->close();
    EXPECT_EQ(services->calls, QStringList({ QStringLiteral("endProcess(0)"), QStringLiteral("endProcess(0)") }))
        << "a close from the window system ends it the same way";
}
