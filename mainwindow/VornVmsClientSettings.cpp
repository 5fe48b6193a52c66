// The main window's settings drop-down and the preference pages over it.
#include "VornVmsClient.h"

#include "CTitleWidget.h"
#include "ClientServices.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "liveview/WgtVideoDownload.h"
#include "media/VnPlaybackVideoMgr.h"
#include "preferences/WgtAbout.h"
#include "preferences/WgtChangeLanguage.h"
#include "preferences/WgtPathConfig.h"
#include "preferences/WgtSetting.h"
#include "uikit/WgtModalBase.h"

namespace {

// Made once, kept hidden between showings.
template <typename T> WgtModalBase<T>* modalPage(WgtModalBase<T>*& frame, QWidget* owner)
{
    // The frame is passed by reference, so the first call stores the new page in the caller's
    // member; every later call returns that same page and ignores owner.
    if (!frame)
        frame = new WgtModalBase<T>(owner);
    return frame;
}

} // namespace

void VornVmsClient::initSettingConnect()
{
    // The title bar's request to open settings carries the point where the drop-down goes.
    connect(titleWidget(), &CTitleWidget::signalShowSettingWgt, this, &VornVmsClient::slotShowSettingWgt);
}

void VornVmsClient::slotReNewSetting()
{
    // Every showing builds a fresh drop-down, and deleting the old one also drops its connections.
    // Deleting a null pointer does nothing, so on the first call m_pSetting only has to start out
    // null.
    delete m_pSetting;
    m_pSetting = new WgtSetting(this);
    // As a Qt::Popup the drop-down closes itself when the user clicks outside it.
    m_pSetting->setWindowFlags(Qt::Popup | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    connect(m_pSetting, &WgtSetting::signalShowPathSettingWnd, this, &VornVmsClient::slotShowPathSettingWnd,
        Qt::DirectConnection);
    connect(m_pSetting, &WgtSetting::signalShowCheckUpdateWnd, &Base::CSingleton<CSignalCtrlMsg>::Instance(),
        &CSignalCtrlMsg::signalShowCheckUpdateWnd, Qt::DirectConnection);
    connect(m_pSetting, &WgtSetting::signalUserManual, this, &VornVmsClient::slotUserManual, Qt::DirectConnection);
    // It stays hidden until slotShowSettingWgt has moved it into place, so it never shows at its
    // default position.
    m_pSetting->hide();
}

void VornVmsClient::slotShowSettingWgt(QPoint point)
{
    slotReNewSetting();
    m_pSetting->move(point);
    m_pSetting->show();
}

void VornVmsClient::slotShowPathSettingWnd()
{
    // The usage is recorded before the page opens, so it is logged even if the page is only closed
    // again.
    m_services->recordUsage(ZREventName::getInstance().pcpersonal_set);
    showCentered(modalPage(m_pPathConfig, this));
}

void VornVmsClient::slotShowAboutWnd()
{
    showCentered(modalPage(m_pAbout, this));
}

void VornVmsClient::slotShowChangeLanguageWnd()
{
    showCentered(modalPage(m_pChangeLanguage, this));
}

void VornVmsClient::slotShowDownloadVideo(int64_t startMs)
{
    WgtModalBase<WgtVideoDownload>& frame = m_spVideoDownload.get(this);
    // startMs is in milliseconds and deviceTime converts it. The start time is set and the
    // duration lists are rebuilt before the frame is centred, so the page shows the start given by
    // this call.
    frame.content()->setStartTime(VnPlaybackVideoMgr::deviceTime(startMs));
    frame.content()->initDurationLists();
    showCentered(&frame);
}
