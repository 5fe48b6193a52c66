/*
 * Builds the language page around one choice in the combo box m_language. The constructor selects
 * the entry matching the stored language, and on_pBtnSure_clicked writes the chosen one back
 * through vn::SetLanguage before emitting signalClose. Cancel and close only emit signalClose,
 * leaving the stored language as it was. All three buttons reach their slots through
 * connectSlotsByName by object name, so these names must match the slot names in the header.
 */
#include "WgtChangeLanguage.h"

#include "provider/sharedata/Language.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const char* const kStyle = R"(
#wgtTitle { background: #FAFAFA; border-bottom: 1px solid #E5E5E5; }
#labelTitle { font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 16px; color: #333333; }
#pBtnClose { border: none; image: url(:/Oravin/Assets/Image/close.png); }
#pBtnClose:hover { background: #F5F5F5; }
#widget { background: #FFFFFF; }
#labLanguage, #cBoxLanguage { font-size: 14px; color: #333333; }
#labTip { font-size: 12px; color: #666666; }
#cBoxLanguage QAbstractItemView::item { height: 32px; font-family: "Microsoft YaHei", "Noto Sans CJK SC"; font-size: 12px; }
#wgtBottom { background: #FAFAFA; }
#pBtnSure, #pBtnCancel { background: #3CBDFF; border-radius: 18px; color: #FFFFFF; font-size: 14px; }
#pBtnSure:hover, #pBtnCancel:hover { background: #00A1FF; }
)";

// WA_StyledBackground makes these plain QWidgets paint the background that their object name
// selects in kStyle.
QWidget* styled(const char* name, QWidget* parent)
{
    auto* widget = new QWidget(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setAttribute(Qt::WA_StyledBackground);
    return widget;
}

} // namespace

WgtChangeLanguage::WgtChangeLanguage(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("WgtChangeLanguage"));
    setFixedSize(354, 236);
    setStyleSheet(QLatin1String(kStyle));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    QWidget* title = styled("wgtTitle", this);
    title->setFixedHeight(48);
    auto* titleRow = new QHBoxLayout(title);
    titleRow->setObjectName(QStringLiteral("horizontalLayout"));
    titleRow->addStretch();
    auto* caption = new QLabel(tr("切换语言"), title);
    caption->setObjectName(QStringLiteral("labelTitle"));
    titleRow->addWidget(caption);
    titleRow->addStretch();
    auto* close = new QPushButton(title);
    close->setObjectName(QStringLiteral("pBtnClose"));
    close->setFixedSize(26, 26);
    titleRow->addWidget(close);
    column->addWidget(title);

    QWidget* middle = styled("widget", this);
    auto* middleColumn = new QVBoxLayout(middle);
    // Room for the box and its tip under it within the page's fixed height.
    middleColumn->setContentsMargins(9, 16, 9, 16);
    auto* form = new QWidget(middle);
    form->setObjectName(QStringLiteral("widget_2"));
    auto* grid = new QGridLayout(form);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setContentsMargins(0, 0, 0, 0);
    auto* label = new QLabel(tr("语言"), form);
    label->setObjectName(QStringLiteral("labLanguage"));
    grid->addWidget(label, 0, 0, Qt::AlignRight | Qt::AlignVCenter);
    m_language = new QComboBox(form);
    m_language->setObjectName(QStringLiteral("cBoxLanguage"));
    m_language->setFixedSize(222, 30);
    // Order matters: index 0 is Simplified Chinese and index 1 English, as the selection at the
    // end of the constructor assumes. The sure slot compares the text instead.
    m_language->addItems({ tr("简体中文"), tr("English") });
    grid->addWidget(m_language, 0, 1);
    auto* tip = new QLabel(tr("重启后生效"), form);
    tip->setObjectName(QStringLiteral("labTip"));
    grid->addWidget(tip, 1, 1);
    middleColumn->addWidget(form, 0, Qt::AlignCenter);
    column->addWidget(middle, 1);

    QWidget* bottom = styled("wgtBottom", this);
    bottom->setFixedHeight(64);
    auto* buttons = new QHBoxLayout(bottom);
    buttons->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttons->addStretch();
    // Each pair holds a C string object name and a translated label. The names must match the
    // on_..._clicked slots, or the buttons do nothing.
    for (const auto& [name, text] : { std::pair { "pBtnSure", tr("确定") }, std::pair { "pBtnCancel", tr("取消") } }) {
        auto* button = new QPushButton(text, bottom);
        button->setObjectName(QLatin1String(name));
        button->setFixedSize(122, 36);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    column->addWidget(bottom);

    // This list view replaces the default view, so kStyle's item rule with 32 px rows applies to
    // the popup, and its own font is set to 14 px.
    auto* popup = new QListView(m_language);
    QFont popupFont = popup->font();
    popupFont.setPixelSize(14);
    popup->setFont(popupFont);
    m_language->setView(popup);
    // The view's parent is the popup frame the combo box made around it. This block zeroes that
    // frame's margins, drops its shadow and sets its border colour, and it is skipped when there
    // is no such frame.
    if (QWidget* container = m_language->view()->parentWidget()) {
        if (container->layout())
            container->layout()->setContentsMargins(0, 0, 0, 0);
        container->setWindowFlag(Qt::NoDropShadowWindowHint);
        container->setStyleSheet(QStringLiteral("border-color:#e0e0e0;"));
    }
    // Index 0 only when the stored value equals tr("chinese"); any other stored value, empty
    // included, selects English.
    m_language->setCurrentIndex(QString::fromUtf8(vn::GetLanguage()) == tr("chinese") ? 0 : 1);
    QMetaObject::connectSlotsByName(this);
}

void WgtChangeLanguage::on_pBtnSure_clicked()
{
    // Stores "chinese" or "english". Nothing on the page changes now; the tip tells the user the
    // language takes effect after a restart.
    vn::SetLanguage(m_language->currentText() == tr("简体中文") ? "chinese" : "english");
    emit signalClose();
}

void WgtChangeLanguage::on_pBtnCancel_clicked()
{
    emit signalClose();
}

void WgtChangeLanguage::on_pBtnClose_clicked()
{
    emit signalClose();
}
