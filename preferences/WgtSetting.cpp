#include "WgtSetting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTriangleLeft = 55;

const char* const kStyle = R"(
#WgtSetting { border-image: url(:/Image/back.png) 8 8 8 8; border-width: 8px; }
QPushButton { background: transparent; font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 14px;
  color: #333333; text-align: left; padding-left: 16px; border-style: solid; }
QPushButton:hover { background: #F3F6F9; }
QPushButton:pressed { background: #F5F5F5; }
)";

} // namespace

WgtSetting::WgtSetting(QWidget* parent)
    : DropDownMenu(parent)
{
    setObjectName(QStringLiteral("WgtSetting"));
    setWindowTitle(QStringLiteral("WgtSetting"));
    setStyleSheet(QLatin1String(kStyle));
    resize(132, 351);

    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(8, 8, 8, 8);
    // Room for the triangle.
    layout->addItem(new QSpacerItem(95, 6, QSizePolicy::Minimum, QSizePolicy::Fixed));
    auto* column = new QWidget(this);
    column->setObjectName(QStringLiteral("widget"));
    auto* entries = new QVBoxLayout(column);
    entries->setObjectName(QStringLiteral("verticalLayout_2"));
    entries->setSpacing(6);
    entries->setContentsMargins(0, 6, 0, 0);
    layout->addWidget(column);

    const QString blanks = QStringLiteral("    ");
    m_userManual = addButton("pBtnUserManual", tr("使用指南"), false);
    QPushButton* recordDown = addButton("pBtnRecordDown", tr("下载中心"), false);
    QPushButton* chgPswd = addButton("pBtnChgPswd", blanks + tr("修改密码"), true);
    QPushButton* feedBack = addButton("pBtnFeedBack", blanks + tr("意见反馈"), true);
    m_checkUpdate = addButton("pBtnCheckUpdate", blanks + tr("检查更新"), true);
    m_setting = addButton("pBtnSetting", blanks + tr("设置"), true);
    QPushButton* about = addButton("pBtnAbout", blanks + tr("关于"), true);
    QPushButton* chgLanguage = addButton("pBtnChgLanguage", blanks + tr("切换语言"), true);
    chgLanguage->setMaximumHeight(32);
    m_setting->setAutoDefault(false);
    entries->addItem(new QSpacerItem(95, 7, QSizePolicy::Minimum, QSizePolicy::Expanding));

    addEntry(m_userManual, [this] { emit signalUserManual(); });
    addEntry(recordDown, [this] { emit signalRecordDown(); });
    addEntry(chgPswd, [this] { emit signalShowChgPswdWnd(); });
    addEntry(feedBack, [this] { emit signalFeedBack(); });
    addEntry(m_checkUpdate, [this] { emit signalShowCheckUpdateWnd(); });
    addEntry(m_setting, [this] { emit signalShowPathSettingWnd(); });
    addEntry(about, [this] { emit signalShowAboutWnd(); });
    addEntry(chgLanguage, [this] { emit signalChangeLanguage(); });

    adjustMenuSize();
    m_triangle.load(QStringLiteral(":/Title/Assets/Image/Title/icon_drop_down_triangle.png"));
}

QPushButton* WgtSetting::addButton(const char* name, const QString& text, bool rightToLeft)
{
    QWidget* column = findChild<QWidget*>(QStringLiteral("widget"));
    auto* button = new QPushButton(text, column);
    button->setObjectName(QLatin1String(name));
    button->setMinimumHeight(32);
    if (rightToLeft)
        button->setLayoutDirection(Qt::RightToLeft);
    column->layout()->addWidget(button);
    return button;
}

void WgtSetting::adjustMenuSize()
{
    for (const char* name : { "pBtnAbout", "pBtnChgLanguage", "pBtnChgPswd", "pBtnFeedBack", "pBtnRecordDown" }) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        button->hide();
        button->setEnabled(false);
    }
    int height = 42;
    int width = 0;
    for (const char* name : { "pBtnSetting", "pBtnChgPswd", "pBtnCheckUpdate", "pBtnAbout", "pBtnChgLanguage",
             "pBtnRecordDown", "pBtnUserManual" }) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        if (!button->isEnabled())
            continue;
        // The style sheet's font, leading blanks included.
        button->ensurePolished();
        width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()));
        height += 30;
    }
    resize(width + 63, height);
}

void WgtSetting::func_isShowRedDot(bool isShowRedDot)
{
    if (isShowRedDot)
        m_checkUpdate->setIcon(QIcon(QStringLiteral(":/Oravin/Assets/Image/red_dot.png")));
    show();
}

void WgtSetting::paintEvent(QPaintEvent* event)
{
    DropDownMenu::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::transparent);
    painter.drawPixmap(kTriangleLeft, 0, m_triangle);
}
