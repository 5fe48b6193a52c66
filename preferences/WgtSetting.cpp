/*
 * Builds the title bar's settings drop-down on DropDownMenu: eight named entries, then
 * adjustMenuSize hides and disables five of them and sizes the menu to the remaining texts. Each
 * click slot passes its own signal to choose, which hands the base's announceThenHide a lambda
 * that emits that signal through a member pointer. The slots are bound by object name, so each
 * entry's name must match its on_<name>_clicked slot. paintEvent draws a triangle pixmap on top of
 * the base painting.
 */
#include "WgtSetting.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Left edge of the triangle pixmap, in pixels from the menu's left; it is drawn at the top edge, y
// 0.
constexpr int kTriangleLeft = 55;

// Every entry's text starts 20 px further in than the shared menu look has it.
// The right-to-left entries have their paddings mirrored: their indent is the
// right padding, and their left padding is the small one at their far end.
const char* const kTextIndent = "#pBtnUserManual, #pBtnRecordDown { padding-left: 36px; }"
                                "#pBtnChgPswd, #pBtnFeedBack, #pBtnCheckUpdate, #pBtnSetting, #pBtnAbout, "
                                "#pBtnChgLanguage { padding-left: 3px; padding-right: 23px; }";

} // namespace

WgtSetting::WgtSetting(QWidget* parent)
    : DropDownMenu(QStringLiteral("WgtSetting"), parent)
{
    setWindowTitle(QStringLiteral("WgtSetting"));
    // Appended after the base's sheet, so these rules win over earlier rules of equal weight for
    // the same properties.
    setStyleSheet(styleSheet() + QLatin1String(kTextIndent));
    resize(132, 351);

    buildColumn(6, QMargins(0, 6, 0, 0));
    // The blanks are part of the entry text, so they widen it and count when adjustMenuSize
    // measures the widest text.
    const QString blanks = QStringLiteral("    ");
    addEntry("pBtnUserManual", tr("使用指南"), {});
    addEntry("pBtnRecordDown", tr("下载中心"), {});
    QPushButton* chgPswd = addEntry("pBtnChgPswd", blanks + tr("修改密码"), {});
    QPushButton* feedBack = addEntry("pBtnFeedBack", blanks + tr("意见反馈"), {});
    m_checkUpdate = addEntry("pBtnCheckUpdate", blanks + tr("检查更新"), {});
    m_setting = addEntry("pBtnSetting", blanks + tr("设置"), {});
    QPushButton* about = addEntry("pBtnAbout", blanks + tr("关于"), {});
    QPushButton* chgLanguage = addEntry("pBtnChgLanguage", blanks + tr("切换语言"), {});
    // The direction applies to the whole button, so an icon set later, such as the red dot, is
    // laid out mirrored as well.
    for (QPushButton* button : { chgPswd, feedBack, m_checkUpdate, m_setting, about, chgLanguage })
        button->setLayoutDirection(Qt::RightToLeft);
    chgLanguage->setMaximumHeight(32);
    // Keeps this entry from becoming a default button that the Enter key would press.
    m_setting->setAutoDefault(false);
    // The expanding spacer takes any extra height below the last entry, keeping the entries packed
    // at the top.
    entries()->addItem(new QSpacerItem(95, 7, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Must run after every entry exists: it looks buttons up by name and uses the result without a
    // null check.
    adjustMenuSize();
    m_triangle.load(QStringLiteral(":/Title/Assets/Image/Title/icon_drop_down_triangle.png"));
    // Binds each on_<objectName>_clicked slot to its button; the hidden entries are bound too but
    // stay disabled.
    QMetaObject::connectSlotsByName(this);
}

void WgtSetting::choose(void (WgtSetting::*signal)())
{
    // The member pointer is captured by value, so the lambda emits the chosen signal whenever
    // announceThenHide runs it.
    announceThenHide([this, signal] { (this->*signal)(); });
}

void WgtSetting::on_pBtnUserManual_clicked()
{
    choose(&WgtSetting::signalUserManual);
}

void WgtSetting::on_pBtnRecordDown_clicked()
{
    choose(&WgtSetting::signalRecordDown);
}

void WgtSetting::on_pBtnChgPswd_clicked()
{
    choose(&WgtSetting::signalShowChgPswdWnd);
}

void WgtSetting::on_pBtnFeedBack_clicked()
{
    choose(&WgtSetting::signalFeedBack);
}

void WgtSetting::on_pBtnCheckUpdate_clicked()
{
    choose(&WgtSetting::signalShowCheckUpdateWnd);
}

void WgtSetting::on_pBtnSetting_clicked()
{
    choose(&WgtSetting::signalShowPathSettingWnd);
}

void WgtSetting::on_pBtnAbout_clicked()
{
    choose(&WgtSetting::signalShowAboutWnd);
}

void WgtSetting::on_pBtnChgLanguage_clicked()
{
    choose(&WgtSetting::signalChangeLanguage);
}

void WgtSetting::adjustMenuSize()
{
    // These five stay in the menu but are hidden and disabled; the measuring loop below skips them
    // because they are disabled.
    for (const char* name : { "pBtnAbout", "pBtnChgLanguage", "pBtnChgPswd", "pBtnFeedBack", "pBtnRecordDown" }) {
        auto* button = findChild<QPushButton*>(QLatin1String(name));
        button->hide();
        button->setEnabled(false);
    }
    int width = 0;
    // Only enabled entries count. As built, that leaves pBtnSetting, pBtnCheckUpdate and
    // pBtnUserManual.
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
    // If the widest measured text is 60 px wide, the menu becomes 123 px wide; the height is the
    // layout's hint once it is activated.
    resize(width + 63, layout()->sizeHint().height());
}

void WgtSetting::func_isShowRedDot(bool isShowRedDot)
{
    // False does not clear the icon: a dot set earlier stays until something else replaces it.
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
    // Drawn after the base painting, so the triangle lies on top of it.
    painter.drawPixmap(kTriangleLeft, 0, m_triangle);
}
