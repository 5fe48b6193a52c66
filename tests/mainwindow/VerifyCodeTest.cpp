// The SMS code of the login dialog against the demo cloud: what is refused
// before asking, the message of every refusal, the countdown of the button,
// the toast, and a login with the code the cloud sent.
#include "LoginFixture.h"

#include "foundation/CSignalCtrlMsg.h"

#include <QPointer>
#include <QPropertyAnimation>

namespace {

// The helpers look the dialog's parts up by object name at each call, so they always reach the
// widgets of the login dialog that is open now.
class VerifyCodeTest : public LoginFixture {
protected:
    QPushButton* codeButton() { return part<QPushButton>("pBtn_VerCode"); }
    QTimer* countdown() { return login->findChild<QTimer*>(QStringLiteral("m_pTimerCode")); }
    QList<QDialog*> toasts() { return login->findChildren<QDialog*>(QStringLiteral("dlg_CodeSent")); }
    // requestCode types the number into first() and clicks the code button; the tests read the
    // message, the button and the timer right after the click, with no wait in between.
    void requestCode(const QString& phone)
    {
        first()->setText(phone);
        QTest::mouseClick(codeButton(), Qt::LeftButton);
    }
};

} // namespace

TEST_F(VerifyCodeTest, RefusedBeforeAskingTheCloud)
{
    open();
    // Three refusals the dialog makes on its own: an empty number, a ten-digit number, and a valid
    // eleven-digit number while the services report no network.
    const struct {
        const char* phone;
        bool online;
        const char* expected;
    } cases[] = {
        { "", true, "请输入手机号" },
        { "1380000000", true, "请输入正确的手机号码" },
        { "13800000000", false, "网络连接失败，请检查电脑的网络连接状态" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        // The online flag is set for each case, so only the third case sees the offline state.
        services->online = c.online;
        requestCode(QString::fromUtf8(c.phone));
        EXPECT_EQ(message(), QString::fromUtf8(c.expected));
        // A refusal keeps the typed number in the field and leaves the button usable.
        EXPECT_EQ(first()->text(), QString::fromUtf8(c.phone));
        EXPECT_TRUE(codeButton()->isEnabled());
    }
    // None of the three cases reached the cloud, and no countdown started.
    EXPECT_EQ(countRequests(codePath()), 0);
    EXPECT_FALSE(countdown()->isActive());
}

TEST_F(VerifyCodeTest, EveryRefusalOfTheCloudHasItsMessage)
{
    // Each reply the cloud may give, with the message the dialog must show. Code 4242 is not one
    // the dialog knows, so the cloud's own msg is shown as it came; -1 with an empty msg shows
    // nothing.
    const struct {
        int code;
        const char* msg;
        const char* expected;
    } cases[] = {
        { -2, nullptr, "获取验证码失败,请检查网络是否连接成功!" },
        { 1004, "x", "获取验证码太频繁" },
        { 1039, "x", "原验证码仍有效" },
        { 34001, "x", "请输入正确的手机号码" },
        { 34018, "x", "The verification code is still valid, please do not get it again" },
        { 34022, "x", "请使用测试验证码" },
        { 34030, "x", "verifyCode error over limit" },
        { 34111, "x", "用户不存在" },
        { 4242, "<b>服务繁忙</b>", "<b>服务繁忙</b>" },
        { -1, "", "" },
    };
    open();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        // The -2 case is queued as an HTTP 502 with a plain-text body, instead of a JSON reply
        // that carries a code.
        if (c.code == -2) {
            ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), codePath() },
                { QStringLiteral("httpStatus"), 502 }, { QStringLiteral("body"), QStringLiteral("bad gateway") } }));
        } else {
            ASSERT_TRUE(cloud().queueReply({ { QStringLiteral("path"), codePath() }, { QStringLiteral("code"), c.code },
                { QStringLiteral("msg"), QString::fromUtf8(c.msg) } }));
        }
        requestCode(demoPhone());
        EXPECT_EQ(message(), QString::fromUtf8(c.expected));
        // The icon beside the message shows exactly when the expected message is not empty, so the
        // -1 case checks that an empty msg hides it.
        EXPECT_EQ(messageIconShown(), *c.expected != '\0');
        EXPECT_TRUE(codeButton()->isEnabled());
        EXPECT_FALSE(countdown()->isActive());
        EXPECT_TRUE(toasts().isEmpty());
    }
    // With plain text format, the tags of the 4242 case appear as literal characters.
    EXPECT_EQ(part<QLabel>("m_ErrorMess")->textFormat(), Qt::PlainText) << "a server's words are never markup";
    // One request per case: no refusal is retried.
    EXPECT_EQ(countRequests(codePath()), int(std::size(cases)));
}

TEST_F(VerifyCodeTest, SentCodeCountsDownToastsAndLogsIn)
{
    open();
    // Pressing Return after agreeing, with no code entered, puts a message on the line, so the
    // check after requestCode can show that a sent code clears it.
    QTest::mouseClick(part<QPushButton>("m_pBtnLogin"), Qt::LeftButton);
    agree();
    pressReturn();
    ASSERT_FALSE(message().isEmpty());
    // The fixed position gives the toast's expected place: x = 120 + width/2 - 160 centres the
    // 320-wide toast on the dialog, and y = 80 + 20 = 100.
    login->move(120, 80);

    requestCode(demoPhone());
    EXPECT_TRUE(message().isEmpty()) << "a sent code clears the message line";
    EXPECT_FALSE(codeButton()->isEnabled());
    EXPECT_TRUE(countdown()->isActive());
    EXPECT_EQ(countdown()->interval(), 1000);
    // The button keeps its first label until the timer's first tick changes it.
    EXPECT_EQ(codeButton()->text(), QStringLiteral("发送验证码")) << "until the first tick";

    // The toast: over the dialog's upper edge, fading in, closed and released after 3 s.
    ASSERT_EQ(toasts().size(), 1);
    QPointer<QDialog> toast = toasts().first();
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->size(), QSize(320, 40));
    EXPECT_EQ(toast->pos(), QPoint(120 + login->width() / 2 - 160, 100));
    EXPECT_TRUE(
        toast->findChild<QLabel*>(QStringLiteral("lab_CodeSent"))->text().contains(QStringLiteral("验证码发送成功!")));
    auto* fadeIn = toast->findChild<QPropertyAnimation*>();
    ASSERT_NE(fadeIn, nullptr);
    EXPECT_EQ(fadeIn->propertyName(), QByteArray("windowOpacity"));
    EXPECT_EQ(fadeIn->duration(), 1000);
    EXPECT_EQ(fadeIn->endValue().toDouble(), 1.0);
    auto* closing = toast->findChild<QTimer*>();
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(closing->isActive());
    EXPECT_TRUE(closing->isSingleShot());
    EXPECT_EQ(closing->interval(), 3000);
    toast->close();
    // Delivering the posted deferred deletes deletes the closed toast now, so the guarded pointer
    // is null at the next check instead of after a later turn of the event loop.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(toast.isNull()) << "a closed toast is released with its timer";

    // The countdown, second by second; a switch to the account mode does not stop it.
    switchMode();
    login->onCountdownTick();
    switchMode();
    EXPECT_EQ(codeButton()->text(), QStringLiteral("59秒后重新获取"));
    EXPECT_FALSE(codeButton()->isEnabled());
    // Ticks two to fifty-nine step the label from 58 down to 1; the sixtieth tick, just below,
    // ends the count.
    for (int left = 58; left >= 1; --left) {
        login->onCountdownTick();
        ASSERT_EQ(codeButton()->text(), QStringLiteral("%1秒后重新获取").arg(left));
        ASSERT_FALSE(codeButton()->isEnabled());
    }
    login->onCountdownTick();
    EXPECT_EQ(codeButton()->text(), QStringLiteral("获取验证码"));
    EXPECT_TRUE(codeButton()->isEnabled());
    EXPECT_FALSE(countdown()->isActive());
    // With the countdown over, the button sends again; here the demo cloud answers with its
    // refusal that the first code is still valid, code 1039 in the table above.
    requestCode(demoPhone());
    EXPECT_EQ(message(), QStringLiteral("原验证码仍有效")) << "the button works again";

    // A log-out while counting resets the button at once.
    ASSERT_TRUE(cloud().queueCode(codePath(), 0));
    requestCode(demoPhone());
    ASSERT_TRUE(countdown()->isActive());
    // The singleton's show-login signal stops the timer and restores the button at once, without
    // waiting for a tick.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalShowLoginWiget();
    EXPECT_FALSE(countdown()->isActive());
    EXPECT_TRUE(codeButton()->isEnabled());
    EXPECT_EQ(codeButton()->text(), QStringLiteral("获取验证码"));
    // A tick after the reset shows 59 again: the reset restored the full count, not just the
    // label.
    login->onCountdownTick();
    EXPECT_EQ(codeButton()->text(), QStringLiteral("59秒后重新获取"));

    // The code the cloud sent logs the user in.
    fill(demoPhone(), cloud().smsCode(demoPhone()));
    agree();
    pressReturn();
    EXPECT_TRUE(message().isEmpty()) << message().toStdString();
    // A successful login hides the dialog and shows the main window.
    EXPECT_FALSE(login->isVisible());
    ASSERT_NE(WgtLogin::mainWindow(), nullptr);
    EXPECT_TRUE(WgtLogin::mainWindow()->isVisible());
}
