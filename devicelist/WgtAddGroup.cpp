/*
 * Builds the add-group window and keeps its two camera lists in step with the checkboxes.
 * fillCameraList fills the left list with one checkbox row per named camera, storing the device id
 * on the row, and then shows the window. Each checkbox change rebuilds the right list and
 * m_selectedIds from scratch, in left-list order. slotAddGroup sends the typed name and those ids
 * to PersonalNetMgr with the buttons off, then shows a toast and emits the outcome. On success it
 * closes the window, which unchecks and empties the left list so the next fillCameraList starts
 * from nothing.
 */
#include "WgtAddGroup.h"

#include "devicerecords/CameraInfoCache.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "storeclient/PersonalNetMgr.h"
#include "uikit/ZRToastDlg.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kTag[] = "WgtAddGroup";
constexpr int kRowHeight = 30;
constexpr int kToastSeconds = 1;
// Qt::UserRole is the first role Qt leaves free for application data, so the device id never
// collides with the row's display text.
constexpr int kDeviceIdRole = Qt::UserRole;

// Puts a list in a white panel with an 11 px grid margin. The lists come from the constructor
// without a parent, so setParent here is what makes the panel own them.
QWidget* listPanel(QWidget* parent, const char* objectName, const char* gridName, QListWidget* list)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(QString::fromLatin1(objectName));
    panel->setMinimumSize(251, 221);
    panel->setMaximumWidth(500);
    panel->setStyleSheet(QStringLiteral("background-color: rgb(255, 255, 255);"));
    auto* grid = new QGridLayout(panel);
    grid->setObjectName(QString::fromLatin1(gridName));
    grid->setSpacing(6);
    grid->setContentsMargins(11, 11, 11, 11);
    list->setParent(panel);
    grid->addWidget(list, 0, 0);
    return panel;
}

// Stacks a centered 40 px title over the panel. The layout has no parent until the caller adds it
// to another layout, which then takes it over.
QVBoxLayout* listColumn(const char* layoutName, QLabel* title, QWidget* panel)
{
    auto* column = new QVBoxLayout;
    column->setObjectName(QString::fromLatin1(layoutName));
    column->setSpacing(6);
    // Keeps the default top and bottom margins and replaces only the left and right ones with 9.
    column->setContentsMargins(9, column->contentsMargins().top(), 9, column->contentsMargins().bottom());
    title->setFixedHeight(40);
    title->setMaximumWidth(500);
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addWidget(panel);
    return column;
}

QPushButton* fixedButton(QWidget* parent, const char* objectName, const QString& text, const QSize& size)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(objectName));
    button->setFixedSize(size);
    return button;
}

// Gives null when the row's widget is missing or is not a QCheckBox, so callers must test the
// result.
QCheckBox* checkBoxOf(QListWidget* list, int row)
{
    return qobject_cast<QCheckBox*>(list->itemWidget(list->item(row)));
}

} // namespace

WgtAddGroup::WgtAddGroup(QWidget* parent)
    : QWidget(parent)
    , m_name(new QLineEdit)
    , m_all(new QListWidget)
    , m_selected(new QListWidget)
{
    setObjectName(QStringLiteral("WgtAddGroup"));
    setWindowTitle(tr("添加分组"));
    resize(680, 600);
    setMinimumSize(680, 600);
    // The style sheet reaches buttons by object name, so the names set below must stay as they
    // are. The pBtn_Sure:disabled shade shows while setRequestRunning(true) is in force.
    setStyleSheet(QStringLiteral(
        "#frame{background-color:#FFFFFF;}"
        "QPushButton#pBtn_Cancel{background-color:#F5F5F5;border:2px;color:#1E90FF;border-radius:8px;"
        "padding:2px 4px;}"
        "QPushButton#pBtn_Sure{background-color:#1E90FF;border:2px;color:rgb(255,255,255);border-radius:8px;"
        "padding:2px 4px;}"
        "QPushButton#pBtn_Sure:disabled{background-color:#8CC4FF;}"
        "QPushButton#pBtn_Close{border-image:url(:/Oravin/Assets/Image/ico_close.png);border:0px;padding:4px;}"));
    auto* outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_6"));
    outer->setSpacing(6);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QFrame(this);
    frame->setObjectName(QStringLiteral("frame"));
    frame->setFrameShape(QFrame::StyledPanel);
    frame->setFrameShadow(QFrame::Raised);
    outer->addWidget(frame);
    auto* rows = new QVBoxLayout(frame);
    rows->setObjectName(QStringLiteral("verticalLayout_3"));
    rows->setSpacing(6);
    rows->setContentsMargins(9, 9, 9, 9);

    auto* closeRow = new QHBoxLayout;
    closeRow->setObjectName(QStringLiteral("horizontalLayout_5"));
    closeRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = fixedButton(frame, "pBtn_Close", QString(), QSize(30, 30));
    closeRow->addWidget(m_close);
    rows->addLayout(closeRow);

    auto* nameRow = new QHBoxLayout;
    nameRow->setObjectName(QStringLiteral("horizontalLayout_3"));
    nameRow->setSpacing(9);
    // A 40 px indent on both sides of the name row; the bottom margin keeps its default.
    nameRow->setContentsMargins(40, 0, 40, nameRow->contentsMargins().bottom());
    auto* nameLabel = new QLabel(tr("分组名称:"), frame);
    nameLabel->setObjectName(QStringLiteral("label_2"));
    nameLabel->setFixedSize(100, 40);
    nameLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    nameRow->addWidget(nameLabel);
    m_name->setParent(frame);
    m_name->setObjectName(QStringLiteral("GroupNameEdit"));
    m_name->setFixedHeight(40);
    m_name->setMaximumWidth(500);
    nameRow->addWidget(m_name);
    rows->addLayout(nameRow);

    auto* listsRow = new QHBoxLayout;
    listsRow->setObjectName(QStringLiteral("horizontalLayout_4"));
    listsRow->setContentsMargins(10, listsRow->contentsMargins().top(), 10, listsRow->contentsMargins().bottom());
    m_all->setObjectName(QStringLiteral("listWidget_All"));
    m_selected->setObjectName(QStringLiteral("listWidget_Select"));
    auto* allTitle = new QLabel(tr("所有摄像机"), frame);
    allTitle->setObjectName(QStringLiteral("label_3"));
    auto* selectedTitle = new QLabel(tr("已选摄像机"), frame);
    selectedTitle->setObjectName(QStringLiteral("label_4"));
    listsRow->addLayout(listColumn("verticalLayout", allTitle, listPanel(frame, "widget_All", "gridLayout", m_all)));
    listsRow->addLayout(
        listColumn("verticalLayout_2", selectedTitle, listPanel(frame, "widget_Select", "gridLayout_2", m_selected)));
    rows->addLayout(listsRow);

    auto* buttonRow = new QHBoxLayout;
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setContentsMargins(buttonRow->contentsMargins().left(), buttonRow->contentsMargins().top(),
        buttonRow->contentsMargins().right(), 0);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_cancel = fixedButton(frame, "pBtn_Cancel", tr("取消"), QSize(112, 40));
    m_sure = fixedButton(frame, "pBtn_Sure", tr("确定"), QSize(112, 40));
    buttonRow->addWidget(m_cancel);
    buttonRow->addWidget(m_sure);
    rows->addLayout(buttonRow);

    connect(m_cancel, &QPushButton::clicked, this, &WgtAddGroup::slotCancel);
    connect(m_sure, &QPushButton::clicked, this, &WgtAddGroup::slotAddGroup);
    connect(m_close, &QPushButton::clicked, this, &WgtAddGroup::slotCloseWidget);
}

// m_all is not cleared here; it is empty only because slotCloseWidget cleared it. So every showing
// needs a close in between, or each camera would be listed again.
void WgtAddGroup::fillCameraList()
{
    for (const CameraInfo& camera : GetAllCameraInfo()) {
        // A look-up of a device that left the account leaves a record without
        // a name behind; it is no camera the user could pick.
        if (camera.name.isEmpty())
            continue;
        // Giving the list as the constructor argument appends the row; a width hint of 0 leaves
        // the width to the view and fixes only the 30 px height.
        auto* row = new QListWidgetItem(m_all);
        row->setSizeHint(QSize(0, kRowHeight));
        // The id sits on the item rather than on the checkbox, so checkboxStateChanged reads it
        // back by row number.
        row->setData(kDeviceIdRole, camera.deviceId);
        // The box has no parent of its own; setItemWidget hands it to the list, and it is deleted
        // with its row when m_all->clear() runs.
        auto* box = new QCheckBox(camera.name);
        m_all->setItemWidget(row, box);
        // Fires on every toggle, including the setChecked(false) calls in slotCancel, and each
        // firing rebuilds the whole selection.
        connect(box, &QCheckBox::stateChanged, this, &WgtAddGroup::checkboxStateChanged);
    }
    show();
}

// Rebuilds rather than patches and ignores the state argument. Example: with rows A, B, C,
// checking C and then A gives a right list of A, C and ids [idA, idC]: left-list order, not click
// order.
void WgtAddGroup::checkboxStateChanged(int)
{
    clearSelection();
    for (int row = 0; row < m_all->count(); ++row) {
        QCheckBox* box = checkBoxOf(m_all, row);
        if (!box || !box->isChecked())
            continue;
        auto* chosen = new QListWidgetItem(box->text(), m_selected);
        chosen->setSizeHint(QSize(0, kRowHeight));
        m_selectedIds << m_all->item(row)->data(kDeviceIdRole).toString();
    }
    VN_LOG_DEBUG(kTag, "selected cameras: {}", m_selectedIds.join(QLatin1Char(',')));
}

// Each uncheck of a checked box fires checkboxStateChanged, which rebuilds from the boxes still
// checked. After the last uncheck, both the right list and m_selectedIds are empty.
void WgtAddGroup::slotCancel()
{
    clearSelection();
    for (int row = 0; row < m_all->count(); ++row) {
        if (QCheckBox* box = checkBoxOf(m_all, row))
            box->setChecked(false);
    }
}

// Order matters: hide first, then uncheck while the boxes still exist, then clear m_all, which
// deletes the rows and their checkboxes.
void WgtAddGroup::slotCloseWidget()
{
    emit signalClose();
    hide();
    slotCancel();
    m_all->clear();
}

void WgtAddGroup::clearSelection()
{
    m_selectedIds.clear();
    m_selected->clear();
}

// The same flag drives all three buttons. m_sure's enabled state also serves as the re-entry guard
// read at the top of slotAddGroup.
void WgtAddGroup::setRequestRunning(bool running)
{
    for (QPushButton* button : { m_sure, m_cancel, m_close })
        button->setEnabled(!running);
}

void WgtAddGroup::slotAddGroup()
{
    // The request waits in a nested event loop: a second press or a close
    // there would start a second group or tear the window down under it.
    if (!m_sure->isEnabled())
        return;
    // This must come before the request, so a press delivered inside the request's wait finds
    // m_sure disabled.
    setRequestRunning(true);
    // The QPointer turns null if the widget is destroyed while the request waits; then no member
    // may be touched, not even to re-enable the buttons.
    QPointer<WgtAddGroup> self(this);
    QJsonObject reply;
    // A result of -1 counts as failure below, whatever the reply holds.
    const int result = Base::CSingleton<PersonalNetMgr>::Instance().addGroup(m_name->text(), m_selectedIds, &reply);
    if (!self)
        return;
    setRequestRunning(false);
    VN_LOG_DEBUG(kTag, "slotAddGroup reply {}", ZRTools::JsonToString(reply, QJsonDocument::Compact));
    // A reply without its code tells nothing of the group: no success.
    const bool created = result != -1 && reply.contains(QStringLiteral("code"))
        && ZRTools::GetJsonInt(reply, QStringLiteral("code")) == 0;
    // The toast has no parent and stays for kToastSeconds, 1 second.
    ZRToastDlg::showToast(created ? tr("添加分组成功！") : tr("添加分组失败！"), nullptr, kToastSeconds);
    emit signalAddGroupFinished(created ? Created : Refused);
    // On failure the window stays open with its name and checks intact, so the user can press
    // again.
    if (created)
        slotCloseWidget();
}
