// The store services of the main window: the alert-sound settings page and
// the member alert dialog.
#include "VornVmsClient.h"
#include "ui_VornVmsClient.h"

#include "foundation/CSignalCtrlMsg.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "provider/logbase/LogBase.h"
#include "webimage/MemberInfoModel.h"

namespace {

constexpr char kTag[] = "Dud";
// The index of the store-settings page in stackedWidget.
constexpr int kStoreSettingsPage = 3;

} // namespace

void VornVmsClient::initStoreConnect()
{
    connect(ui->m_pListWidget, &PagePlaceholder::signalDigitalStoreSettings, this, &VornVmsClient::showStoreSettings);
    connect(this, &VornVmsClient::signal_showIntelligentAlert, this, &VornVmsClient::slotShowIntelligentAlert);
}

void VornVmsClient::showStoreSettings()
{
    VN_LOG_DEBUG(kTag, "signalDigitalStoreSettings");
    ui->m_pHomeMenuWidget->hide();
    ui->stackedWidget->setCurrentIndex(kStoreSettingsPage);
    // The update signal goes out after the page is current, so whatever handles it fills a page
    // that is already on screen.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalUpdataDigitalSet();
}

void VornVmsClient::slotShowIntelligentAlert(QVector<std::shared_ptr<MemberInfoModel>> alerts)
{
    // The dialog is made on the first batch of alerts and then kept; each later batch is appended
    // to that same dialog rather than opening a new one.
    if (!m_spSuspectAlertDlg)
        m_spSuspectAlertDlg = std::make_shared<ZRSuspectAlertDlg>();
    m_spSuspectAlertDlg->AppendAlerts(alerts);
}
