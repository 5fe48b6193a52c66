/*
 * Builds a column of five entries between two stretch spacers, then wires each to the media core,
 * the signal hub or the usage record. setIndex binds the menu to a grid window: it greys the video
 * entries when that window has no device, resizes the menu and refreshes the sound entry's label.
 * Each entry that acts closes the popup through the parent; stop, full screen and settings always
 * record a usage event, the sound entry only when it turns sound off. The flow entry stays hidden
 * and disabled.
 */
#include "PopupVideoFeature.h"

#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZREventName.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"

#include <QFontMetrics>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kIcons = QStringLiteral(":/Oravin/Assets/Image/Video/");

VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

void recordUsage(const QString& eventId)
{
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(eventId);
}

void setEntry(QPushButton* button, const QString& text, const QString& icon)
{
    button->setText(text);
    button->setIcon(QIcon(kIcons + icon));
}

QPushButton* entry(QWidget* parent, const char* name, const QString& text, const QString& icon)
{
    auto* button = new QPushButton(parent);
    setEntry(button, text, icon);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(0, 30);
    button->setIconSize(QSize(24, 24));
    button->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    return button;
}

} // namespace

PopupVideoFeature::PopupVideoFeature(QWidget* parent)
    : QFrame(parent)
{
    buildForm();
    // Hidden before the first sizing so the flow entry takes no row; adjustMenuSize skips hidden
    // buttons.
    m_flow->hide();
    adjustMenuSize();
    initConnections();
}

void PopupVideoFeature::buildForm()
{
    setObjectName(QStringLiteral("PopupVideoFeature"));
    setWindowTitle(QStringLiteral("PopupVideoFeature"));
    resize(153, 192);
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(2);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    m_stop = entry(this, "pBtn_Stop", tr("Stop"), QStringLiteral("video_feature_stop.png"));
    m_fullScreen = entry(this, "pBtn_FullScreen", tr("Full screen"), QStringLiteral("video_feature_fullscreen.png"));
    m_mute = entry(this, "pBtn_Mute", tr("Turn off sound"), QStringLiteral("video_feature_mute.png"));
    m_flow = entry(this, "pBtn_Flow", tr("Passenger flow"), QStringLiteral("video_feature_flow.png"));
    m_flow->setEnabled(false);
    m_setting = entry(this, "pBtn_Setting", tr("Setting"), QStringLiteral("video_feature_setting.png"));
    for (QPushButton* button : { m_stop, m_fullScreen, m_mute, m_flow, m_setting })
        layout->addWidget(button);
    layout->addSpacerItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    setStyleSheet(QStringLiteral("QFrame#PopupVideoFeature{background:#FFFFFF;}"
                                 "QPushButton{background:#FFFFFF;border:0px;text-align:left;padding-left:11px;"
                                 "font-size:14px;}"
                                 "QPushButton:hover{background:#F3F6F9;}"
                                 "QPushButton:disabled{color:#BBBBBB;}"));
}

void PopupVideoFeature::initConnections()
{
    connect(m_stop, &QPushButton::clicked, this, [this] {
        const int index = m_index;
        core().DelVideoPlayer(index);
        core().StopVideo(index);
        closeMenu();
        recordUsage(ZREventName::getInstance().pcpersonal_live_right_click_stop);
    });
    connect(m_fullScreen, &QPushButton::clicked, this, [this] {
        emit signalFullScreen();
        closeMenu();
        recordUsage(ZREventName::getInstance().pcpersonal_live_right_click_full_screen);
    });
    connect(m_mute, &QPushButton::clicked, this, [this] {
        // The control bar switches the sound of the selected window, so the
        // right-clicked window becomes the selected one first, as a press on it would.
        if (core().getSelectedWindow() != m_index) {
            core().setSelectedWindow(m_index);
            // The selection change is announced first, so listeners already follow the
            // right-clicked window when the sound toggle goes out.
            emit hub().signalVideoInfoChange();
        }
        // A nonzero volume means sound is on, so true here asks the control bar to mute.
        const bool soundOn = GetVideoLiveInfo(m_index)->volume != 0;
        if (soundOn)
            recordUsage(ZREventName::getInstance().pcpersonal_live_right_click_mute);
        emit hub().signalVoiceButtonMuteChange(soundOn);
        closeMenu();
    });
    connect(m_setting, &QPushButton::clicked, this, &PopupVideoFeature::slotShowSetting);
    // The hub reports the muted state and the entry offers the opposite, e.g. muted true shows
    // "Turn on voice".
    connect(&hub(), &CSignalCtrlMsg::signalNotifyPopVideoTip, this, [this](bool muted) { setVoiceEntry(!muted); });
}

void PopupVideoFeature::setIndex(int index, int)
{
    m_index = index;
    // Stop, sound and settings concern the video of this window; an idle one has none.
    const bool plays = !GetVideoLiveDeviceId(index).isEmpty();
    for (QPushButton* button : { m_stop, m_mute, m_setting })
        button->setEnabled(plays);
    // Disabled entries keep their rows, so only the texts can change the size here.
    adjustMenuSize();
    updateVoiceButton();
}

void PopupVideoFeature::setFullScreen(bool fullScreen)
{
    if (fullScreen)
        setEntry(m_fullScreen, tr("Exist full screen"), QStringLiteral("video_feature_exit_fullscreen.png"));
    else
        setEntry(m_fullScreen, tr("Full screen"), QStringLiteral("video_feature_fullscreen.png"));
}

void PopupVideoFeature::updateVoiceButton(int)
{
    // Reads the volume of the window the menu was last bound to; before any setIndex that is
    // window 0.
    setVoiceEntry(GetVideoLiveInfo(m_index)->volume != 0);
}

void PopupVideoFeature::setVoiceEntry(bool soundOn)
{
    if (soundOn)
        setEntry(m_mute, tr("Turn off voice"), QStringLiteral("video_feature_mute_off.png"));
    else
        setEntry(m_mute, tr("Turn on voice"), QStringLiteral("video_feature_mute.png"));
}

void PopupVideoFeature::adjustMenuSize()
{
    // The entries' font comes from the style sheet.
    ensurePolished();
    int widest = 0;
    int shown = 0;
    for (QPushButton* button : { m_fullScreen, m_mute, m_stop, m_flow, m_setting }) {
        // A greyed entry still takes its row; only hidden ones give theirs up.
        if (button->isHidden())
            continue;
        widest = qMax(widest, button->fontMetrics().horizontalAdvance(button->text()));
        ++shown;
    }
    // E.g. four entries shown and a widest text of 80 px give 153 x 162.
    resize(widest + 73, 42 + 30 * shown);
}

void PopupVideoFeature::slotShowSetting()
{
    closeMenu();
    // Normal screen is asked for first, then the hub is asked for the settings of the window's
    // device, with the other two strings empty.
    emit signalShowNormalScreen();
    const QString deviceId = GetVideoLiveDeviceId(m_index);
    emit hub().signalShowSettings(deviceId.toStdString(), std::string(), std::string());
    recordUsage(ZREventName::getInstance().pcpersonal_live_right_click_set);
}

void PopupVideoFeature::closeMenu()
{
    // Without a parent nothing is closed; the menu itself is never closed directly.
    if (QWidget* popup = parentWidget())
        popup->close();
}
