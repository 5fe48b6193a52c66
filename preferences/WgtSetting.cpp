#include "WgtSetting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kTriangleLeft = 55;

} // namespace

WgtSetting::WgtSetting(QWidget* parent)
    : DropDownMenu(QStringLiteral("WgtSetting"), parent)
{
    setWindowTitle(QStringLiteral("WgtSetting"));
    resize(132, 351);

    buildColumn(6, QMargins(0, 6, 0, 0));
    const QString blanks = QStringLiteral("    ");
    addEntry("pBtnUserManual", tr("使用指南"), [this] { emit signalUserManual(); });
    addEntry("pBtnRecordDown", tr("下载中心"), [this] { emit signalRecordDown(); });
    QPushButton* chgPswd = addEntry("pBtnChgPswd", blanks + tr("修改密码"), [this] { emit signalShowChgPswdWnd(); });
    QPushButton* feedBack = addEntry("pBtnFeedBack", blanks + tr("意见反馈"), [this] { emit signalFeedBack(); });
    m_checkUpdate = addEntry("pBtnCheckUpdate", blanks + tr("检查更新"), [this] { emit signalShowCheckUpdateWnd(); });
    m_setting = addEntry("pBtnSetting", blanks + tr("设置"), [this] { emit signalShowPathSettingWnd(); });
    QPushButton* about = addEntry("pBtnAbout", blanks + tr("关于"), [this] { emit signalShowAboutWnd(); });
    QPushButton* chgLanguage
        = addEntry("pBtnChgLanguage", blanks + tr("切换语言"), [this] { emit signalChangeLanguage(); });
    for (QPushButton* button : { chgPswd, feedBack, m_checkUpdate, m_setting, about, chgLanguage })
        button->setLayoutDirection(Qt::RightToLeft);
    chgLanguage->setMaximumHeight(32);
    m_setting->setAutoDefault(false);
    entries()->addItem(new QSpacerItem(95, 7, QSizePolicy::Minimum, QSizePolicy::Expanding));

    adjustMenuSize();
    m_triangle.load(QStringLiteral(":/Title/Assets/Image/Title/icon_drop_down_triangle.png"));
}

void WgtSetting::adjustMenuSize()
{
    for (const char* name : { "pBtnAbout", "pBtnChgLanguage", "pBtnChgPswd", "pBtnFeedBack", "pBtnRecordDown" }) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        button->hide();
        button->setEnabled(false);
    }
    int width = 0;
    for (const char* name : { "pBtnSetting", "pBtnChgPswd", "pBtnCheckUpdate", "pBtnAbout", "pBtnChgLanguage",
             "pBtnRecordDown", "pBtnUserManual" }) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        if (!button->isEnabled())
            continue;
        // The style sheet's font, leading blanks included.
        button->ensurePolished();
        width = std::max(width, button->fontMetrics().horizontalAdvance(button->text()));
    }
    // As tall as the shown entries need at their full height, with the margin below the last one.
    layout()->activate();
    resize(width + 63, layout()->sizeHint().height());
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
