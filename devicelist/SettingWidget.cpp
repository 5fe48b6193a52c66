/*
 * Builds the more-apps page: a fixed white panel holding a grid with the title in row 1 and three
 * 150-pixel tiles in row 3. Fixed gaps sit between the tiles, and expanding spacers to the right
 * and below hold the tiles at the top left. The store tile checks the camera cache and emits
 * signalMemberManager or shows a tip. The inspection tile turns itself off, records a usage event
 * and emits its signal 60 ms later.
 */
#include "SettingWidget.h"

#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/ZREventName.h"
#include "uikit/CommonUIProxy.h"

#include <QGridLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QTimer>

namespace {

constexpr int kTileSize = 150;

// A fixed-width gap keeps its width between columns; otherwise the height is fixed, for gaps
// between rows.
QSpacerItem* fixedGap(int width, int height, bool fixedWidth)
{
    return fixedWidth ? new QSpacerItem(width, height, QSizePolicy::Fixed, QSizePolicy::Minimum)
                      : new QSpacerItem(width, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
}

} // namespace

SettingWidget::SettingWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("SettingWidget"));
    setWindowTitle(QStringLiteral("SettingWidget"));
    resize(714, 552);
    // Tile looks are chosen by object name, so the names passed to addTile must match these
    // selectors.
    setStyleSheet(QStringLiteral(
        "#SettingWidget,#m_pSettingWidget{background-color:rgb(255,255,255);border:none;border-radius:8px;}"
        "#m_pBtnDigitalStore,#m_pBtnVedioInspection,#m_pBtnMore{background-color:#F5F5F5;border:none;"
        "border-radius:8px;}"
        "#m_pBtnDigitalStore:hover,#m_pBtnVedioInspection:hover,#m_pBtnMore:hover{"
        "background-color:rgba(230,235,240,255);}"
        // The picture fills the upper part of the tile; the padding puts the name under it.
        "#m_pBtnDigitalStore,#m_pBtnVedioInspection{background-repeat:no-repeat;background-position:top left;"
        "background-origin:border;padding-top:100px;padding-bottom:15px;color:#757575;font:bold 17px "
        "\"Microsoft YaHei\";}"
        "#m_pBtnDigitalStore{background-image:url(:/Oravin/Assets/Image/digital_store.png);}"
        "#m_pBtnVedioInspection{background-image:url(:/Oravin/Assets/Image/device_inpection.png);}"
        "#m_pBtnMore{background-image:url(:/Oravin/Assets/Image/img_more.png);background-position:center;"
        "background-repeat:no-repeat;}"
        "#label{color:#757575;font-size:18px;font-weight:bold;font-family:\"Microsoft YaHei\";}"));
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("m_pSettingWidget"));
    panel->setGeometry(0, 0, 711, 551);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    auto* title = new QLabel(tr("场景应用"), panel);
    title->setObjectName(QStringLiteral("label"));
    QFont titleFont(QStringLiteral("Microsoft YaHei"));
    titleFont.setBold(true);
    title->setFont(titleFont);
    grid->addWidget(title, 1, 1, 1, 2);
    // The store tile spans columns 1 and 2, and the other tiles sit in columns 4 and 6. The gaps
    // in columns 3 and 5 are fixed at 20 pixels.
    m_digitalStore = addTile(panel, "m_pBtnDigitalStore", tr("数字店铺"));
    grid->addWidget(m_digitalStore, 3, 1, 2, 2);
    m_videoInspection = addTile(panel, "m_pBtnVedioInspection", tr("视频巡检"));
    grid->addWidget(m_videoInspection, 3, 4, 2, 1);
    m_more = addTile(panel, "m_pBtnMore", QString());
    grid->addWidget(m_more, 3, 6, 2, 1);
    grid->addItem(fixedGap(20, 5, false), 0, 1);
    grid->addItem(fixedGap(20, 12, false), 2, 1);
    grid->addItem(fixedGap(40, 20, true), 3, 0);
    grid->addItem(fixedGap(20, 20, true), 4, 3);
    grid->addItem(fixedGap(20, 20, true), 4, 5);
    grid->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 7);
    // These vertical spacers in row 5 take the leftover height, keeping the tiles at their fixed
    // size near the top.
    for (int column : { 1, 4, 6 })
        grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, column);

    m_more->setEnabled(false);
    connect(m_digitalStore, &QPushButton::clicked, this, &SettingWidget::slotDigitalStoreClicked);
    connect(m_videoInspection, &QPushButton::clicked, this, &SettingWidget::slotVideoInspectionClicked,
        Qt::DirectConnection);
}

QPushButton* SettingWidget::addTile(QWidget* panel, const char* objectName, const QString& text)
{
    auto* tile = new QPushButton(text, panel);
    tile->setObjectName(QString::fromLatin1(objectName));
    tile->setFixedSize(kTileSize, kTileSize);
    return tile;
}

bool SettingWidget::hasFaceDetectionDevice() const
{
    // Reads the whole cache at each call. An empty cache answers false, so the store tile then
    // shows the tip.
    for (const CameraInfo& device : GetAllCameraInfo()) {
        if (device.supportsFaceDetection)
            return true;
    }
    return false;
}

void SettingWidget::slotDigitalStoreClicked()
{
    if (hasFaceDetectionDevice())
        emit signalMemberManager();
    else
        CommonUIProxy::showFailTip(tr("您的账号没有该功能的使用权限"), this);
}

void SettingWidget::slotVideoInspectionClicked()
{
    m_videoInspection->setEnabled(false);
    // The timer's context is this widget, so it never fires after the page is destroyed. Clicks
    // within the 60 ms hit a disabled tile and are lost.
    QTimer::singleShot(kInspectionDelayMs, this, [this] {
        emit signalVideoInspection();
        m_videoInspection->setEnabled(true);
    });
    // The usage event is pushed at the click, before the delayed signal.
    Base::CSingleton<VnDataCore>::Instance().PushUsageEvent(ZREventName::getInstance().inspection_enter_Pcind);
}

void SettingWidget::paintEvent(QPaintEvent* event)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    // Drawing the style primitive makes the style sheet's background and rounded border show on
    // this QWidget subclass.
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
    QWidget::paintEvent(event);
}
