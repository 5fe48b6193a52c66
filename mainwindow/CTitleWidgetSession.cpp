// The title bar's end of a login: the log-out, the kick-outs pushed by the
// platform, the logged-in look after a login, and the exit of the client.
#include "CTitleWidget.h"

#include "ClientServices.h"
#include "ui_CTitleWidget.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "provider/database/VnDataBase.h"
#include "provider/ipc/IpcLibrary.h"
#include "provider/logbase/LogBase.h"
#include "provider/push/VnGrpc.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/RunWithLoadingDialog.h"

#include <QButtonGroup>
#include <QtConcurrent/QtConcurrentRun>

#include <cstring>

namespace {

// Tag of the shut-down log line.
constexpr char kTag[] = "Dud";
// The live page's menu id; a login and a log-out both return the menu to it.
constexpr int kLivePage = 0;

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

VmsCtrlStatus& status()
{
    return Base::CSingleton<VmsCtrlStatus>::Instance();
}

// The user row again without a saved password, and the user's saved layout gone.
void forgetUser(const QString& userId)
{
    // The layout is deleted even when no user row was found.
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    _StruUserInfo user;
    // Without a row there is nothing to keep; an empty one would only stand for a user that never was.
    if (database.QueryUserInfo(user)) {
        // The whole password buffer is zeroed, not just its first byte.
        std::memset(user.password, 0, sizeof user.password);
        // The table is emptied and the read row written back, so that row is all it holds
        // afterwards.
        database.DeleteUserTable();
        database.InsertUserInfo(user);
    }
    database.DeletePlayDeviceInfos(userId);
}

} // namespace

// Each kind of kick arrives both from the push service and from the signal hub and reaches the
// same slot; the m_kickedOut latch keeps the second arrival from logging out again.
void CTitleWidget::initSessionConnect()
{
    auto& push = Base::CSingleton<VnGrpc>::Instance();
    connect(ui->pBtn_LogOut, &QPushButton::clicked, this, &CTitleWidget::slotLogOut);
    connect(ui->pBtn_Close, &QPushButton::clicked, this, &CTitleWidget::OnClose);
    connect(&push, &VnGrpc::signal_userDidKicked, this, &CTitleWidget::slotKickout);
    connect(&hub(), &CSignalCtrlMsg::signalKickout, this, &CTitleWidget::slotKickout);
    connect(&push, &VnGrpc::signal_KickPassModify, this, &CTitleWidget::slotKickPassModify);
    connect(&hub(), &CSignalCtrlMsg::signalKickPassModify, this, &CTitleWidget::slotKickPassModify);
    connect(&push, &VnGrpc::signal_KickoutByDeleted, this, &CTitleWidget::slotKickoutByDeleted);
    connect(&hub(), &CSignalCtrlMsg::signalKickoutByDeleted, this, &CTitleWidget::slotKickoutByDeleted);
    connect(this, &CTitleWidget::signalLoginExpire, this, &CTitleWidget::slotLoginExpire);
    // A log-out announced on the hub only marks the status and drops the waiting dialog; it does
    // not run OnLoginOff.
    connect(&hub(), &CSignalCtrlMsg::signalLogout, this, [] {
        status().loggedIn = false;
        CommonUIProxy::hideWaiting();
    });
}

void CTitleWidget::hideMainWindow()
{
    // The parent is the main window; it is hidden only when shown, and nothing happens without a
    // parent.
    QWidget* window = parentWidget();
    if (window && !window->isHidden())
        window->hide();
}

void CTitleWidget::OnLoginOff()
{
    std::string message;
    // The push module is told only when IPC built a message; an empty one sends nothing.
    IPC::IPC_GetSendMsg(message, IPC::IPC_MODULE_PUSH, "grpc_loginout", "");
    if (!message.empty())
        IPC::IPC_SendMsg(message.c_str(), IPC::IPC_MODULE_PUSH);
    status().loggedIn = false;
    // Read before logout(), which forgets the login.
    const QString userId = Base::CSingleton<ZRHttpData>::Instance().phone();
    m_services->logout();
    emit signalSessionEnded();
    // Only one task is held, so an earlier log-out's database work is finished before the next is
    // started and the handle replaced.
    m_logoutTask.waitForFinished();
    // The database work runs off the GUI thread; slotLoginSucc waits for it.
    m_logoutTask = QtConcurrent::run([userId] { forgetUser(userId); });
    setLoggedOutLook();
    emit hub().signalInitControlWgt();
    CommonUIProxy::showWaiting(tr("Logoutting,please wait"), m_logoutWaitMs, parentWidget());
    OnSetTitleText(QString());
    switchToLivePage();
}

void CTitleWidget::slotLogOut()
{
    // Any answer other than 0 leaves the session as it is.
    if (CommonUIProxy::showMessageBox(1, tr("Tips"), tr("Are you sure to log out?"), parentWidget(), true) != 0)
        return;
    OnLoginOff();
    hideMainWindow();
    emit hub().signalShowLoginWiget();
}

void CTitleWidget::slotKickout()
{
    if (m_kickedOut)
        return;
    m_kickedOut = true;
    // The login window is asked for before the log-out runs.
    hideMainWindow();
    emit hub().signalShowLoginWiget();
    OnLoginOff();
}

void CTitleWidget::slotKickPassModify()
{
    if (m_kickedOut)
        return;
    // Latched before the log-out's waiting loop, in which a second kick could otherwise run it again.
    m_kickedOut = true;
    OnLoginOff();
}

void CTitleWidget::slotKickoutByDeleted()
{
    if (m_kickedOut)
        return;
    m_kickedOut = true;
    CommonUIProxy::showMessageBox(1, tr("Warn"), tr("Account has been deleted."), parentWidget(), false);
    hideMainWindow();
    emit hub().signalShowLoginWiget();
    OnLoginOff();
}

void CTitleWidget::slotLoginExpire()
{
    // The guard covers only this call, in which the message box waits; it is cleared at the end so
    // a later expiry can show the box again.
    if (m_reloginShown)
        return;
    m_reloginShown = true;
    OnLoginOff();
    CommonUIProxy::showMessageBox(
        1, tr("Warn"), tr("User information has been updated. Please log in again"), this, false);
    m_reloginShown = false;
}

void CTitleWidget::slotLoginSucc()
{
    // Returns at once when no log-out task was ever started.
    m_logoutTask.waitForFinished();
    status().loggedIn = true;
    setLoggedInLook(Base::CSingleton<ZRHttpData>::Instance().account());
    // The new login can be kicked out once again.
    m_kickedOut = false;
    // The page switch happens only when another page is checked; the data core's menu index is set
    // in both cases.
    if (m_menuGroup->checkedId() != kLivePage)
        switchToLivePage();
    Base::CSingleton<VnDataCore>::Instance().setCurrentMenuIndex(kLivePage);
}

void CTitleWidget::OnClose()
{
    if (CommonUIProxy::showMessageBox(1, tr("Tips"), tr("Are you sure to exit?"), parentWidget(), true) != 0)
        return;
    // The lambda holds its own reference, so the services outlive the title bar for as long as the
    // loading dialog runs.
    std::shared_ptr<ClientServices> services = m_services;
    RunWithLoadingDialog(tr("Shut down..."), parentWidget(), [services] {
        VN_LOG_INFO(kTag, "Shut down start");
        services->endProcess(0);
    });
}
