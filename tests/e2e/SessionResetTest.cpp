// A new login starts clean whatever ended the last one, and one click is one
// request: a log-out from the customer-analysis page, a re-login notice while
// the inspection page opens, and a double click on the login button that
// waits for a slow refusal.
#include "ClientSession.h"
#include "SignIn.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Object name of the message box; the tests reach its label and buttons as children under this
// prefix.
const QString kBox = QStringLiteral("VnMessageBoxDialog");
// Wait for the store tree to match the first login's tree again after re-login.
constexpr int kLoginWaitMs = 20000;

// The box appears some time after the click that raises it, so the helper waits for its confirm
// button to be visible before clicking; clicking too early would fail.
bool confirmBox(vntest::ClientSession& session)
{
    return session.waitFor([&] { return session.visible(kBox + QStringLiteral("/pBtn_Confirm")); })
        && session.click(kBox + QStringLiteral("/pBtn_Confirm"));
}

// Raises what a click on a placeholder's entry raises (its own list is still to come).
bool invoke(vntest::ClientSession& session, const QString& path, const QString& method)
{
    // Sends an "invoke" request naming a widget path and a method, and returns the reply's "ok"
    // flag, which is false when the reply has none.
    return session
        .request(QStringLiteral("invoke"), { { QStringLiteral("path"), path }, { QStringLiteral("method"), method } })
        .value(QStringLiteral("ok"))
        .toBool();
}

// The recorded path of the demo cloud that ends so, or empty.
QString recordedPath(vntest::ClientSession& session, const QString& tail)
{
    // Walks every request the demo cloud recorded, in order, and returns the first path with the
    // given ending.
    for (const QJsonValue& request : session.cloud().requests()) {
        const QString path = request.toObject().value(QStringLiteral("path")).toString();
        if (path.endsWith(tail))
            return path;
    }
    // The caller asserts this is not empty before building paths from it.
    return QString();
}

} // namespace

TEST(EndToEnd, ALogOutFromTheAnalysisPageLeavesTheNextLoginWithEveryCamera)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    // The rows of a clean login, order included, since QStringList equality compares position by
    // position; the second login must give exactly these rows.
    const QStringList fresh = vntest::storeTree(session);

    ASSERT_TRUE(invoke(session, QStringLiteral("OravinClass/m_pListWidget"), QStringLiteral("signalAnalysis")));
    ASSERT_TRUE(session.waitFor([&] {
        // value(0) gives an empty string on an empty tree, so the check stays false instead of
        // indexing past the end.
        return vntest::storeTree(session).value(0).startsWith(QStringLiteral("人脸客流设备"));
    })) << vntest::storeTree(session).join(", ").toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_LogOut")));
    ASSERT_TRUE(confirmBox(session));
    ASSERT_TRUE(vntest::backAtTheLoginDialog(session));
    // Read straight after the login dialog returns, so the old rows must already be gone when the
    // window changes.
    EXPECT_TRUE(vntest::storeTree(session).isEmpty()) << "the ended session's cameras are gone";

    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    // signIn waits only for one device per platform, so the full tree needs its own wait before it
    // can equal the first login's rows.
    EXPECT_TRUE(session.waitFor([&] { return vntest::storeTree(session) == fresh; }, kLoginWaitMs))
        << vntest::storeTree(session).join(", ").toStdString() << "\ninstead of\n"
        << fresh.join(", ").toStdString();
    // The home menu shows and the analysis page's side list stays hidden: the ended page does not
    // carry into the new session.
    EXPECT_TRUE(session.visible(QStringLiteral("OravinClass/m_pHomeMenuWidget")));
    EXPECT_FALSE(session.visible(QStringLiteral("OravinClass/m_pListWidget")));
}

TEST(EndToEnd, AReloginNoticeWhileTheInspectionPageOpensLeavesNoSideListAfterTheNextLogin)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    // The camera list request made during sign-in; its path serves as a template for the orders
    // path, which shares its prefix.
    const QString cameraList = recordedPath(session, QStringLiteral("cam/list_new"));
    ASSERT_FALSE(cameraList.isEmpty());

    // The opener refreshes the device lists, then asks for the cameras' inspection
    // orders, which nothing else asks for here: a background list refresh cannot
    // take the reply that says the login is lost.
    const QString orders = QString(cameraList).replace(
        QStringLiteral("camera/tessaline/v3/cam/list_new"), QStringLiteral("ai/package/order/deviceList"));
    // The orders path must not have been asked for yet, so that the opener's request is the one
    // that takes the queued reply.
    ASSERT_TRUE(session.cloud().requests(orders).isEmpty());
    // Queues a reply with code 1011 for the orders path; the next request on that path gets it.
    ASSERT_TRUE(session.cloud().queueCode(orders, 1011));
    ASSERT_TRUE(
        invoke(session, QStringLiteral("OravinClass/m_pSettingWidget"), QStringLiteral("signalVideoInspection")));
    // The re-login notice must appear after the opener's orders request gets the queued reply.
    EXPECT_TRUE(session.waitFor([&] {
        return session.text(kBox + QStringLiteral("/lab_Desc"))
            == QStringLiteral("网络异常或账号登录异常，请重新登录。");
    })) << session.output().toStdString();
    ASSERT_TRUE(confirmBox(session));
    ASSERT_TRUE(vntest::backAtTheLoginDialog(session)) << session.output().toStdString();

    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    EXPECT_FALSE(session.visible(QStringLiteral("OravinClass/m_pInspectionWidget")))
        << "the interrupted opener did not finish after the log-out";
    // Exactly one: the request that got the queued reply. A second one would come from the
    // interrupted opener going on after the log-out.
    EXPECT_EQ(session.cloud().requests(orders).size(), 1) << "nothing more asked for the ended session";
    EXPECT_FALSE(session.visible(QStringLiteral("OravinClass/m_pListWidget")));
    EXPECT_TRUE(session.visible(QStringLiteral("OravinClass/m_pHomeMenuWidget")));
    // After re-login the client lands on the live page.
    EXPECT_TRUE(session.visible(QStringLiteral("OravinClass/m_pVideoMainWidget"))) << "the live page";
}

TEST(EndToEnd, ADoubleClickOnLoginWhileTheRefusalIsSlowSendsOneRequest)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    // Waits for the login window before reading or switching its mode.
    ASSERT_TRUE(session.waitFor([&] { return !session.window(QStringLiteral("WgtLogin")).isEmpty(); }));
    // A visible code button means phone mode; one switch moves to password mode, where the account
    // field takes the account number.
    if (session.visible(QStringLiteral("WgtLogin/pBtn_VerCode"))) {
        ASSERT_TRUE(session.click(QStringLiteral("WgtLogin/m_pBtnLoginMode")));
    }
    ASSERT_TRUE(session.waitFor([&] { return !session.visible(QStringLiteral("WgtLogin/pBtn_VerCode")); }));
    // The first fixture account's account number, which the field must still hold after the
    // refusal.
    const QString account = session.cloud()
                                .fixtureData()
                                .value(QStringLiteral("accounts"))
                                .toArray()
                                .first()
                                .toObject()
                                .value(QStringLiteral("viNumber"))
                                .toString();
    ASSERT_TRUE(session.type(QStringLiteral("WgtLogin/lineEdit_Tel"), account));
    ASSERT_TRUE(session.type(QStringLiteral("WgtLogin/lineEdit_VerCode"), QStringLiteral("wrong")));
    // The dialog is fresh, so one click ticks the agreement; the wait below confirms that the
    // login button became enabled.
    ASSERT_TRUE(session.click(QStringLiteral("WgtLogin/pBtn_Agree")));
    ASSERT_TRUE(session.waitFor([&] {
        return session.widget(QStringLiteral("WgtLogin/m_pBtnLogin")).value(QStringLiteral("enabled")).toBool();
    }));
    // A refusal that takes its time; an earlier message stands on the line.
    const QString loginPath = QStringLiteral("/api/user/login/viLoginByPwdV2");
    // The queued refusal waits 1500 ms before answering, so the second click, 0.3 s after the
    // first, falls while the first request is still out.
    ASSERT_TRUE(session.cloud().queueReply({ { QStringLiteral("path"), loginPath }, { QStringLiteral("code"), 9001 },
        { QStringLiteral("delayMs"), 1500 } }));

    // Two clicks through the window system, as a user's hand gives them.
    const QJsonArray box
        = session.widget(QStringLiteral("WgtLogin/m_pBtnLogin")).value(QStringLiteral("geometry")).toArray();
    // Geometry is x, y, width, height; the click goes to the centre, e.g. [100, 200, 80, 30] gives
    // 140, 215.
    ASSERT_EQ(box.size(), 4);
    QProcess xdotool;
    // Uses the session's display environment, so the clicks reach the client's display and not the
    // one the test runs on.
    xdotool.setProcessEnvironment(session.display().environment());
    xdotool.start(QStringLiteral("xdotool"),
        { QStringLiteral("mousemove"), QString::number(box[0].toInt() + box[2].toInt() / 2),
            QString::number(box[1].toInt() + box[3].toInt() / 2), QStringLiteral("click"), QStringLiteral("1"),
            QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("click"), QStringLiteral("1") });
    // Both clicks and the sleep fit well inside ten seconds; a timeout means xdotool hung.
    ASSERT_TRUE(xdotool.waitForFinished(10000));
    ASSERT_EQ(xdotool.exitCode(), 0) << xdotool.readAllStandardError().toStdString();

    EXPECT_TRUE(session.waitFor([&] {
        return session.text(QStringLiteral("WgtLogin/m_ErrorMess")) == QStringLiteral("正在登录，请稍候...");
    })) << "the dialog shows it waits";
    // A disabled button while the request is out is why the second click must send nothing.
    EXPECT_FALSE(session.widget(QStringLiteral("WgtLogin/m_pBtnLogin")).value(QStringLiteral("enabled")).toBool());
    ASSERT_TRUE(session.waitFor(
        [&] {
            // startsWith, because the refusal text may carry more after this phrase.
            return session.text(QStringLiteral("WgtLogin/m_ErrorMess")).startsWith(QStringLiteral("账号或密码错误"));
        },
        kLoginWaitMs))
        << session.text(QStringLiteral("WgtLogin/m_ErrorMess")).toStdString();
    // Anything the second click could have sent has arrived by now.
    ASSERT_TRUE(session.waitFor([&] {
        // The button is enabled again only once the refusal has been handled.
        return session.widget(QStringLiteral("WgtLogin/m_pBtnLogin")).value(QStringLiteral("enabled")).toBool();
    }));
    // A condition that never holds turns waitFor into a one-second pause; its result is ignored on
    // purpose.
    session.waitFor([] { return false; }, 1000);
    // The demo cloud recorded the login path exactly once across both clicks.
    EXPECT_EQ(session.cloud().requests(loginPath).size(), 1) << "one click, one request";
    // A refusal keeps the account field, so the user need not type it again.
    EXPECT_EQ(session.text(QStringLiteral("WgtLogin/lineEdit_Tel")), account);
}
