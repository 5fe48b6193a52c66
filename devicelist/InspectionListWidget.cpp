/*
 * Builds the inspection side list in code: a scroll area holds a panel, shifted left by
 * kPanelLeft, that carries the back button and the tree, with a loading label floated over the
 * whole widget. The delegate drives the tree. Its expand, release, children, double-click and more
 * signals reach the slots here, which toggle rows, emit page requests or open the reload popup on
 * group rows. The model comes from VnDataCore at construction and can be swapped with setModel.
 */
#include "InspectionListWidget.h"

#include "DelegateInspection.h"
#include "PopupInspectionFeature.h"
#include "datacore/ModelInspection.h"
#include "datacore/TreeItemRecords.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "uikit/MovieWhileShown.h"
#include "uikit/WgtPopup.h"
#include "uikit/ZRToastDlg.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

constexpr int kWidth = 360;
// The panel starts left of the scrolled area, which hides the tree's left margin.
constexpr int kPanelLeft = -10;
constexpr int kSpinnerSize = 60;
// Values of a top row's row field that ask for the alarm query and package order pages.
enum TopRow { AlarmQueryRow = 1, PackageOrderRow = 2 };

} // namespace

InspectionListWidget::InspectionListWidget(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("InspectionListWidget"));
    setWindowTitle(QStringLiteral("InspectionListWidget"));
    resize(kWidth, 780);
    // Minimum and maximum pin the width at kWidth while the height may grow from 780.
    setMinimumSize(kWidth, 780);
    setMaximumWidth(kWidth);
    setStyleSheet(QStringLiteral(
        "#InspectionListWidget,#m_pInspectionListWidget,#scrollAreaWidgetContents,#scrollArea{"
        "background-color:rgb(255,255,255);border:none;border-top-left-radius:8px;border-bottom-left-radius:8px;}"
        "QPushButton#m_pBtnBackInspection{background-color:rgb(255,255,255);border:none;color:rgb(61,82,102);"
        "font-size:14px;font-family:Microsoft YaHei;text-align:left;margin-left:10px;}"
        "QPushButton#m_pBtnBackInspection:hover{background-color:rgba(230,235,240,255);}"
        "QTreeView#m_treeView_inspection{border:0px;border-top-left-radius:15px;border-bottom-left-radius:15px;"
        "margin-left:5px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(6);
    layout->setContentsMargins(11, 11, 11, 11);
    // The list takes the width the panel has, inside its margins: a horizontal
    // scroll bar would cut the rows' badges off at the panel's edge.
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(QStringLiteral("scrollArea"));
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_contents = new QWidget;
    m_contents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    m_contents->setGeometry(0, 0, kWidth, 755);
    scroll->setWidget(m_contents);
    layout->addWidget(scroll);
    m_panel = new QWidget(m_contents);
    m_panel->setObjectName(QStringLiteral("m_pInspectionListWidget"));
    // The panel's 1000-px height holds the back button and the 800-px tree placed at y = 40, since
    // 40 + 800 = 840.
    m_panel->setGeometry(kPanelLeft, 0, kWidth, 1000);
    m_panel->setMinimumHeight(1000);
    auto* back = new QPushButton(tr("< 返回"), m_panel);
    back->setObjectName(QStringLiteral("m_pBtnBackInspection"));
    back->setGeometry(7, 11, 240, 30);
    back->setFixedSize(240, 30);
    m_tree = new QTreeView(m_panel);
    m_tree->setObjectName(QStringLiteral("m_treeView_inspection"));
    m_tree->setGeometry(0, 40, kWidth, 800);
    m_tree->setMinimumHeight(800);
    // Names are elided to the row instead.
    m_tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The filter widens the panel and the tree whenever the scroll area resizes the contents.
    m_contents->installEventFilter(this);
    m_tree->setIndentation(0);
    m_tree->setRootIsDecorated(false);
    m_tree->setHeaderHidden(true);
    // Double clicks do not expand rows; expansion goes only through the delegate's signalExpand
    // and slotExpand.
    m_tree->setExpandsOnDoubleClick(false);
    m_tree->header()->setMinimumSectionSize(200);

    // The background is drawn from the stylesheet in paintEvent, so the rounded corners show
    // through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* movie = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading.gif"), QByteArray(), this);
    m_loading = new QLabel(this);
    m_loading->setObjectName(QStringLiteral("lab_Loading"));
    m_loading->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    m_loading->setMovie(movie);
    MovieWhileShown::attach(movie, m_loading);
    m_loading->resize(kSpinnerSize, kSpinnerSize);
    // Starting then stopping centres the label at the widget's initial size and leaves it hidden.
    slotStartLoading();
    slotStopLoading();

    m_delegate = new DelegateInspection(this);
    m_tree->setItemDelegate(m_delegate);
    m_tree->viewport()->setMouseTracking(true);
    setModel(Base::CSingleton<VnDataCore>::Instance().inspectionModel());
    m_menu = new WgtPopup<PopupInspectionFeature>(this, kShadowWidth);

    connect(
        m_delegate, &DelegateInspection::signalExpand, this, &InspectionListWidget::slotExpand, Qt::UniqueConnection);
    connect(back, &QPushButton::clicked, this, &InspectionListWidget::slotBackInspectionClicked);
    connect(m_delegate, &DelegateInspection::signalMouseRelease, this, &InspectionListWidget::slotMouseRelease);
    connect(m_delegate, &DelegateInspection::signalGetChildren, this, &InspectionListWidget::collapseIfExpanded);
    connect(m_delegate, &DelegateInspection::signalDeviceNodeInspcDblClick, this,
        &InspectionListWidget::signalDeviceNodeInspcDblClick);
    // Direct connection runs expandAll in the emitter's thread at once, so the signal must come
    // from the GUI thread.
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalInspectionListExpandAll, m_tree,
        &QTreeView::expandAll, Qt::DirectConnection);
    connect(m_delegate, &DelegateInspection::signalMore, this, &InspectionListWidget::showMenu);
}

void InspectionListWidget::setModel(ModelInspection* model)
{
    // Only this widget's connection to the old model is dropped, so swapping models does not show
    // two toasts per signal.
    if (m_model)
        disconnect(m_model, &ModelInspection::signalOrdersUnknown, this, nullptr);
    m_model = model;
    m_tree->setModel(model);
    if (model) {
        connect(model, &ModelInspection::signalOrdersUnknown, this,
            [this] { ZRToastDlg::showToast(tr("未能获取套餐订购信息，设备按设备列表顺序显示"), this); });
    }
}

void InspectionListWidget::slotBackInspectionClicked()
{
    emit signalBackInspection();
}

void InspectionListWidget::slotStartLoading()
{
    // Centred on the current size: for example, at 360 by 780 the 60-px label sits at 150, 360.
    m_loading->move((width() - m_loading->width()) / 2, (height() - m_loading->height()) / 2);
    m_loading->show();
    m_loading->raise();
}

void InspectionListWidget::slotStopLoading()
{
    m_loading->hide();
}

void InspectionListWidget::slotExpand(QModelIndex aIndex)
{
    if (m_tree->isExpanded(aIndex))
        m_tree->collapse(aIndex);
    else
        m_tree->expand(aIndex);
}

void InspectionListWidget::slotMouseRelease(QModelIndex aIndex)
{
    if (!aIndex.isValid())
        return;
    // The index's pointer is read as an InspectionTreeItem, so every valid index of this model
    // must carry one.
    const auto* item = static_cast<const InspectionTreeItem*>(aIndex.internalPointer());
    // Other row values, such as device rows, emit nothing here.
    if (item->row == AlarmQueryRow)
        emit signalAlarmQuery();
    else if (item->row == PackageOrderRow)
        emit signalPackageOrdering();
}

void InspectionListWidget::collapseIfExpanded(const QModelIndex& index)
{
    if (m_tree->isExpanded(index))
        m_tree->collapse(index);
}

void InspectionListWidget::showMenu(const QModelIndex& index, const QPoint& point)
{
    if (!index.isValid())
        return;
    // Converts the delegate's point to screen coordinates, then offsets the menu's corner from the
    // pointer.
    const QPoint at = mapToGlobal(point) + QPoint(kMenuOffsetX, kMenuOffsetY);
    const auto* item = static_cast<const InspectionTreeItem*>(index.internalPointer());
    // Only group rows get the menu; device rows and indexes without an item are ignored.
    if (!item || item->info.kind != TreeItemGroup)
        return;
    m_menu->move(at);
    // The row is handed over before resizeToContent so the content sizes itself for that row.
    m_menu->content()->setIndex(index);
    m_menu->resizeToContent();
    m_menu->show();
}

bool InspectionListWidget::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_contents && event->type() == QEvent::Resize) {
        // Its right edge is the scrolled area's.
        const int width = m_contents->width() - kPanelLeft;
        m_panel->resize(width, m_panel->height());
        m_tree->resize(width, m_tree->height());
    }
    return QWidget::eventFilter(watched, event);
}

void InspectionListWidget::paintEvent(QPaintEvent* event)
{
    // A plain QWidget subclass draws no stylesheet background itself; drawing PE_Widget makes the
    // rounded white style appear.
    QWidget::paintEvent(event);
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}
