/*
 * Runs the login dialog, in either phone-and-SMS-code mode or account-and-password mode. The mode
 * is kept in the local config: construction resets it to phone, slotLoginModeChange toggles it,
 * and applyLoginType relabels the fields and swaps the validators to match. The login button
 * checks the input and the network, then sends the pair to ZRNetManager with the inputs guarded.
 * On success handOver stores the token and phone, shows the main window that getMainWindow makes
 * once, lets it paint and emits the login signals; on failure the code becomes a message. The
 * dialog also shows a kicked-out notice once per session and can be dragged.
 */
#include "WgtLogin.h"

#include "ClientServices.h"
#include "NetworkTip.h"
#include "PlatformUrl.h"
#include "VornVmsClient.h"
#include "ui_WgtLogin.h"

#include "cloud/CloudResultCodes.h"
#include "cloud/LogMask.h"
#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/UpdateFolder.h"
#include "foundation/VnDeleteLog.h"
#include "foundation/ZRTools.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/logbase/LogBase.h"
#include "provider/push/VnGrpc.h"
#include "provider/sharedata/HostUrl.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "uikit/BlockingCallGuard.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/LinkOpener.h"
#include "uikit/OpaqueFrame.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopWidget>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QRegExpValidator>
#include <QTimer>
#include <QUrl>
#include <QWindow>

#include <algorithm>

namespace {

constexpr char kTag[] = "Dud";
// The value of m_nLoginType for account login; 0 stands for phone login.
constexpr int kAccountMode = 1;

VnLocalConfig& config()
{
    return Base::CSingleton<VnLocalConfig>::Instance();
}

// The message line's text for a refused login.
QString loginMessage(int code, bool accountMode)
{
    // Any code not listed falls to the last message. Too many failures is worded by mode: password
    // in account mode, code in phone mode.
    switch (code) {
    case ZRNetManager::kRequestFailed:
        return WgtLogin::tr("登录失败, 请检查网络是否连接成功!");
    case ZRNetManager::kNotSent:
    case cloudcode::kServerError:
        return WgtLogin::tr("系统异常");
    case cloudcode::kSignError:
        return WgtLogin::tr("签名错误");
    case cloudcode::kWrongAccountOrCode:
    case cloudcode::kWrongCode:
        return WgtLogin::tr("账号或验证码错误");
    case cloudcode::kCodeTooFrequent:
        return WgtLogin::tr("获取验证码太频繁");
    case cloudcode::kTooManyFailures:
        return accountMode ? WgtLogin::tr("密码校验失败次数太多，请10分钟后再试")
                           : WgtLogin::tr("验证码校验失败次数太多，请10分钟后再试");
    case cloudcode::kSmsCodeUsed:
        return WgtLogin::tr("验证码已被使用");
    case cloudcode::kSmsCodeStillValid:
        return WgtLogin::tr("原验证码仍有效");
    case cloudcode::kWrongPassword:
    case cloudcode::kWrongPasswordToo:
        return WgtLogin::tr("账号或密码错误");
    case cloudcode::kNoBoundPhone:
        return WgtLogin::tr("虚拟号未绑定手机号");
    case cloudcode::kSmsCodeInvalid:
        return WgtLogin::tr("verifyCode check error");
    default:
        return WgtLogin::tr("System abnormality");
    }
}

// The text broken into lines of the width, the last never a lone character left
// over (a line of Chinese wraps after any character).
QString wrapWithoutLoneCharacter(const QString& text, const QFontMetrics& metrics, int width)
{
    // Text that already fits, or a width of zero or less, comes back as it is, with no line
    // breaks.
    if (width <= 0 || metrics.horizontalAdvance(text) <= width)
        return text;
    QStringList lines { QString() };
    // Lines fill greedily: a character starts a new line only when adding it would pass the width.
    // An empty line always takes at least one character, even one wider than the width.
    for (const QChar ch : text) {
        if (!lines.last().isEmpty() && metrics.horizontalAdvance(lines.last() + ch) > width)
            lines << QString();
        lines.last() += ch;
    }
    const auto letters = [](const QString& line) {
        return std::count_if(line.begin(), line.end(), [](QChar ch) { return !ch.isPunct() && !ch.isSpace(); });
    };
    // Punctuation stays with the character before it, so "功!" alone is still one character.
    while (lines.size() > 1 && letters(lines.last()) < 2 && lines[lines.size() - 2].size() > 2) {
        QString& before = lines[lines.size() - 2];
        lines.last().prepend(before.back());
        before.chop(1);
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace

// Static: one main window, shared by every dialog and deleted by the dialog's destructor.
VornVmsClient* WgtLogin::s_pMainWnd = nullptr;

WgtLogin::WgtLogin(QWidget* parent)
    : QDialog(parent)
    , ui(std::make_unique<Ui::WgtLogin>())
    , m_services(ClientServices::current())
    , m_pNetTip(std::make_unique<NetworkTip>(this))
    , m_pPhoneValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{11}$")), this))
    , m_pCodeValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{6}$")), this))
    , m_pAccountValidator(new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{19}$")), this))
    , m_strEditStyleEmpty(QStringLiteral("border:none;padding:0px;font-family:\"Microsoft YaHei\";text-align:left;"
                                         "font-size:15px;font-weight:normal;color:#2d3337;"))
    , m_strEditStyleFilled(QStringLiteral("border:none;padding:0px;font-family:\"Microsoft YaHei\";text-align:left;"
                                          "font-size:16px;font-weight:bold;"))
{
    ui->setupUi(this);
    setWindowFlags(Qt::FramelessWindowHint);
    setAttribute(Qt::WA_StyledBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    new OpaqueFrame(this, [this] { return rect(); });
    setWindowTitle(tr("VMS"));
    // Style sheets cannot space letters; the font keeps it under the sheet's size and weight.
    QFont loginFont = ui->m_pBtnLogin->font();
    loginFont.setLetterSpacing(QFont::AbsoluteSpacing, 6);
    ui->m_pBtnLogin->setFont(loginFont);
    // This must run before the connects below: _InitWiget is where m_pTimerCode is created.
    _InitWiget();

    auto& hub = Base::CSingleton<CSignalCtrlMsg>::Instance();
    // A forced update hides the login dialog.
    connect(&hub, &CSignalCtrlMsg::signalForceUpdate, this, &QWidget::hide);
    connect(&hub, &CSignalCtrlMsg::signalShowLoginWiget, this, &WgtLogin::slotShowLoginWidget);
    connect(m_pTimerCode, &QTimer::timeout, this, &WgtLogin::onCountdownTick);
    connect(ui->pBtn_PassWord, &QPushButton::clicked, this, [this] {
        // The eye button shows the password while checked and hides it again when unchecked.
        ui->lineEdit_VerCode->setEchoMode(ui->pBtn_PassWord->isChecked() ? QLineEdit::Normal : QLineEdit::Password);
    });
    connect(ui->pBtn_Agree, &QRadioButton::clicked, this, [this] {
        // A radio button alone would uncheck on a second click; the agreement stays given.
        ui->pBtn_Agree->setChecked(true);
        // The button is checked again just above, so any click on the agreement enables the login
        // button.
        ui->m_pBtnLogin->setEnabled(ui->pBtn_Agree->isChecked());
    });
    for (QLineEdit* edit : { ui->lineEdit_Tel, ui->lineEdit_VerCode }) {
        connect(edit, &QLineEdit::textChanged, this, [this, edit](const QString& text) {
            // Each field switches between its empty style and its filled style as its text
            // changes.
            edit->setStyleSheet(text.isEmpty() ? m_strEditStyleEmpty : m_strEditStyleFilled);
        });
    }
    // Direct: the notice runs first, before the title bar's log-out.
    connect(
        &Base::CSingleton<VnGrpc>::Instance(), &VnGrpc::signal_userDidKicked, this, [this] { showKickedOutNotice(); },
        Qt::DirectConnection);
    connect(&hub, &CSignalCtrlMsg::signalShowNetworkNotConnect, this, &WgtLogin::slotShowNetworkNotConnectTip);
    connect(ui->m_pBtnLoginMode, &QPushButton::clicked, this, &WgtLogin::slotLoginModeChange);
}

WgtLogin::~WgtLogin()
{
    delete s_pMainWnd;
    s_pMainWnd = nullptr;
}

QWidget* WgtLogin::mainWindow()
{
    return s_pMainWnd;
}

void WgtLogin::_InitWiget()
{
    VN_LOG_INFO(kTag, "#WgtLogin# _InitWiget");
    // Every run starts in phone mode, whatever was used last.
    config().SetLoginType(0);
    applyLoginType();

    _StruUserInfo user;
    Base::CSingleton<VnDataBase>::Instance().QueryUserInfo(user);
    // The saved user id is filled in only when its platform flag matches the current platform;
    // otherwise signalDelDbData is emitted.
    if (user.onlinePlatform == (config().IsOnlinePlatForm() ? 1 : 0))
        ui->lineEdit_Tel->setText(vn::ReadFixedText(user.userId));
    else
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalDelDbData();

    vn::RemoveLeftoverInstallers();

    for (QWidget* button : std::initializer_list<QWidget*> {
             ui->pBtn_VerCode, ui->m_pBtnLogin, ui->pBtn_PassWord, ui->pBtn_Policy, ui->pBtn_Agree })
        button->setCursor(Qt::PointingHandCursor);
    ui->pBtn_PassWord->setCheckable(true);
    ui->m_pBtnLogin->setEnabled(false);
    for (QLineEdit* edit : { ui->lineEdit_Tel, ui->lineEdit_VerCode })
        edit->setStyleSheet(edit->text().isEmpty() ? m_strEditStyleEmpty : m_strEditStyleFilled);

    m_pTimerCode = new QTimer(this);
    m_pTimerCode->setObjectName(QStringLiteral("m_pTimerCode"));
    // The timer ticks once a second, but it is only set up here and not started.
    m_pTimerCode->setInterval(1000);

    VnDeleteLog::Instance().DeleteLogFiles();
}

bool WgtLogin::accountMode() const
{
    // Any nonzero login type in the config counts as account mode.
    return config().GetLoginType() != 0;
}

void WgtLogin::applyLoginType()
{
    // Account mode hides the code button, shows the eye button unchecked, masks the password and
    // puts the 19-digit validator on the first field.
    if (accountMode()) {
        m_nLoginType = kAccountMode;
        ui->m_pBtnLoginMode->setText(QStringLiteral("验证码登录"));
        ui->label_Tel->setText(QStringLiteral("账号"));
        ui->lineEdit_Tel->setPlaceholderText(QStringLiteral("请输入账号"));
        ui->label_VerCode->setText(QStringLiteral("密码"));
        ui->lineEdit_VerCode->setPlaceholderText(QStringLiteral("请输入密码"));
        ui->pBtn_VerCode->hide();
        ui->pBtn_PassWord->show();
        ui->pBtn_PassWord->setChecked(false);
        ui->lineEdit_VerCode->setEchoMode(QLineEdit::Password);
        ui->lineEdit_Tel->setValidator(m_pAccountValidator);
        ui->lineEdit_VerCode->setValidator(nullptr);
        return;
    }
    ui->label_Tel->setText(QStringLiteral("手机号码"));
    ui->lineEdit_Tel->setPlaceholderText(QStringLiteral("请输入手机号码"));
    ui->label_VerCode->setText(QStringLiteral("验证码"));
    ui->lineEdit_VerCode->setPlaceholderText(QStringLiteral("请输入验证码"));
    ui->pBtn_VerCode->show();
    ui->pBtn_PassWord->hide();
    // An SMS code is no secret to hide while typing it, and there is no eye button to show it.
    ui->lineEdit_VerCode->setEchoMode(QLineEdit::Normal);
    ui->m_pBtnLoginMode->setText(QStringLiteral("账号登录"));
    ui->lineEdit_Tel->setValidator(m_pPhoneValidator);
    ui->lineEdit_VerCode->setValidator(m_pCodeValidator);
}

void WgtLogin::slotLoginModeChange()
{
    // The type toggles between 0 and 1 and is saved. Clearing the fields keeps text typed for one
    // mode out of the other mode's labels and validators.
    m_nLoginType = m_nLoginType == 0 ? kAccountMode : 0;
    config().SetLoginType(m_nLoginType);
    applyLoginType();
    ui->lineEdit_Tel->clear();
    ui->lineEdit_VerCode->clear();
}

BlockingCallGuard WgtLogin::guardInput(QWidget* caller)
{
    return BlockingCallGuard { caller, ui->m_pBtnLoginMode, ui->lineEdit_Tel, ui->lineEdit_VerCode, ui->pBtn_PassWord,
        ui->pBtn_Agree, ui->pBtn_Policy };
}

void WgtLogin::showWaitingTip(const QString& text)
{
    ui->m_ErrorMessIcon->clear();
    // The icon is cleared, so a waiting text never shows the warning icon.
    ui->m_ErrorMess->setText(text);
    // Painted now: the call that follows holds the event loop.
    ui->m_ErrorMess->repaint();
}

void WgtLogin::showTip(const QString& text)
{
    // An empty text clears the icon; any other text shows the tip icon next to it.
    if (text.isEmpty())
        ui->m_ErrorMessIcon->clear();
    else
        ui->m_ErrorMessIcon->setText(QStringLiteral("<img src=':/Oravin/Assets/Image/HomeMenu/ico_tips.png'>"));
    // Plain text: a server's message is shown as it came, never as markup.
    ui->m_ErrorMess->setText(
        wrapWithoutLoneCharacter(text, ui->m_ErrorMess->fontMetrics(), ui->m_ErrorMess->contentsRect().width()));
}

bool WgtLogin::checkOnline()
{
    if (m_services->isNetworkConnected())
        return true;
    showTip(tr("network connection failed, please check the network connection status of the computer"));
    return false;
}

void WgtLogin::on_m_pBtnLogin_clicked()
{
    // Disabled without the agreement, and while a login is under way.
    if (!ui->m_pBtnLogin->isEnabled())
        return;
    const QString first = ui->lineEdit_Tel->text();
    const QString second = ui->lineEdit_VerCode->text();
    // The account is set even when validation below stops the login.
    Base::CSingleton<ZRHttpData>::Instance().setAccount(first);
    const bool byAccount = accountMode();
    if (first.isEmpty()) {
        showTip(byAccount ? tr("Please enter the account number") : tr("Please enter your cell phone number"));
        return;
    }
    if (second.isEmpty()) {
        showTip(byAccount ? tr("Please enter your password") : tr("Please enter the verification code"));
        return;
    }
    if (!checkOnline())
        return;

    auto& net = Base::CSingleton<ZRNetManager>::Instance();
    QString data;
    QString msg;
    int code = cloudcode::kOk;
    {
        // The guard lives only for this block, so the inputs are released before the result is
        // shown.
        const BlockingCallGuard guard = guardInput(ui->m_pBtnLogin);
        showWaitingTip(tr("Logging in, please wait..."));
        // With m_nLoginType 0 the pair goes to the SMS login; with any other value it goes to the
        // password login.
        code = m_nLoginType == 0 ? net.loginBySms(first, second, &data, &msg)
                                 : net.loginByPassword(first, second, &data, &msg);
    }
    if (code == cloudcode::kOk) {
        showTip(QString());
        // The message line is cleared before handOver hides the dialog.
        handOver(data);
    } else {
        showTip(loginMessage(code, byAccount));
    }
    VN_LOG_INFO(kTag, "Monitor login check ret = {}", code);
}

void WgtLogin::handOver(const QString& loginData)
{
    m_strLoginData = loginData;
    // The reply holds the token and the phone: logged only with both masked.
    VN_LOG_DEBUG(kTag, "login data {}", LogMask::maskedReply(loginData.toUtf8()));
    // Token and phone are read by their keys from the JSON reply.
    const QJsonObject data = ZRTools::StringToJson(loginData);
    auto& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setToken(ZRTools::GetJsonString(data, QStringLiteral("token")));
    login.setPhone(ZRTools::GetJsonString(data, QStringLiteral("phone")));
    // A new session: being logged in elsewhere again is worth a new notice.
    m_bKickTipShown = false;

    hide();
    // getMainWindow makes the window on the first login, so signalLoginSuccess is already
    // connected before the emit below.
    getMainWindow()->showMaximized();
    // The main window is painted before the login work starts.
    waitProcessingEvents(50, 10);
    // Through the direct connections made in getMainWindow, the main window's and the data core's
    // handlers run before the update check and the finish signal.
    emit signalLoginSuccess(m_strLoginData);
    auto& dataCore = Base::CSingleton<VnDataCore>::Instance();
    emit dataCore.signalCheckUpdate();
    emit dataCore.signalLoginFinish();
}

VornVmsClient* WgtLogin::getMainWindow()
{
    if (s_pMainWnd)
        return s_pMainWnd;
    s_pMainWnd = new VornVmsClient();
    // Both connections are made only when the window is created, so a second login does not
    // deliver the signal twice.
    connect(this, &WgtLogin::signalLoginSuccess, s_pMainWnd, &VornVmsClient::signalLoginSucc, Qt::DirectConnection);
    connect(this, &WgtLogin::signalLoginSuccess, &Base::CSingleton<VnDataCore>::Instance(),
        &VnDataCore::slotLoginSuccess, Qt::DirectConnection);
    return s_pMainWnd;
}

void WgtLogin::showKickedOutNotice()
{
    if (m_bKickTipShown)
        return;
    // The flag is set before the notice opens, so a kick arriving while it shows adds no second
    // notice.
    m_bKickTipShown = true;
    CommonUIProxy::showNoticeBox(1, tr("Warn"), tr("Account is logged in on other devices"), this);
}

void WgtLogin::slotShowLoginWidget()
{
    showTip(QString());
    ui->lineEdit_VerCode->clear();
    // The agreement is withdrawn each time the dialog is shown, so the login button stays disabled
    // until it is clicked again.
    ui->m_pBtnLogin->setEnabled(false);
    // An auto-exclusive radio button refuses to be unchecked on its own.
    ui->pBtn_Agree->setAutoExclusive(false);
    ui->pBtn_Agree->setChecked(false);
    ui->pBtn_Agree->setAutoExclusive(true);
    const QRect desktop = QApplication::desktop()->geometry();
    // The dialog is centred on the whole desktop geometry.
    move((desktop.width() - width()) / 2, (desktop.height() - height()) / 2);
    resetCountdown();
    show();
    raise();
    activateWindow();
}

void WgtLogin::slotShowNetworkNotConnectTip()
{
    m_pNetTip->show();
}

void WgtLogin::on_pBtn_Policy_clicked()
{
    // Beside the platform's other pages, under the web host's base address.
    const QUrl url(vn::GetHostUrl(vn::HOST_WEB) + QStringLiteral("rumo/privacy.html"));
    // The privacy page opens only when IsPlatformPageUrl accepts the address built from the host.
    if (!IsPlatformPageUrl(url)) {
        VN_LOG_WARN(kTag, "the web-page host is no https address; the privacy page is not opened");
        return;
    }
    LinkOpener::open(url, this);
}

void WgtLogin::on_pBtnClose_clicked()
{
    hide();
    // Closing the login dialog ends the whole process with exit code 0.
    m_services->endProcess(0);
}

void WgtLogin::closeEvent(QCloseEvent* event)
{
    event->accept();
    // A window close takes the same path as the close button, so it also ends the process.
    on_pBtnClose_clicked();
}

void WgtLogin::keyPressEvent(QKeyEvent* event)
{
    // Escape and every other key do nothing: only closing the dialog ends the program.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        on_m_pBtnLogin_clicked();
    // Every key is accepted, so no key press reaches the dialog's default handling.
    event->accept();
}

void WgtLogin::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    // The offset from the window's top-left corner to the press point is kept for the moves that
    // follow.
    m_ptDrag = event->globalPos() - frameGeometry().topLeft();
    // A window manager moves the window itself; without one the moves below do.
    m_bSystemMove = windowHandle() && windowHandle()->startSystemMove();
    event->accept();
}

void WgtLogin::mouseMoveEvent(QMouseEvent* event)
{
    // The window moves only while the left button alone is held, and only when no system move has
    // started.
    if (event->buttons() != Qt::LeftButton || m_bSystemMove) {
        event->ignore();
        return;
    }
    move(event->globalPos() - m_ptDrag);
    event->accept();
}
