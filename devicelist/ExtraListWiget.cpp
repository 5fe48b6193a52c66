/*
 * Builds in code a fixed-width side menu: one style sheet, an outer layout holding a panel, and a
 * grid in it with a back button and four checkable picture buttons. The four buttons join an
 * exclusive QButtonGroup under their ButtonId, and each one's clicked signal is forwarded as its
 * own signal. The back button emits signalBackStore and then checks member management again.
 * paintEvent draws the style sheet's background, which the rounded white panel needs.
 */
#include "ExtraListWiget.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QVBoxLayout>

namespace {

// Shared by the widget, the panel and the buttons, so each column is exactly 80 px wide.
constexpr int kWidth = 80;

// The picture is the button's whole face; the padding puts the name under the drawing.
QString buttonRules(const char* objectName, const char* picture)
{
    // %1 is the object name, so each rule applies to one button only; %2 is the picture's file
    // name.
    return QStringLiteral("QPushButton#%1{border:none;background:transparent;color:rgba(170,175,178,255);"
                          "font:bold 13px;padding-top:44px;border-image:url(:/Oravin/Assets/Image/%2);}"
                          "QPushButton#%1:hover{background-color:#EBF5FF;}"
                          "QPushButton#%1:checked{background-color:#EBF5FF;border-bottom:2px solid;"
                          "border-radius:1px;}")
        .arg(QLatin1String(objectName), QLatin1String(picture));
}

} // namespace

ExtraListWiget::ExtraListWiget(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("ExtraListWiget"));
    setWindowTitle(QStringLiteral("ExtraListWiget"));
    resize(kWidth, 715);
    // Equal minimum and maximum widths fix the width at 80 while the height is left free.
    setMinimumSize(kWidth, 0);
    setMaximumSize(kWidth, QWIDGETSIZE_MAX);
    setStyleSheet(QStringLiteral("#ExtraListWiget,#m_pExtraListWiget{background-color:rgb(255,255,255);border:none;"
                                 "border-top-left-radius:8px;border-bottom-left-radius:8px;}"
                                 "QPushButton#m_pBtnBackStore{background-color:rgb(255,255,255);border:none;"
                                 "color:rgb(61,82,102);font-size:14px;font-family:\"Microsoft YaHei\";}"
                                 "QPushButton#m_pBtnBackStore:hover{background-color:rgba(230,235,240,255);}")
        + buttonRules("m_pBtnMemberManager", "icon_vip.png") + buttonRules("m_pBtnAnalysis", "icon_klfx2.png")
        + buttonRules("m_pBtnAssistant", "icon_dygl.png") + buttonRules("m_pBtnSettings", "icon_tcpz.png"));
    auto* outer = new QVBoxLayout(this);
    outer->setObjectName(QStringLiteral("verticalLayout"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* panel = new QWidget(this);
    panel->setObjectName(QStringLiteral("m_pExtraListWiget"));
    panel->setMinimumSize(kWidth, 0);
    panel->setMaximumSize(kWidth, QWIDGETSIZE_MAX);
    outer->addWidget(panel);
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QStringLiteral("gridLayout_2"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    // Grid rows: spacer 0, back button 1, spacer 2, buttons 3 to 6, expanding spacer 7.
    grid->addItem(new QSpacerItem(20, 8, QSizePolicy::Minimum, QSizePolicy::Fixed), 0, 0);
    auto* back = new QPushButton(tr("<  返回"), panel);
    back->setObjectName(QStringLiteral("m_pBtnBackStore"));
    back->setFixedSize(kWidth, 30);
    grid->addWidget(back, 1, 0);
    grid->addItem(new QSpacerItem(20, 15, QSizePolicy::Minimum, QSizePolicy::Fixed), 2, 0);
    // Each entry pairs an object name that the style sheet rules select with its text and the
    // signal its click forwards.
    const struct {
        const char* name;
        QString text;
        void (ExtraListWiget::*signal)();
    } entries[] = {
        { "m_pBtnMemberManager", tr("会员管理"), &ExtraListWiget::signalMemberManager },
        { "m_pBtnAnalysis", tr("客流分析"), &ExtraListWiget::signalAnalysis },
        { "m_pBtnAssistant", tr("店员管理"), &ExtraListWiget::signalAsistants },
        { "m_pBtnSettings", tr("设置"), &ExtraListWiget::signalDigitalStoreSettings },
    };
    // Ids count up from MemberManager in table order, so the table's order must follow ButtonId;
    // button id then sits in grid row 3 + id.
    int id = MemberManager;
    for (const auto& entry : entries) {
        auto* button = new QPushButton(entry.text, panel);
        button->setObjectName(QString::fromLatin1(entry.name));
        button->setCheckable(true);
        // Settings gets only a minimum size, so it alone may grow past 80 × 80.
        if (id == Settings)
            button->setMinimumSize(kWidth, kWidth);
        else
            button->setFixedSize(kWidth, kWidth);
        grid->addWidget(button, 3 + id, 0);
        m_group->addButton(button, id++);
        // Connects a signal to a signal: a click is re-emitted as that entry's signal with nothing
        // done in between.
        connect(button, &QPushButton::clicked, this, entry.signal);
    }
    grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 7, 0);
    // The group is exclusive, so checking member management leaves the other three unchecked.
    m_group->button(MemberManager)->setChecked(true);
    connect(back, &QPushButton::clicked, this, &ExtraListWiget::slotBackStoreClicked);
}

void ExtraListWiget::slotBackStoreClicked()
{
    emit signalBackStore();
    // After going back, the menu again shows member management as checked.
    slotMemberButton();
}

void ExtraListWiget::slotMemberButton()
{
    m_group->button(MemberManager)->setChecked(true);
}

void ExtraListWiget::paintEvent(QPaintEvent* event)
{
    // A QWidget subclass does not paint its style sheet background by itself; drawing PE_Widget
    // makes the rounded white panel appear.
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
