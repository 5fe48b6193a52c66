/*
 * Builds the detection settings page: a switch, and four tabs over a stacked column of tool
 * buttons, floor rows and alarm options, with a DetectEdit canvas beside them. Tab ids, stack page
 * indexes and the creation order of the tab buttons all follow the same 0 to 3 order. Tool buttons
 * arm DrawTool's static shape and area type after ending or dropping any shape in progress. Each
 * floor row pairs a WgtFloorEdit with a text item in the editor's scene and goes away when the
 * scene reports that item removed. The constructor must run buildForm, initUi and initConnections
 * in that order, since the connections use the groups initUi makes.
 */
#include "WgtDetectInfo.h"

#include "DetectEdit.h"
#include "WgtFloorEdit.h"

#include "datacore/VnDataCore.h"
#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsPolygonItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/DrawTool.h"
#include "media/MgrDevThumbnail.h"
#include "provider/logbase/LogBase.h"
#include "uikit/CommonUIProxy.h"
#include "uikit/QShawdeWidget.h"
#include "uikit/SwitchButton.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

constexpr char kTag[] = "VnPcSettings";
// Value given to DrawTool::currentShape for detection and shielding areas.
constexpr int kPolygonShape = 7;
// Value given to DrawTool::currentShape for the detection line.
constexpr int kLineShape = 2;

// The checked tab is marked by colour and underline through :checked; the tab group made in initUi
// keeps one checked at a time.
const char* const kStyle = R"(
WgtDetectInfo { background: white; }
QLabel#m_pLabelSenTips { color: rgb(125,125,125); }
QLabel#m_pLabelDetectDetails, QPushButton#m_pBtnDetectArea, QPushButton#m_pBtnShieldingArea,
QPushButton#m_pBtnTextSetting, QPushButton#m_pBtnOtherSetting {
    border: none; color: rgb(61,82,102); font: 14px "Microsoft YaHei"; text-align: center; }
QPushButton#m_pBtnDetectArea:hover, QPushButton#m_pBtnShieldingArea:hover,
QPushButton#m_pBtnTextSetting:hover, QPushButton#m_pBtnOtherSetting:hover { color: rgb(40,177,255); }
QPushButton#m_pBtnDetectArea:checked, QPushButton#m_pBtnShieldingArea:checked,
QPushButton#m_pBtnTextSetting:checked, QPushButton#m_pBtnOtherSetting:checked {
    color: rgb(40,177,255); border-bottom: 2px solid rgb(40,177,255); }
QPushButton#m_pBtnSave { background: rgba(60,189,255,1); color: white; font-size: 14px; border-radius: 0px; }
QPushButton#m_pBtnSave:hover { background: rgba(60,189,255,0.8); }
QPushButton#m_pBtnAreaDraw, QPushButton#m_pBtnLineDraw, QPushButton#m_pBtnDeleteDraw,
QPushButton#m_pBtnShieldingAreaDraw, QPushButton#m_pBtnShieldingDelDraw,
QPushButton#m_pBtnAddFlour, QPushButton#m_pBtnDelFlour {
    border: 1px solid rgb(61,82,102); border-radius: 2px; color: rgb(61,82,102); font: 14px "Microsoft YaHei";
    text-align: center; min-height: 26px; }
QPushButton#m_pBtnAreaDraw:hover, QPushButton#m_pBtnLineDraw:hover, QPushButton#m_pBtnDeleteDraw:hover,
QPushButton#m_pBtnShieldingAreaDraw:hover, QPushButton#m_pBtnShieldingDelDraw:hover,
QPushButton#m_pBtnAddFlour:hover, QPushButton#m_pBtnDelFlour:hover { border-color: rgb(40,177,255); color: rgb(40,177,255); }
QPushButton#m_pBtnAddFlour { background: url(:/VnPcSettings/Assets/images/add.png) no-repeat left center; }
QPushButton#m_pBtnDelFlour { background: url(:/VnPcSettings/Assets/images/ico_remove_schedule.png) no-repeat left center; }
)";

// Object names matter: later code finds these widgets with findChild and tells their clicks apart
// by name.
QPushButton* makeButton(const char* name, const QString& text, QWidget* parent)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::fromLatin1(name));
    return button;
}

QRadioButton* makeRadio(const char* name, const QString& text, QWidget* parent)
{
    auto* radio = new QRadioButton(text, parent);
    radio->setObjectName(QString::fromLatin1(name));
    radio->setFixedHeight(30);
    return radio;
}

QLabel* makeLabel(const char* name, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A page of the button column: its buttons over a spacer.
QWidget* buttonColumn(const char* name, const QList<QPushButton*>& buttons, QStackedWidget* stack)
{
    auto* page = new QWidget(stack);
    page->setObjectName(QString::fromLatin1(name));
    auto* column = new QVBoxLayout(page);
    column->setSpacing(10);
    column->setContentsMargins(0, 0, 0, 0);
    for (QPushButton* button : buttons) {
        // Reparented to the page, since the buttons are made with the form as their parent.
        button->setParent(page);
        // Room for five characters of 14 px with air on both sides, inside the column's 100.
        button->setFixedWidth(92);
        column->addWidget(button);
    }
    column->addStretch(1);
    stack->addWidget(page);
    return page;
}

// The floor number at the start of a label such as "3层"; 0 when there is none.
int floorOfLabel(const QString& text)
{
    // section splits at the first 层. "12层A" gives head "12" and floor 12, while "B2层" has no
    // leading digits and gives 0. Text without 层 is read whole, so "5" gives 5.
    const QString head = text.section(QStringLiteral("层"), 0, 0);
    const QRegularExpressionMatch match = QRegularExpression(QStringLiteral("^\\d+")).match(head);
    return match.hasMatch() ? match.captured(0).toInt() : 0;
}

} // namespace

WgtDetectInfo::WgtDetectInfo(QWidget* parent)
    : QWidget(parent)
{
    buildForm();
    m_editor->setDrawShape(0);
    initUi();
    initConnections();
}

void WgtDetectInfo::buildForm()
{
    setObjectName(QStringLiteral("WgtDetectInfo"));
    setWindowTitle(QStringLiteral("WgtDetectInfo"));
    resize(804, 641);
    QFont face = font();
    face.setFamily(QStringLiteral("Microsoft YaHei UI"));
    setFont(face);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QString::fromLatin1(kStyle));

    auto* page = new QVBoxLayout(this);
    auto* header = new QHBoxLayout;
    header->setObjectName(QStringLiteral("horizontalLayout"));
    auto* title = makeLabel("m_pLabelDetectDetails", QStringLiteral("高空抛物功能"), this);
    title->setFixedHeight(40);
    header->addWidget(title);
    m_pBtnSwitchFunction = new SwitchButton(this);
    m_pBtnSwitchFunction->setObjectName(QStringLiteral("m_pBtnSwitchFunction"));
    m_pBtnSwitchFunction->setFixedSize(44, 20);
    header->addWidget(m_pBtnSwitchFunction);
    m_pWidgetSettingMenu = new QWidget(this);
    m_pWidgetSettingMenu->setObjectName(QStringLiteral("m_pWidgetSettingMenu"));
    auto* tabs = new QHBoxLayout(m_pWidgetSettingMenu);
    tabs->setContentsMargins(0, 0, 0, 0);
    tabs->addStretch(1);
    const std::pair<const char*, QString> tabNames[] = {
        { "m_pBtnDetectArea", QStringLiteral("监测区域设置") },
        { "m_pBtnShieldingArea", QStringLiteral("屏蔽区域设置") },
        { "m_pBtnTextSetting", QStringLiteral("楼层设置") },
        { "m_pBtnOtherSetting", QStringLiteral("其他设置") },
    };
    // Buttons are created in this order, which initUi repeats when it gives them the ids 0 to 3.
    for (const auto& [name, text] : tabNames) {
        QPushButton* tab = makeButton(name, text, m_pWidgetSettingMenu);
        tab->setCheckable(true);
        tab->setFixedSize(100, 40);
        tabs->addWidget(tab);
    }
    // The first tab starts checked, matching page 0, which initUi selects.
    findChild<QPushButton*>(QStringLiteral("m_pBtnDetectArea"))->setChecked(true);
    header->addWidget(m_pWidgetSettingMenu, 1);
    page->addLayout(header);

    auto* line = new QFrame(this);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    page->addWidget(line);

    m_pWidgetOperate = new QWidget(this);
    m_pWidgetOperate->setObjectName(QStringLiteral("m_pWidgetOperate"));
    m_pWidgetOperate->setMinimumWidth(100);
    auto* operate = new QVBoxLayout(m_pWidgetOperate);
    operate->setContentsMargins(0, 0, 0, 0);
    operate->setSpacing(0);
    auto* work = new QHBoxLayout;
    work->setObjectName(QStringLiteral("horizontalLayout_14"));
    m_stack = new QStackedWidget(m_pWidgetOperate);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    // Stack pages, in order: 0 detection tools, 1 shielding tools, 2 floors, 3 other settings.
    // OnSwitchTabWidget uses the tab id as the page index.
    buttonColumn("m_pWgtDetectArea",
        { makeButton("m_pBtnAreaDraw", QStringLiteral("区域框绘制"), this),
            makeButton("m_pBtnLineDraw", QStringLiteral("检测线绘制"), this),
            makeButton("m_pBtnDeleteDraw", QStringLiteral("删除"), this) },
        m_stack);
    buttonColumn("m_pWgtShieldingArea",
        { makeButton("m_pBtnShieldingAreaDraw", QStringLiteral("区域框绘制"), this),
            makeButton("m_pBtnShieldingDelDraw", QStringLiteral("删除"), this) },
        m_stack);

    auto* floors = new QWidget(m_stack);
    floors->setObjectName(QStringLiteral("m_pWgtTextSetting"));
    auto* floorGrid = new QGridLayout(floors);
    floorGrid->setObjectName(QStringLiteral("m_gridLayoutFloor"));
    floorGrid->setContentsMargins(0, 0, 0, 0);
    // The leading spaces leave room for the icon the stylesheet draws at the left.
    QPushButton* addFloor = makeButton("m_pBtnAddFlour", QStringLiteral("  添加楼层"), floors);
    addFloor->setFixedWidth(100);
    floorGrid->addWidget(addFloor, 0, 0);
    m_verticalLayoutFloor = new QVBoxLayout;
    m_verticalLayoutFloor->setObjectName(QStringLiteral("m_verticalLayoutFloor"));
    // Floor rows go in grid row 2, between the add button in row 0 and the delete button in row 3.
    // The stretch on row 5 keeps them packed at the top.
    floorGrid->addLayout(m_verticalLayoutFloor, 2, 0);
    QPushButton* delFloor = makeButton("m_pBtnDelFlour", QStringLiteral("  删除楼层"), floors);
    delFloor->setFixedWidth(100);
    floorGrid->addWidget(delFloor, 3, 0);
    floorGrid->setRowStretch(5, 1);
    m_stack->addWidget(floors);

    auto* other = new QWidget(m_stack);
    other->setObjectName(QStringLiteral("m_pWgtOtherSetting"));
    auto* otherColumn = new QVBoxLayout(other);
    auto* alarmRow = new QHBoxLayout;
    QLabel* alarmLabel = makeLabel("label_2", QStringLiteral("告警弹窗推送"), other);
    alarmLabel->setMinimumWidth(100);
    alarmLabel->setFixedHeight(30);
    alarmRow->addWidget(alarmLabel);
    alarmRow->addWidget(makeRadio("m_pRadioAlarmOpen", QStringLiteral("打开"), other));
    alarmRow->addWidget(makeRadio("m_pRadioAlarmClose", QStringLiteral("关闭"), other));
    alarmRow->addStretch(1);
    otherColumn->addLayout(alarmRow);
    auto* senTitleRow = new QHBoxLayout;
    QLabel* senLabel = makeLabel("label_3", QStringLiteral("告警灵敏度设置"), other);
    senLabel->setMinimumWidth(100);
    senLabel->setFixedHeight(30);
    senTitleRow->addWidget(senLabel);
    senTitleRow->addWidget(makeLabel("m_pLabelSenTips", QStringLiteral("灵敏度越高检测到的高空物体越小"), other));
    senTitleRow->addStretch(1);
    otherColumn->addLayout(senTitleRow);
    auto* senRow = new QHBoxLayout;
    const std::pair<const char*, QString> levels[] = {
        { "m_pRadioSenLow", QStringLiteral("低") },
        { "m_pRadioSenMidLow", QStringLiteral("中低") },
        { "m_pRadioSenMid", QStringLiteral("中") },
        { "m_pRadioSenMidHigh", QStringLiteral("中高") },
        { "m_pRadioSenHigh", QStringLiteral("高") },
    };
    for (const auto& [name, text] : levels) {
        // Radios are kept low to high, so index 0 is the lowest level; the sensitivity group and
        // setSensitivityLevel rely on this order.
        m_sensitivityRadios << makeRadio(name, text, other);
        senRow->addWidget(m_sensitivityRadios.last());
    }
    senRow->addStretch(1);
    otherColumn->addLayout(senRow);
    QLabel* confidenceLabel = makeLabel("label_5", QStringLiteral("告警置信度设置"), other);
    confidenceLabel->setMinimumWidth(100);
    confidenceLabel->setFixedHeight(30);
    otherColumn->addWidget(confidenceLabel);
    auto* confidenceRow = new QHBoxLayout;
    m_pEditConfidence = new QLineEdit(other);
    m_pEditConfidence->setObjectName(QStringLiteral("m_pEditConfidence"));
    m_pEditConfidence->setFixedSize(60, 25);
    confidenceRow->addWidget(m_pEditConfidence);
    confidenceRow->addWidget(makeLabel("label_6", QStringLiteral("%"), other));
    confidenceRow->addStretch(1);
    otherColumn->addLayout(confidenceRow);
    otherColumn->addStretch(1);
    m_stack->addWidget(other);
    // Replaced by page 0 in initUi.
    m_stack->setCurrentIndex(3);
    work->addWidget(m_stack);

    m_editor = new DetectEdit(m_pWidgetOperate);
    m_editor->setObjectName(QStringLiteral("wgtPicInfo"));
    // Stretch 1 gives the canvas all the width the button column leaves.
    work->addWidget(m_editor, 1);
    operate->addLayout(work, 1);
    operate->addSpacing(20);
    auto* saveRow = new QHBoxLayout;
    saveRow->setContentsMargins(0, 0, 20, 0);
    saveRow->addStretch(1);
    QPushButton* save = makeButton("m_pBtnSave", QStringLiteral("保存"), m_pWidgetOperate);
    save->setFixedHeight(25);
    save->setMinimumWidth(80);
    saveRow->addWidget(save);
    operate->addLayout(saveRow);
    page->addWidget(m_pWidgetOperate, 1);
}

void WgtDetectInfo::initUi()
{
    m_pBtnSwitchFunction->setBgColor(QColor(QStringLiteral("#D5D5D5")), QColor(QStringLiteral("#46BFFC")));
    m_pBtnSwitchFunction->setSliderColor(QColor(QStringLiteral("#FFFFFF")), QColor(QStringLiteral("#FFFFFF")));
    // Each group is made only once, so a second initUi does not add buttons or connections again.
    if (!m_pTabGroup) {
        m_pTabGroup = new QButtonGroup(this);
        int id = 0;
        for (const char* name :
            { "m_pBtnDetectArea", "m_pBtnShieldingArea", "m_pBtnTextSetting", "m_pBtnOtherSetting" })
            m_pTabGroup->addButton(findChild<QPushButton*>(QString::fromLatin1(name)), id++);
        connect(m_pTabGroup, QOverload<QAbstractButton*>::of(&QButtonGroup::buttonClicked), this,
            &WgtDetectInfo::OnSwitchTabWidget);
    }
    if (!m_pAlarmGroup) {
        m_pAlarmGroup = new QButtonGroup(this);
        m_pAlarmGroup->addButton(findChild<QRadioButton*>(QStringLiteral("m_pRadioAlarmClose")), 0);
        m_pAlarmGroup->addButton(findChild<QRadioButton*>(QStringLiteral("m_pRadioAlarmOpen")), 1);
    }
    if (!m_pSensitivityGroup) {
        m_pSensitivityGroup = new QButtonGroup(this);
        for (int i = 0; i < m_sensitivityRadios.size(); ++i)
            m_pSensitivityGroup->addButton(m_sensitivityRadios[i], i);
    }
    m_stack->setCurrentIndex(0);
    // Tool columns are capped at 100 px; OnSwitchTabWidget changes the cap for each tab.
    m_stack->setMaximumWidth(100);
    // addFloorEdit shows this button. deleteCheckedFloors hides it when no row is left, and
    // clearFloorEdits always hides it.
    findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->hide();
    m_pEditConfidence->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("^([0-9]|[0-9]\\d|100)$")), this));
    m_pEditConfidence->setToolTip(QStringLiteral("请输入0-100范围内数字"));
}

void WgtDetectInfo::initConnections()
{
    // All seven buttons share one slot that tells them apart by object name.
    for (const char* name : { "m_pBtnAreaDraw", "m_pBtnDeleteDraw", "m_pBtnLineDraw", "m_pBtnShieldingAreaDraw",
             "m_pBtnShieldingDelDraw", "m_pBtnAddFlour", "m_pBtnDelFlour" })
        connect(findChild<QPushButton*>(QString::fromLatin1(name)), &QPushButton::clicked, this,
            &WgtDetectInfo::OnButtonClicked);
    connect(m_pBtnSwitchFunction, &SwitchButton::checkedChanged, this, &WgtDetectInfo::OnChangedStatus);
    connect(findChild<QPushButton*>(QStringLiteral("m_pBtnSave")), &QPushButton::clicked, this, &WgtDetectInfo::OnSave);
    // A removed text item takes its floor row with it, wherever the removal started.
    connect(m_editor->scene(), &DrawScene::itemRemoved, this, &WgtDetectInfo::OnItemRemoved);
    connect(m_editor, &DetectEdit::signalAddFloorEdit, this, &WgtDetectInfo::OnAddFloorEdit);
    // Needs initUi to have made m_pAlarmGroup first.
    for (QAbstractButton* radio : m_pAlarmGroup->buttons())
        connect(radio, &QAbstractButton::clicked, this, &WgtDetectInfo::OnAlarmChecked);
    for (QRadioButton* radio : qAsConst(m_sensitivityRadios))
        connect(radio, &QAbstractButton::clicked, this, &WgtDetectInfo::OnSetSensitivity);
}

void WgtDetectInfo::OnSwitchTabWidget(QAbstractButton* button)
{
    const int id = m_pTabGroup->id(button);
    // The id is -1 for a button outside the group.
    if (id < 0)
        return;
    m_stack->setCurrentIndex(id);
    // Other settings fill the width and hide the canvas; floors get 120 px and the tool columns
    // 100.
    m_stack->setMaximumWidth(id == 3 ? QWIDGETSIZE_MAX : id == 2 ? 120 : 100);
    m_editor->setVisible(id != 3);
}

void WgtDetectInfo::OnButtonClicked()
{
    // Clicks arrive through sender(); a call that did not come from a button does nothing.
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    const QString name = button->objectName();
    const bool deleting = name == QLatin1String("m_pBtnDeleteDraw") || name == QLatin1String("m_pBtnShieldingDelDraw");
    // A shape still being drawn is dropped by a delete, with no step to undo, and
    // finished by anything else; either way no tool keeps a shape that a
    // deletion or the next tool takes away from it.
    if (deleting)
        DrawTool::dropShapeInProgress(m_editor->scene());
    else
        DrawTool::endShapeInProgress(m_editor->scene());
    // A tool is armed only after the shape in progress has been dealt with above.
    if (name == QLatin1String("m_pBtnAreaDraw"))
        drawArea();
    else if (name == QLatin1String("m_pBtnLineDraw"))
        drawLine();
    else if (deleting)
        deleteSelected();
    else if (name == QLatin1String("m_pBtnShieldingAreaDraw"))
        drawShieldingArea();
    else if (name == QLatin1String("m_pBtnAddFlour"))
        addFloorEdit(int(m_editor->scene()->width() / 2), int(m_editor->scene()->height() / 2), QString());
    else if (name == QLatin1String("m_pBtnDelFlour"))
        deleteCheckedFloors();
}

// With no existing shapes it arms the tool at once, without asking. Otherwise it asks first: any
// answer other than 0 leaves both the shapes and the tool as they were, and an answer of 0 removes
// every listed shape and then arms the tool.
void WgtDetectInfo::redraw(const QList<QGraphicsItem*>& existing, const QString& question, int shape, int areaType)
{
    if (!existing.isEmpty()) {
        if (CommonUIProxy::showMessageBox(1, QStringLiteral("Tips"), question, this, true) != 0)
            return;
        for (QGraphicsItem* item : existing)
            m_editor->removeItem(item);
    }
    // Both are static members of DrawTool, set here rather than on the editor.
    DrawTool::currentShape = shape;
    DrawTool::areaType = areaType;
}

void WgtDetectInfo::drawArea()
{
    DrawScene* scene = m_editor->scene();
    scene->setSelectedItemsSelected(false);
    QList<QGraphicsItem*> areas;
    for (GraphicsPolygonItem* area : scene->detectionAreas())
        areas << area;
    // Area type 0 marks a detection area; drawShieldingArea uses 1 for the same polygon shape.
    redraw(areas, QStringLiteral("当前存在检测区域，是否重新绘制?"), kPolygonShape, 0);
}

void WgtDetectInfo::drawLine()
{
    DrawScene* scene = m_editor->scene();
    scene->setSelectedItemsSelected(false);
    QList<QGraphicsItem*> lines;
    for (GraphicsLineItem* line : scene->detectionLines())
        lines << line;
    // A line has no area type; 2 only marks that no polygon follows.
    redraw(lines, QStringLiteral("当前存在检测线，是否重新绘制?"), kLineShape, 2);
}

void WgtDetectInfo::deleteSelected()
{
    const QList<QGraphicsItem*> selected = m_editor->scene()->selectedItems();
    // With nothing selected, no question is asked.
    if (selected.isEmpty())
        return;
    // A nonzero answer cancels and keeps the selection.
    if (CommonUIProxy::showMessageBox(1, QStringLiteral("Tips"), QStringLiteral("确定删除选中区域?"), this, true) != 0)
        return;
    for (QGraphicsItem* item : selected)
        m_editor->removeItem(item);
}

void WgtDetectInfo::drawShieldingArea()
{
    DrawScene* scene = m_editor->scene();
    scene->setSelectedItemsSelected(false);
    // The limit counts existing shielding areas. Once their count reaches kMaxShieldingAreas no
    // further one is armed, and the tip asks for a deletion first.
    if (scene->shieldingAreas().size() >= kMaxShieldingAreas) {
        CommonUIProxy::showFailTip(
            QStringLiteral("屏蔽区域数量已经超过%1个，如需重新绘制请删除屏蔽区域").arg(kMaxShieldingAreas), this);
        return;
    }
    DrawTool::currentShape = kPolygonShape;
    DrawTool::areaType = 1;
}

void WgtDetectInfo::addFloorEdit(int x, int y, QString text)
{
    // n rows exist, so the new row gets index n + 1.
    const int n = int(m_listFloorEdit.size());
    // The limit is checked before anything is created, so a refused add leaves the scene
    // unchanged.
    if (n >= kMaxFloors) {
        CommonUIProxy::showFailTip(QStringLiteral("当前楼层数量超过限制"), this);
        return;
    }
    DrawScene* scene = m_editor->scene();
    auto* row = new WgtFloorEdit(this, n + 1, scene);
    m_listFloorEdit.push_back(row);
    m_verticalLayoutFloor->addWidget(row);
    // With two rows and no text, the row gets index 3, the label "3层" and floor 3. With text "7层"
    // the index is still 3 but the floor is 7.
    int floor = n + 1;
    if (text.isEmpty())
        text = QStringLiteral("%1层").arg(floor);
    else
        floor = floorOfLabel(text);
    auto* item = new GraphicsTextItem(text);
    item->setPos(x, y);
    scene->addItem(item);
    // Row and item are tied together here, so OnItemRemoved can find this row from its item from
    // now on.
    row->setTextItem(item);
    row->setFloorNumber(floor);
    emit scene->itemAdded(item);
    findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->show();
    scene->update();
}

void WgtDetectInfo::takeOutFloorEdit(WgtFloorEdit* row)
{
    // The text item goes first; then the widget leaves the layout and the list and is deleted, so
    // callers must not touch row afterwards.
    row->removeTextItem();
    m_verticalLayoutFloor->removeWidget(row);
    m_listFloorEdit.remove(row);
    delete row;
}

void WgtDetectInfo::deleteCheckedFloors()
{
    // Checked rows are gathered first, because takeOutFloorEdit erases from m_listFloorEdit, which
    // the first loop walks.
    std::list<WgtFloorEdit*> checked;
    for (WgtFloorEdit* row : m_listFloorEdit) {
        if (row->isChecked())
            checked.push_back(row);
    }
    for (WgtFloorEdit* row : checked)
        takeOutFloorEdit(row);
    if (m_listFloorEdit.empty()) {
        findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->hide();
        return;
    }
    // Remaining rows are renumbered 1 to n in list order; only setIndex is called, and the text
    // items are not touched here.
    int index = 1;
    for (WgtFloorEdit* row : m_listFloorEdit)
        row->setIndex(index++);
}

void WgtDetectInfo::clearFloorEdits()
{
    const bool hadRows = !m_listFloorEdit.empty();
    // front() is taken anew each time, as each call erases that row.
    while (!m_listFloorEdit.empty())
        takeOutFloorEdit(m_listFloorEdit.front());
    if (hadRows)
        VN_LOG_DEBUG(kTag, "floor count is now 0");
    findChild<QPushButton*>(QStringLiteral("m_pBtnDelFlour"))->hide();
}

void WgtDetectInfo::OnItemRemoved(QGraphicsItem* item)
{
    // Searched from the newest row back; only the first row holding the item is taken out.
    for (auto it = m_listFloorEdit.rbegin(); it != m_listFloorEdit.rend(); ++it) {
        WgtFloorEdit* row = *it;
        if (row->textItem() && static_cast<QGraphicsItem*>(row->textItem()) == item) {
            takeOutFloorEdit(row);
            return;
        }
    }
}

void WgtDetectInfo::OnAddFloorEdit(QString text, int x, int y)
{
    addFloorEdit(x, y, text);
}

void WgtDetectInfo::OnChangedStatus(bool)
{
    updateFunctionShade();
}

void WgtDetectInfo::OnSave()
{
    // What is saved is what is finished.
    DrawTool::endShapeInProgress(m_editor->scene());
}

void WgtDetectInfo::OnAlarmChecked(bool)
{
}

void WgtDetectInfo::OnSetSensitivity(bool)
{
}

void WgtDetectInfo::refresh()
{
    // Floor rows are cleared on every refresh, whatever the device.
    loadDevicePicture();
    updateFunctionShade();
    clearFloorEdits();
}

void WgtDetectInfo::setDeviceInfo(const std::string& deviceId, const std::string& second)
{
    // Only a new device clears floor rows and drawings; setting the same id again keeps them.
    if (deviceId != m_strDeviceId) {
        clearFloorEdits();
        m_editor->clearAll();
    }
    m_strDeviceId = deviceId;
    m_strSecond = second;
}

void WgtDetectInfo::watchThumbnails(MgrDevThumbnail* thumbnails)
{
    // The same manager again changes nothing. A new manager first loses every connection from the
    // old one to this page, so only one thumbnail connection stays.
    if (m_watchedThumbnails == thumbnails)
        return;
    if (m_watchedThumbnails)
        disconnect(m_watchedThumbnails, nullptr, this, nullptr);
    m_watchedThumbnails = thumbnails;
    connect(thumbnails, &MgrDevThumbnail::signalAddThumbnail, this, &WgtDetectInfo::onThumbnail);
}

void WgtDetectInfo::onThumbnail(const QString& deviceId, const QPixmap& picture, bool ok)
{
    // Only this device's picture, and a failed one is not asked for again here.
    if (ok && !picture.isNull() && !m_strDeviceId.empty() && deviceId == QString::fromStdString(m_strDeviceId))
        m_editor->setPicture(picture);
}

void WgtDetectInfo::loadDevicePicture()
{
    MgrDevThumbnail* thumbnails = Base::CSingleton<VnDataCore>::Instance().thumbnailManager();
    // With no manager or no device yet, nothing is shown or requested.
    if (!thumbnails || m_strDeviceId.empty())
        return;
    watchThumbnails(thumbnails);
    const QString deviceId = QString::fromStdString(m_strDeviceId);
    // A cached picture is used at once; otherwise one is requested and arrives later through
    // onThumbnail.
    const QPixmap& picture = thumbnails->GetThumbnail(deviceId);
    if (!picture.isNull()) {
        m_editor->setPicture(picture);
        return;
    }
    // Ids containing "_gb_" are requested through RequestThumbnail, and all others through
    // RequestAddSelfThumbnail.
    if (deviceId.contains(QLatin1String("_gb_")))
        thumbnails->RequestThumbnail(deviceId);
    else
        thumbnails->RequestAddSelfThumbnail(deviceId);
}

void WgtDetectInfo::updateFunctionShade()
{
    // With the switch on, existing shades are hidden. With it off, each covered widget gets its
    // shade, made on first need and set to the widget's current size.
    if (m_pBtnSwitchFunction->isChecked()) {
        if (m_pShadeOperate)
            m_pShadeOperate->hide();
        if (m_pShadeMenu)
            m_pShadeMenu->hide();
        return;
    }
    for (auto [covered, shade] :
        { std::make_pair(m_pWidgetOperate, &m_pShadeOperate), std::make_pair(m_pWidgetSettingMenu, &m_pShadeMenu) }) {
        if (!*shade)
            *shade = new QShawdeWidget(covered);
        (*shade)->show();
        (*shade)->setGeometry(QRect(QPoint(0, 0), covered->size()));
    }
}

void WgtDetectInfo::setFunctionEnabled(bool on)
{
    // The shade is brought in line here, without relying on the switch's signal.
    m_pBtnSwitchFunction->setChecked(on);
    updateFunctionShade();
}

void WgtDetectInfo::setCurrentTab(int id)
{
    // An id outside the group changes nothing.
    if (QAbstractButton* button = m_pTabGroup->button(id)) {
        button->setCheckable(true);
        m_stack->setCurrentIndex(id);
    }
}

void WgtDetectInfo::setSensitivityLevel(int level)
{
    for (QRadioButton* radio : qAsConst(m_sensitivityRadios))
        radio->setEnabled(true);
    // Levels 1 to 5 check the matching radio (level 3 checks index 2). -1 disables them all, and
    // any other value leaves them enabled with the check unchanged.
    if (level >= 1 && level <= m_sensitivityRadios.size())
        m_sensitivityRadios[level - 1]->setChecked(true);
    else if (level == -1) {
        for (QRadioButton* radio : qAsConst(m_sensitivityRadios))
            radio->setEnabled(false);
    }
}

void WgtDetectInfo::setConfidence(int value)
{
    m_pEditConfidence->setEnabled(true);
    // -1 disables the field and keeps its last text; any other value enables the field and shows
    // the value as it is.
    if (value == -1)
        m_pEditConfidence->setEnabled(false);
    else
        m_pEditConfidence->setText(QString::number(value));
}
