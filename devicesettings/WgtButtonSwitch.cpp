/*
 * Builds the row of settings tabs: six checkable buttons in a framed horizontal row, each added to
 * one exclusive QButtonGroup under its fixed tab id, with a stretch after them so they pack to the
 * left. A user click reaches the group's idClicked and is passed on as signalSwitchButton with
 * that id. The visibility and check setters look buttons up in the same group by id, so the ids in
 * the tab table drive both the signal and every lookup.
 */
#include "WgtButtonSwitch.h"

#include <QButtonGroup>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>

namespace {

const char* const kStyle = R"(
QWidget#WgtButtonSwitch, QFrame#fm_Main { background: #FFFFFF; }
QPushButton { border: none; color: rgb(61,82,102); font: 16px "Microsoft YaHei", "Noto Sans CJK SC"; text-align: center; }
QPushButton:hover { color: rgb(40,177,255); }
QPushButton:checked { color: rgb(40,177,255); border-bottom: 2px solid rgb(40,177,255); border-radius: 1px; }
)";

struct TabEntry {
    const char* objectName;
    const char* text;
    int id;
};

} // namespace

WgtButtonSwitch::WgtButtonSwitch(QWidget* parent)
    : QWidget(parent)
    , m_group(new QButtonGroup(this))
{
    setObjectName(QStringLiteral("WgtButtonSwitch"));
    setWindowTitle(QStringLiteral("WgtButtonSwitch"));
    resize(1034, 49);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("fm_Main"));
    frame->setMinimumSize(100, 34);
    frame->setFixedHeight(34);
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* row = new QHBoxLayout(frame);
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    row->setContentsMargins(0, 0, 0, 0);

    // Visual order; the ids are fixed so that later pages keep their tabs.
    const TabEntry tabs[kTabCount] = {
        { "pBtn_BasicSetting", QT_TR_NOOP("Basic Setting"), BasicTab },
        { "pBtn_OsdSetting", QT_TR_NOOP("OSD设置"), OsdTab },
        { "pBtn_DetectSetting", QT_TR_NOOP("高空抛物设置"), DetectTab },
        { "pBtn_SensitivitySetting", QT_TR_NOOP("Sensitivity settings"), SensitivityTab },
        { "pBtn_StorageSetting", QT_TR_NOOP("Storage Setting"), StorageTab },
        { "pBtn_PassengerFlow", QT_TR_NOOP("Passenger flow statistics"), PassengerFlowTab },
    };
    // The text marked with QT_TR_NOOP is translated here at run time, and each button joins the
    // group under its tab id rather than its place in the row.
    for (const TabEntry& tab : tabs) {
        auto* button = new QPushButton(tr(tab.text), frame);
        button->setObjectName(QString::fromLatin1(tab.objectName));
        button->setFixedSize(100, 32);
        button->setCheckable(true);
        row->addWidget(button);
        m_group->addButton(button, tab.id);
    }
    row->addStretch(1);
    // With the group exclusive, checking one tab unchecks the one before; the basic tab starts
    // checked so some tab always is.
    m_group->setExclusive(true);
    m_group->button(BasicTab)->setChecked(true);

    // idClicked comes from user clicks, not from setChecked, so checking a tab in code switches no
    // page.
    connect(m_group, &QButtonGroup::idClicked, this,
        [this](int id) { emit signalSwitchButton(id); });
}

void WgtButtonSwitch::setButtonVisible(VnBoolean visible, int index)
{
    // Index -1 applies the visibility to every button in the group.
    if (index == -1) {
        for (QAbstractButton* button : m_group->buttons())
            button->setVisible(visible != 0);
        return;
    }
    // button() gives null for an id the group does not hold, so such an index is ignored.
    if (QAbstractButton* button = m_group->button(index))
        button->setVisible(visible != 0);
}

void WgtButtonSwitch::setButtonChecked(VnBoolean checked, int index)
{
    // -1 is taken as the basic tab, so 0 and -1 act alike.
    if (index == -1)
        index = BasicTab;
    if (QAbstractButton* button = m_group->button(index))
        button->setChecked(checked != 0);
}

// The tab is shown as well as checked, because setButtonVisible may have hidden every tab. No
// signal follows, so the caller must switch the page itself.
void WgtButtonSwitch::checkFirstButton()
{
    QAbstractButton* first = m_group->button(BasicTab);
    first->show();
    first->setChecked(true);
}
