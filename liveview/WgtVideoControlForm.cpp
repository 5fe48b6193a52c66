/*
 * Builds the control bar's widgets and layouts in code and gives them their looks. setupUi fills
 * the form's widget pointers along one row: the device name, the left group of function buttons,
 * the mode badge, and the right group of sound, quality, full screen and layout controls.
 * retranslateUi then sets the texts. All looks come from one style sheet set on the bar, whose
 * rules pick widgets by object name, so each name set here must match its rule. The owner reads
 * and drives these widgets through the pointers once setupUi has run.
 */
#include "WgtVideoControlForm.h"

#include "ElidedLabel.h"
#include "WgtSplitScreenMode.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QSlider>

namespace {

// What the name, the mode badge and the volume slider keep when the window is
// at its narrowest: they give way before any button leaves the bar.
constexpr int kNameMinWidth = 80;
constexpr int kBadgeMinWidth = 56;
constexpr int kSliderMinWidth = 32;

// The eight square function buttons draw their picture as a background at the
// top and their text at the bottom.
const char* const kSquareButtons[] = { "m_btnLive", "m_btnPlayBack", "pBtn_ScreenShot", "pBtn_Record", "pBtn_Talk",
    "pBtn_Download", "m_btnFocusZoom", "pBtn_Ptz" };

// Built from four parts: the bar's own rule, one shared rule for the square buttons, one picture
// rule for each button and state in the table, and fixed rules for the option buttons, the volume
// controls and full screen. For example, the row m_btnPlayBack, :checked, ico_play.png becomes
// QPushButton#m_btnPlayBack:checked{background-image:url(:/Oravin/Assets/Image/ico_play.png);}.
QString styleSheet()
{
    QString sheet = QStringLiteral("QWidget#WgtVideoControl{background-color:#FFFFFF;border:none;"
                                   "border-bottom-right-radius:15px;}");
    // The eight names are joined by commas into one selector, so a single rule sets size, text and
    // picture placement for all of them.
    QStringList squares;
    for (const char* name : kSquareButtons)
        squares << QStringLiteral("QPushButton#%1").arg(QLatin1String(name));
    sheet += squares.join(QLatin1Char(','))
        + QStringLiteral("{min-width:40px;max-width:50px;min-height:40px;max-height:50px;background-color:transparent;"
                         "border:none;color:rgba(170,175,178,255);font:bold 10px \"Microsoft YaHei\";"
                         "text-align:bottom;background-repeat:no-repeat;background-position:top;}");
    // Object name, state, picture.
    const char* const pictures[][3] = {
        { "m_btnLive", "", "ico_stop.png" },
        { "m_btnLive", ":hover", "ico_stop_hover.png" },
        { "m_btnLive", ":disabled", "ico_stop_disable.png" },
        { "m_btnPlayBack", "", "ico_pause.png" },
        { "m_btnPlayBack", ":hover", "ico_pause_hov.png" },
        { "m_btnPlayBack", ":disabled", "ico_pause_disable.png" },
        { "m_btnPlayBack", ":checked", "ico_play.png" },
        { "m_btnPlayBack", ":checked:hover", "ico_play_hov.png" },
        { "m_btnPlayBack", ":checked:disabled", "ico_play_disable.png" },
        { "pBtn_ScreenShot", "", "ico_screenshot.png" },
        { "pBtn_ScreenShot", ":hover", "ico_screenshot_hov.png" },
        { "pBtn_ScreenShot", ":checked", "ico_screenshot_hov.png" },
        { "pBtn_Record", "", "ico_Recording.png" },
        { "pBtn_Record", ":hover", "ico_Recording_hov.png" },
        { "pBtn_Record", ":checked", "ico_Recording_on.png" },
        { "pBtn_Record", ":disabled", "Video/ico_Recording_disable.png" },
        { "pBtn_Talk", "", "ico_duplex.png" },
        { "pBtn_Talk", ":hover", "ico_duplex_hov.png" },
        { "pBtn_Talk", ":checked", "ico_duplex_ing.png" },
        { "pBtn_Talk", ":disabled", "ico_duplex.png" },
        { "pBtn_Download", "", "ico_download.png" },
        { "pBtn_Download", "[downloading=\"false\"]:hover", "ico_download_hov.png" },
        { "pBtn_Download", ":disabled", "ico_download.png" },
        { "pBtn_Ptz", "", "icon_yuntai.png" },
        { "pBtn_Ptz", ":checked:hover", "icon_yuntai_press.png" },
    };
    // Checked pictures pair with the owner's slots: a checked pause button shows play, a checked
    // record or talk button shows the active picture, and the download hover picture appears only
    // while the downloading property is false.
    for (const auto& picture : pictures)
        sheet += QStringLiteral("QPushButton#%1%2{background-image:url(:/Oravin/Assets/Image/%3);}")
                     .arg(QLatin1String(picture[0]), QLatin1String(picture[1]), QLatin1String(picture[2]));
    // pBtn_Vol draws ico_mute while checked, so its checked state is the mute state the owner
    // reads.
    sheet += QStringLiteral(
        "QPushButton#m_btnFocusZoom{background-image:url(:/Jujiao/Assets/Image/jujiao/duijiao.png);}"
        "QPushButton#m_btnFocusZoom:hover{background-image:url(:/Jujiao/Assets/Image/jujiao/duijiao_hover.png);}"
        "QPushButton#pBtn_Quality,QPushButton#pBtn_Speed,QPushButton#pBtn_SwitchTimeLine{"
        "color:rgba(70,191,252,255);border:1px solid #46bffc;border-radius:2px;font-size:12px;"
        "background-color:transparent;}"
        "QPushButton#pBtn_Quality:hover,QPushButton#pBtn_Speed:hover,QPushButton#pBtn_SwitchTimeLine:hover{"
        "border-radius:0px;background-color:rgba(0, 0, 0, 26);}"
        "QPushButton#pBtn_Quality:pressed,QPushButton#pBtn_Speed:pressed,QPushButton#pBtn_SwitchTimeLine:pressed{"
        "border-color:#0093E5;color:#0093E5;}"
        "QPushButton#pBtn_Quality:disabled,QPushButton#pBtn_Speed:disabled,QPushButton#pBtn_SwitchTimeLine:disabled{"
        "border-color:#D8D8D8;color:#B8C2CC;}"
        "QPushButton#pBtn_Vol{border:none;border-image:url(:/Oravin/Assets/Image/ico_voi.png);}"
        "QPushButton#pBtn_Vol:checked{border-image:url(:/Oravin/Assets/Image/ico_mute.png);}"
        "QSlider#sld_Vol::groove:horizontal{height:2px;background:#999999;}"
        "QSlider#sld_Vol::handle:horizontal{width:16px;height:16px;margin:-7px 0;"
        "image:url(:/Oravin/Assets/Image/ico_oval_big.png);}"
        "QSlider#sld_Vol::sub-page:horizontal{background:#3CBDFF;}"
        "QSlider#sld_Vol::sub-page:horizontal:disabled{background:#D8D8D8;}"
        "QSlider#sld_Vol::add-page:horizontal{background:#D8D8D8;}"
        "QPushButton#pBtn_Zoom{border:none;border-image:url(:/Oravin/Assets/Image/ico_zoom.png);}"
        "QPushButton#pBtn_Zoom:hover{border-image:url(:/Oravin/Assets/Image/ico_zoom_hover.png);border-radius:0px;"
        "background-color:rgba(0, 0, 0, 26);}");
    return sheet;
}

// The playback, record and talk buttons are made checkable so their checked state can carry the
// paused, recording and talking pictures.
QPushButton* squareButton(QWidget* parent, const char* name, bool checkable)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setMinimumSize(42, 42);
    button->setMaximumSize(52, 52);
    button->setCheckable(checkable);
    return button;
}

// A fixed size: these controls keep it however narrow the bar gets.
QPushButton* optionButton(QWidget* parent, const char* name, QSize size)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(size);
    return button;
}

// The vertical policy is Minimum for each spacer made here; only the horizontal policy varies.
QSpacerItem* spacer(int width, int height, QSizePolicy::Policy horizontal)
{
    return new QSpacerItem(width, height, horizontal, QSizePolicy::Minimum);
}

} // namespace

void WgtVideoControlForm::setupUi(QWidget* bar)
{
    // The style sheet's first rule selects this object name. The height is fixed at 60, and 1626
    // is only a starting width.
    bar->setObjectName(QStringLiteral("WgtVideoControl"));
    bar->resize(1626, 60);
    bar->setMinimumHeight(60);
    bar->setMaximumHeight(60);
    bar->setMouseTracking(true);
    bar->setWindowOpacity(1.0);
    // Set on the bar, the sheet reaches every child built below.
    bar->setStyleSheet(styleSheet());

    auto* outer = new QHBoxLayout(bar);
    outer->setObjectName(QStringLiteral("horizontalLayout"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    // The outer layout only holds this row, which keeps 6 px between its parts and a 6 px left
    // margin.
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout_4"));
    row->setSpacing(6);
    row->setContentsMargins(6, 0, 0, 0);
    outer->addLayout(row);

    auto* nameBox = new QHBoxLayout;
    nameBox->setObjectName(QStringLiteral("horizontalLayout_10"));
    nameBox->setSpacing(0);
    // Device names come from the cloud and from other accounts: plain text, never markup.
    deviceName = new ElidedLabel(bar);
    deviceName->setObjectName(QStringLiteral("deviceName"));
    // Between kNameMinWidth and 120 px wide, with the text indented 20 px.
    deviceName->setMinimumWidth(kNameMinWidth);
    deviceName->setMaximumWidth(120);
    deviceName->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignVCenter);
    deviceName->setIndent(20);
    nameBox->addWidget(deviceName);
    row->addLayout(nameBox);

    // The row's spare width goes to the left group and the right group in the ratio 5 to 6 (110 px
    // becomes 50 and 60); the name and the badge get no stretch.
    row->addLayout(buildLeft(bar), 5);

    label_screen = new ElidedLabel(bar);
    label_screen->setObjectName(QStringLiteral("label_screen"));
    // Prefers 180 px and can shrink to kBadgeMinWidth, eliding its text as it does.
    label_screen->setPreferredWidth(180);
    label_screen->setMinimumWidth(kBadgeMinWidth);
    label_screen->setMaximumWidth(180);
    label_screen->setFixedHeight(36);
    QFont badgeFont(QStringLiteral("Microsoft YaHei"));
    badgeFont.setWeight(QFont::Normal);
    label_screen->setFont(badgeFont);
    label_screen->setLineWidth(0);
    label_screen->setAlignment(Qt::AlignCenter);
    label_screen->setStyleSheet(
        QStringLiteral("background-color:qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #3ebcff, stop:1 #6ea5ff);"
                       "border-radius:16px;font-size:18px;color:#FFFFFF;"));
    row->addWidget(label_screen);

    row->addLayout(buildRight(bar), 6);
    // Texts are set last because retranslateUi writes to widgets built above.
    retranslateUi(bar);
}

QHBoxLayout* WgtVideoControlForm::buildLeft(QWidget* bar)
{
    auto* box = new QHBoxLayout;
    box->setObjectName(QStringLiteral("horizontalLayout_5"));
    box->setSpacing(6);
    wgt_Left = new QWidget(bar);
    wgt_Left->setObjectName(QStringLiteral("wgt_Left"));
    box->addWidget(wgt_Left);

    auto* buttons = new QHBoxLayout(wgt_Left);
    buttons->setObjectName(QStringLiteral("horizontalLayout_3"));
    buttons->setSpacing(5);
    buttons->setContentsMargins(0, 0, 0, 0);
    m_btnLive = squareButton(wgt_Left, "m_btnLive", false);
    m_btnPlayBack = squareButton(wgt_Left, "m_btnPlayBack", true);
    pBtn_ScreenShot = squareButton(wgt_Left, "pBtn_ScreenShot", false);
    pBtn_Record = squareButton(wgt_Left, "pBtn_Record", true);
    pBtn_Talk = squareButton(wgt_Left, "pBtn_Talk", true);
    pBtn_Download = squareButton(wgt_Left, "pBtn_Download", false);
    m_btnFocusZoom = squareButton(wgt_Left, "m_btnFocusZoom", false);
    pBtn_Ptz = squareButton(wgt_Left, "pBtn_Ptz", false);
    pBtn_Ptz->setStatusTip(QStringLiteral("ptz"));
    // A two-step chord: Ctrl+C followed by Ctrl+S.
    pBtn_Ptz->setShortcut(QKeySequence(QStringLiteral("Ctrl+C, Ctrl+S")));
    pBtn_Speed = optionButton(wgt_Left, "pBtn_Speed", QSize(40, 24));
    // Added left to right in the listed order; the expanding spacer after them takes the rest,
    // keeping them packed to the left.
    for (QPushButton* button : { m_btnLive, m_btnPlayBack, pBtn_ScreenShot, pBtn_Record, pBtn_Talk, pBtn_Download,
             m_btnFocusZoom, pBtn_Ptz, pBtn_Speed })
        buttons->addWidget(button);
    buttons->addSpacerItem(spacer(40, 20, QSizePolicy::Expanding));
    return box;
}

QHBoxLayout* WgtVideoControlForm::buildRight(QWidget* bar)
{
    auto* box = new QHBoxLayout;
    box->setObjectName(QStringLiteral("horizontalLayout_9"));
    box->setSpacing(0);
    wgt_Right = new QWidget(bar);
    wgt_Right->setObjectName(QStringLiteral("wgt_Right"));
    // Preferred, not minimum: the volume slider and the room between the controls give way in a narrow window.
    wgt_Right->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    box->addWidget(wgt_Right);

    auto* items = new QHBoxLayout(wgt_Right);
    items->setObjectName(QStringLiteral("horizontalLayout_2"));
    items->setSpacing(0);
    items->setContentsMargins(0, 0, 6, 0);
    // The leading expanding spacer pushes the right-hand controls to the right edge; the Maximum
    // spacers between them can shrink but never grow.
    items->addSpacerItem(spacer(20, 20, QSizePolicy::Expanding));
    pBtn_SwitchTimeLine = optionButton(wgt_Right, "pBtn_SwitchTimeLine", QSize(50, 20));
    items->addWidget(pBtn_SwitchTimeLine);
    items->addSpacerItem(spacer(20, 20, QSizePolicy::Maximum));
    pBtn_Vol = optionButton(wgt_Right, "pBtn_Vol", QSize(14, 11));
    pBtn_Vol->setCursor(Qt::PointingHandCursor);
    pBtn_Vol->setCheckable(true);
    // Starts checked, showing the mute picture, to match the slider's start value of 0.
    pBtn_Vol->setChecked(true);
    items->addWidget(pBtn_Vol);
    items->addSpacerItem(spacer(1, 20, QSizePolicy::Fixed));
    sld_Vol = new QSlider(Qt::Horizontal, wgt_Right);
    sld_Vol->setObjectName(QStringLiteral("sld_Vol"));
    sld_Vol->setMinimumWidth(kSliderMinWidth);
    sld_Vol->setMaximumWidth(120);
    // 0 to 100, so kUnmutedVolume's 50 sits in the middle.
    sld_Vol->setRange(0, 100);
    sld_Vol->setValue(0);
    items->addWidget(sld_Vol);
    items->addSpacerItem(spacer(20, 20, QSizePolicy::Maximum));
    pBtn_Quality = optionButton(wgt_Right, "pBtn_Quality", QSize(52, 25));
    items->addWidget(pBtn_Quality);
    items->addSpacerItem(spacer(6, 6, QSizePolicy::Fixed));
    pBtn_Zoom = optionButton(wgt_Right, "pBtn_Zoom", QSize(32, 25));
    items->addWidget(pBtn_Zoom);
    items->addSpacerItem(spacer(6, 6, QSizePolicy::Fixed));
    wgt_SplitScreenMode = new WgtSplitScreenMode(wgt_Right);
    wgt_SplitScreenMode->setObjectName(QStringLiteral("wgt_SplitScreenMode"));
    wgt_SplitScreenMode->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    items->addWidget(wgt_SplitScreenMode);
    return box;
}

void WgtVideoControlForm::retranslateUi(QWidget* bar)
{
    // Translated under the context WgtVideoControl, the same one tr() uses in the owner class, so
    // one set of translations serves both.
    auto tr = [](const char* text) { return QCoreApplication::translate("WgtVideoControl", text); };
    bar->setWindowTitle(QStringLiteral("WgtVideoControl"));
    m_btnLive->setText(tr("Stop all"));
    m_btnPlayBack->setText(tr("Pause"));
    pBtn_ScreenShot->setText(tr("Snapshot"));
    pBtn_ScreenShot->setToolTip(tr("Snapshot"));
    pBtn_Record->setText(tr("Record"));
    pBtn_Record->setToolTip(tr("Record"));
    pBtn_Talk->setText(tr("Talk"));
    pBtn_Talk->setToolTip(tr("Talk"));
    pBtn_Download->setText(tr("Download"));
    pBtn_Download->setToolTip(tr("Download recording"));
    m_btnFocusZoom->setText(tr("Focus"));
    pBtn_Ptz->setText(tr("PTZ"));
    pBtn_Ptz->setToolTip(tr("PTZ control"));
    // Starts at 1x, untranslated; the owner rewrites it from GlobalObj when a speed is chosen or a
    // recording resets it.
    pBtn_Speed->setText(QStringLiteral("1x"));
    label_screen->setFullText(tr("Turn the live"));
    // The timeline popup preselects from this text, so it must be one GetPlaybackTypeByText can
    // read.
    pBtn_SwitchTimeLine->setText(tr("Cloud playback"));
    pBtn_Quality->setText(tr("HD"));
    pBtn_Quality->setToolTip(tr("Clarity"));
    pBtn_Zoom->setToolTip(tr("Full screen"));
}
