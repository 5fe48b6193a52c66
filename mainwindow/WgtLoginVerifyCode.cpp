// The login dialog's SMS code: the request, the 60-second countdown of its
// button and the toast that confirms the sending.
#include "WgtLogin.h"

#include "ui_WgtLogin.h"

#include "cloud/CloudResultCodes.h"
#include "cloud/ZRNetManager.h"
#include "uikit/BlockingCallGuard.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPropertyAnimation>
#include <QTimer>

namespace {

// Only the length is checked here, so any 11 characters pass this test.
constexpr int kPhoneDigits = 11;
// The countdown starts from this value and is decremented before it is shown, so the first tick
// shows 59 and the 60th tick reaches 0 and resets the button.
constexpr int kCountdownSeconds = 60;
constexpr int kToastFadeMs = 1000;
// The toast's close timer starts when it is shown, so the 1-second fade leaves about 2 seconds
// fully visible.
constexpr int kToastShowMs = 3000;

// The message line's text for a refused code request; other codes show the
// server's own message (none for a request that was never sent).
QString verifyCodeMessage(int code, const QString& serverMessage)
{
    // The listed codes get a local translated text; ZRNetManager::kRequestFailed covers a request
    // that never reached the server, for which msg is empty.
    switch (code) {
    case ZRNetManager::kRequestFailed:
        return WgtLogin::tr("获取验证码失败,请检查网络是否连接成功!");
    case cloudcode::kCodeTooFrequent:
        return WgtLogin::tr("Get verification code too frequently");
    case cloudcode::kSmsCodeStillValid:
        return WgtLogin::tr("The original verification code is still valid");
    case cloudcode::kBadPhone:
        return WgtLogin::tr("Please input the correct mobile phone number");
    case cloudcode::kCodeNotYetExpired:
        return WgtLogin::tr("The verification code is still valid, please do not get it again");
    case cloudcode::kUseTestCode:
        return WgtLogin::tr("Please use test verification code");
    case cloudcode::kCodeErrorsOverLimit:
        return WgtLogin::tr("verifyCode error over limit");
    case cloudcode::kNoSuchUser:
        return WgtLogin::tr("user not exist");
    default:
        return serverMessage;
    }
}

} // namespace

// Checks the phone and the connection, asks the cloud while the input is held, and only on success
// disables the button, starts the countdown timer and shows the toast.
void WgtLogin::on_pBtn_VerCode_clicked()
{
    // Disabled while a request is under way and while the countdown runs.
    if (!ui->pBtn_VerCode->isEnabled())
        return;
    // The empty check comes first so that an empty field gets its own message rather than the
    // wrong-length one.
    const QString phone = ui->lineEdit_Tel->text();
    if (phone.isEmpty()) {
        showTip(tr("Please enter your cell phone number"));
        return;
    }
    if (phone.size() != kPhoneDigits) {
        showTip(tr("Please input the correct mobile phone number"));
        return;
    }
    // checkOnline writes its own message line when it fails.
    if (!checkOnline())
        return;

    QString msg;
    int code = cloudcode::kOk;
    {
        // The guard lives only in this block, so it is released before the result is handled, and
        // the setEnabled(false) below comes after that release.
        const BlockingCallGuard guard = guardInput(ui->pBtn_VerCode);
        showWaitingTip(tr("Requesting the verification code, please wait..."));
        code = Base::CSingleton<ZRNetManager>::Instance().getVerifyCode(phone, &msg);
    }
    if (code != cloudcode::kOk) {
        // Unknown codes show msg as the server filled it in.
        showTip(verifyCodeMessage(code, msg));
        return;
    }
    // An empty tip replaces the waiting text once the code is sent.
    showTip(QString());
    ui->pBtn_VerCode->setEnabled(false);
    m_pTimerCode->start();
    showCodeSentToast();
}

void WgtLogin::onCountdownTick()
{
    --m_nCountDown;
    ui->pBtn_VerCode->setText(
        QStringLiteral("%1%2%3").arg(m_nCountDown).arg(tr("How many seconds after"), tr("To obtain")));
    // At 0, resetCountdown puts back 60 and the button's own text, replacing the "0" just written.
    if (m_nCountDown <= 0)
        resetCountdown();
}

// Stops the timer, restores the 60-second start and re-enables the button; stopping a timer that
// is not running does nothing.
void WgtLogin::resetCountdown()
{
    m_pTimerCode->stop();
    m_nCountDown = kCountdownSeconds;
    ui->pBtn_VerCode->setEnabled(true);
    ui->pBtn_VerCode->setText(tr("Get the verification code"));
}

void WgtLogin::showCodeSentToast()
{
    // The toast is a child of the dialog and is deleted when it closes, together with its
    // animation and timer.
    auto* toast = new QDialog(this, Qt::Dialog | Qt::FramelessWindowHint);
    toast->setObjectName(QStringLiteral("dlg_CodeSent"));
    // Released when it closes, with its timer.
    toast->setAttribute(Qt::WA_DeleteOnClose);
    toast->setStyleSheet(QStringLiteral("background-color:#f0f9eb;"));
    toast->setFixedSize(320, 40);
    auto* layout = new QHBoxLayout(toast);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(toast);
    label->setObjectName(QStringLiteral("lab_CodeSent"));
    label->setText(QStringLiteral("%1%2%3%4")
                       .arg(QStringLiteral("<img src=':/Oravin/Assets/Image/checked.png'>"), QStringLiteral("  "),
                           tr("The verification code was sent successfully"), QStringLiteral("!")));
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(QStringLiteral("border:0px;font-size:16px;color:#91d271;"));
    layout->addWidget(label);

    auto* fadeIn = new QPropertyAnimation(toast, "windowOpacity", toast);
    fadeIn->setDuration(kToastFadeMs);
    fadeIn->setStartValue(0.0);
    fadeIn->setEndValue(1.0);
    // DeleteWhenStopped frees the animation once the fade ends.
    fadeIn->start(QAbstractAnimation::DeleteWhenStopped);

    toast->show();
    // The toast is centred horizontally over the dialog, 20 px below its top edge. For example,
    // with the dialog at x=100 and 400 px wide, the toast goes to 100+200-160 = 140.
    toast->move(x() + width() / 2 - toast->width() / 2, y() + 20);
    // The timer is a child of the toast, so it goes with it when close deletes the toast.
    auto* closing = new QTimer(toast);
    closing->setSingleShot(true);
    connect(closing, &QTimer::timeout, toast, &QDialog::close);
    closing->start(kToastShowMs);
}
