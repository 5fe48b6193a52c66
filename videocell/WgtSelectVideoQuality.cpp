/*
 * Fills the chooser with one button per quality and shows only those the selected device offers.
 * It keeps m_current as the quality last set from code. A click closes the popup; for any quality
 * other than m_current it also emits signalSwitchVideoQuality and pushes a usage event. The hub's
 * 4K signal shows or hides the FHD button directly.
 */
#include "WgtSelectVideoQuality.h"

#include "ChoiceGroup.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "media/VnCore.h"
#include "provider/logbase/LogBase.h"
#include "uikit/GlobalObj.h"

#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Height per offered quality: two offered qualities give a chooser 120 px high.
constexpr int kHeightPerQuality = 60;

} // namespace

WgtSelectVideoQuality::WgtSelectVideoQuality(QWidget* parent)
    : OptionChooser(parent, QStringLiteral("WgtSelectVideoQuality"), QStringLiteral("verticalLayout"))
{
    resize(94, 104);
    setMinimumSize(80, 104);
    setMaximumWidth(94);
    // The better quality stands higher.
    for (int id : { ZR_VIDEO_QUALITY_SD, ZR_VIDEO_QUALITY_HD, ZR_VIDEO_QUALITY_FHD }) {
        QPushButton* choice = makeChoice(id, GlobalObj::instance().GetQualityText(id));
        choice->setMaximumHeight(50);
        // Each button is inserted at index 0, so the last one added, FHD, ends up on top and SD at
        // the bottom.
        choiceLayout()->insertWidget(0, choice);
    }
    connect(choices(), &QButtonGroup::idClicked, this, [this](int id) {
        closePopup();
        // A click on the current quality only closes the popup and announces nothing.
        if (id == m_current)
            return;
        emit signalSwitchVideoQuality(static_cast<ZR_VIDEO_QUALITY_E>(id));
        Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().pcpersonal_live_clarity);
    });
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_currentDeviceSupport4K, this,
        &WgtSelectVideoQuality::m_isSupport4K);
}

void WgtSelectVideoQuality::UpdateQualityOptions()
{
    const CameraInfo info = GetCameraInfo(Base::CSingleton<VnCore>::Instance().getSelectedDeviceId());
    QList<int> offered;
    // The device's own list is used when it has entries. Only an empty list falls back to SD and
    // HD, plus FHD when the device supports 4K.
    for (ZR_VIDEO_QUALITY_E quality : info.videoQualities)
        offered << quality;
    if (offered.isEmpty()) {
        offered << ZR_VIDEO_QUALITY_SD << ZR_VIDEO_QUALITY_HD;
        if (info.supports4K)
            offered << ZR_VIDEO_QUALITY_FHD;
    }
    // Every button is hidden first, then only offered qualities that have a button are shown
    // again. An offered quality with no button still counts toward the height.
    for (QAbstractButton* button : choices()->buttons())
        button->hide();
    for (int quality : offered) {
        if (QAbstractButton* button = choices()->button(quality))
            button->show();
    }
    resize(width(), kHeightPerQuality * offered.size());
}

void WgtSelectVideoQuality::SetVideoQuality(int id)
{
    VN_LOG_INFO("Dud", "SetVideoQuality: {}", id);
    m_current = id;
    // When no button has this id (such as -1), clearQuietly leaves no button checked.
    if (choices()->button(id))
        choices()->checkQuietly(id);
    else
        choices()->clearQuietly();
}

void WgtSelectVideoQuality::m_isSupport4K(bool isSupport)
{
    choices()->button(ZR_VIDEO_QUALITY_FHD)->setVisible(isSupport);
}
