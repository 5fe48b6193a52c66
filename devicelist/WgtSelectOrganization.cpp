/*
 * Builds the store tree page: a tree that VnDataCore fills with its store model and DelegateStore
 * draws, four popup menus built once, and a centered spinner. The delegate's signals drive the
 * tree. Expand toggles a row, get-children folds an open row or else flashes a modal waiting
 * dialog, and more opens the menu that matches the row's kind at the pointer. Double-clicks are
 * passed on as this widget's own signals, and expand-all and store-node expansion from the
 * singletons act on the tree directly. All widget pointers live in a private struct held by
 * unique_ptr.
 */
#include "WgtSelectOrganization.h"

#include "DelegateStore.h"
#include "PopupDeviceFeature.h"
#include "PopupDeviceListFeature.h"
#include "PopupGroupFeature.h"
#include "PopupStoreFeature.h"
#include "datacore/TreeItemRecords.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/LogBase.h"
#include "uikit/MovieWhileShown.h"
#include "uikit/WgtLoading.h"
#include "uikit/WgtPopup.h"

#include <QFutureWatcher>
#include <QHeaderView>
#include <QLabel>
#include <QMovie>
#include <QPainter>
#include <QStyleOption>
#include <QTreeView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

namespace {

constexpr auto kTag = "Dud";
constexpr int kSpinnerSize = 60;
// The menu's top-left corner lies this far right of the pointer.
constexpr int kMenuOffsetX = 5;
const QSize kLoadingSize(350, 100);

// A store node's children are not fetched by this client; the waiting
// dialog over the main window only shows that the click was taken.
void flashLoadingDialog(QWidget* mainWindow, const QString& text)
{
    // The dialog lives on the stack; exec() below runs a nested event loop until accept.
    WgtLoading dialog(mainWindow);
    // A null main window leaves the dialog at its default position.
    if (mainWindow) {
        const QPoint topLeft = mainWindow->mapToGlobal(QPoint(0, 0));
        dialog.move(topLeft.x() + (mainWindow->width() - dialog.width()) / 2,
            topLeft.y() + (mainWindow->height() - dialog.height()) / 2);
    }
    dialog.setFixedSize(kLoadingSize);
    dialog.setLoadingText(text);
    QFutureWatcher<void> watcher;
    // QFutureWatcher's finished signal is delivered through the event loop, so accept runs only
    // once exec() is waiting and cannot close the dialog before it opens.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &dialog, &QDialog::accept);
    watcher.setFuture(QtConcurrent::run([] {}));
    dialog.exec();
    // The task has finished before the watcher goes out of scope.
    watcher.waitForFinished();
}

// The popup is the menu's size plus a shadow band on every side. Example: a w×h menu with shadow
// width s becomes (w+2s)×(h+2s).
template <typename T> void openAt(WgtPopup<T>* popup, const QSize& menuSize, const QPoint& at)
{
    const int margins = 2 * WgtSelectOrganization::kShadowWidth;
    popup->resize(menuSize + QSize(margins, margins));
    popup->move(at);
    popup->show();
}

} // namespace

// Its widgets are created with this page as parent, so Qt deletes them; the unique_ptr frees only
// this struct.
class WgtSelectOrganizationPrivate {
public:
    QTreeView* tree = nullptr;
    DelegateStore* delegate = nullptr;
    QMovie* spinnerMovie = nullptr;
    QLabel* spinner = nullptr;
    WgtPopup<PopupDeviceFeature>* deviceMenu = nullptr;
    // Built and ready; no row of this tree opens it.
    WgtPopup<PopupGroupFeature>* groupMenu = nullptr;
    WgtPopup<PopupDeviceListFeature>* groupListMenu = nullptr;
    WgtPopup<PopupStoreFeature>* storeMenu = nullptr;
};

WgtSelectOrganization::WgtSelectOrganization(QWidget* parent)
    : QWidget(parent)
    , d(std::make_unique<WgtSelectOrganizationPrivate>())
{
    setObjectName(QStringLiteral("WgtSelectOrganization"));
    setWindowTitle(QStringLiteral("WgtSelectOrganization"));
    resize(200, 135);
    setStyleSheet(QStringLiteral("QTreeView#treeView_SelectOrg{border:0px;border-top-left-radius:15px;"
                                 "border-bottom-left-radius:15px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(1, 6, 1, 6);
    d->tree = new QTreeView(this);
    d->tree->setObjectName(QStringLiteral("treeView_SelectOrg"));
    d->tree->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    d->tree->setIndentation(0);
    d->tree->setRootIsDecorated(false);
    d->tree->setHeaderHidden(true);
    d->tree->setExpandsOnDoubleClick(false);
    // The one column is as wide as the panel: rows elide their names instead of scrolling sideways.
    d->tree->header()->setMinimumSectionSize(0);
    layout->addWidget(d->tree);

    d->delegate = new DelegateStore(this);
    d->tree->viewport()->setMouseTracking(true);
    Base::CSingleton<VnDataCore>::Instance().setStoreModelTo(d->tree);
    d->tree->setItemDelegate(d->delegate);

    d->deviceMenu = new WgtPopup<PopupDeviceFeature>(this, kShadowWidth);
    d->groupMenu = new WgtPopup<PopupGroupFeature>(this, kShadowWidth);
    d->groupListMenu = new WgtPopup<PopupDeviceListFeature>(this, kShadowWidth);
    d->storeMenu = new WgtPopup<PopupStoreFeature>(this, kShadowWidth);

    // UniqueConnection refuses a second identical connection if this one were made twice.
    connect(d->delegate, &DelegateStore::signalExpand, this, &WgtSelectOrganization::slotExpand, Qt::UniqueConnection);
    connect(d->delegate, &DelegateStore::signalGetChildren, this, &WgtSelectOrganization::getChildren);
    connect(d->delegate, &DelegateStore::signalSelectThis, this, [] { VN_LOG_DEBUG(kTag, "signalSelectThis"); });
    connect(&Base::CSingleton<VnDataCore>::Instance(), &VnDataCore::signalExpandStoreNode, d->tree, &QTreeView::expand);
    connect(
        d->delegate, &DelegateStore::signalGetDeviceList, this, [] { VN_LOG_DEBUG(kTag, "signalGetDeviceListImpl"); });
    // A signal-to-signal connect: the double-click leaves this widget as its own signal, with the
    // same arguments.
    connect(d->delegate, &DelegateStore::signalDeviceNodeDoubleCllick, this,
        &WgtSelectOrganization::signalDeviceNodeDoubleCllick);
    connect(d->delegate, &DelegateStore::signalStoreNodeDoubleClick, this,
        &WgtSelectOrganization::signalStoreNodeDoubleClick);
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalExpandAll, d->tree,
        &QTreeView::expandAll);
    connect(d->delegate, &DelegateStore::signalMore, this, &WgtSelectOrganization::showMenu);

    // With a translucent background, only the style primitive drawn in paintEvent paints the
    // backdrop.
    setAttribute(Qt::WA_TranslucentBackground);

    d->spinnerMovie = new QMovie(QStringLiteral(":/UICommon/Assert/Image/ico_loading.gif"), QByteArray(), this);
    d->spinner = new QLabel(this);
    d->spinner->setObjectName(QStringLiteral("lab_Spinner"));
    d->spinner->setStyleSheet(QStringLiteral("background:#FFFFFF;"));
    d->spinner->setMovie(d->spinnerMovie);
    MovieWhileShown::attach(d->spinnerMovie, d->spinner);
    d->spinner->resize(kSpinnerSize, kSpinnerSize);
    // The spinner starts hidden until slotStartLoading.
    slotStopLoading();
}

// Defined here, where WgtSelectOrganizationPrivate is complete, because the unique_ptr deleter
// needs the full type.
WgtSelectOrganization::~WgtSelectOrganization() = default;

QTreeView* WgtSelectOrganization::treeView() const
{
    return d->tree;
}

void WgtSelectOrganization::slotExpand(QModelIndex aIndex)
{
    VN_LOG_DEBUG(kTag, "#slotExpand#row={}#column={}", aIndex.row(), aIndex.column());
    if (d->tree->isExpanded(aIndex))
        d->tree->collapse(aIndex);
    else
        d->tree->expand(aIndex);
}

void WgtSelectOrganization::slotStartLoading()
{
    // Centered on the size at the moment of the call, and not moved on later resizes. Example: at
    // 200×135 with a 60 px spinner it lands at (70, 37).
    d->spinner->move((width() - d->spinner->width()) / 2, (height() - d->spinner->height()) / 2);
    d->spinner->show();
    // raise() puts the spinner above the tree, a sibling added earlier.
    d->spinner->raise();
}

void WgtSelectOrganization::slotStopLoading()
{
    d->spinner->hide();
}

DelegateStore* WgtSelectOrganization::delegate() const
{
    return d->delegate;
}

WgtPopup<PopupDeviceFeature>* WgtSelectOrganization::deviceMenu() const
{
    return d->deviceMenu;
}

WgtPopup<PopupDeviceListFeature>* WgtSelectOrganization::groupListMenu() const
{
    return d->groupListMenu;
}

WgtPopup<PopupStoreFeature>* WgtSelectOrganization::storeMenu() const
{
    return d->storeMenu;
}

WgtPopup<PopupGroupFeature>* WgtSelectOrganization::groupMenu() const
{
    return d->groupMenu;
}

// A plain QWidget subclass draws its style-sheet background only if it paints PE_Widget itself, as
// it does here.
void WgtSelectOrganization::paintEvent(QPaintEvent*)
{
    QStyleOption option;
    option.initFrom(this);
    QPainter painter(this);
    style()->drawPrimitive(QStyle::PE_Widget, &option, &painter, this);
}

void WgtSelectOrganization::getChildren(const QModelIndex& index)
{
    // The delegate's get-children signal folds an open row; a closed row is not expanded here.
    if (d->tree->isExpanded(index)) {
        d->tree->collapse(index);
        return;
    }
    // window() gives the top-level widget, which the dialog centers on.
    flashLoadingDialog(window(), tr("数据获取中..."));
}

void WgtSelectOrganization::showMenu(const QModelIndex& index, const QPoint& point)
{
    if (!index.isValid())
        return;
    const auto* item = static_cast<const StoreTreeItem*>(index.internalPointer());
    if (!item)
        return;
    // The point arrives in viewport coordinates; it is mapped to the screen and then shifted 5 px
    // right.
    const QPoint at = d->tree->viewport()->mapToGlobal(point) + QPoint(kMenuOffsetX, 0);
    // The row's kind picks the menu: device rows get deviceMenu, TreeItemGroupAlt gets
    // groupListMenu, TreeItemGroup gets storeMenu, and any other kind opens nothing. Only the
    // device menu is sized by menuSize(); the others use their content's current size().
    switch (item->info.kind) {
    case TreeItemDevice:
        d->deviceMenu->content()->setIndex(index);
        openAt(d->deviceMenu, d->deviceMenu->content()->menuSize(), at);
        break;
    case TreeItemGroupAlt:
        d->groupListMenu->content()->setIndex(index);
        openAt(d->groupListMenu, d->groupListMenu->content()->size(), at);
        break;
    case TreeItemGroup:
        d->storeMenu->content()->setIndex(index);
        openAt(d->storeMenu, d->storeMenu->content()->size(), at);
        break;
    default:
        break;
    }
}
