#include "WgtHistory.h"

#include "DelegateHistory.h"
#include "datacore/ModelHistory.h"
#include "datacore/VnDataCore.h"
#include "media/VnCore.h"
#include "playback/ProxyCheckDownloadStatus.h"
#include "uikit/EmptyList.h"

#include <QEvent>
#include <QVBoxLayout>

namespace {

// Row 0 of the history model is a spacer, so one row still means no entry.
constexpr int kEmptyRows = 1;

} // namespace

WgtHistory::WgtHistory(QWidget* parent)
    : QWidget(parent)
    , m_list(new EmptyList(this))
    , m_delegate(new DelegateHistory(this))
{
    setObjectName(QStringLiteral("WgtHistory"));
    setWindowTitle(QStringLiteral("WgtHistory"));
    resize(281, 650);
    setStyleSheet(QStringLiteral("QWidget#WgtHistory{background-color:rgb(255,255,255);border:none;border-radius:15px;}"
                                 "QListView#lstView_History{border:0px;border-top-left-radius:15px;"
                                 "border-bottom-left-radius:15px;}"));
    auto* layout = new QVBoxLayout(this);
    layout->setObjectName(QStringLiteral("verticalLayout"));
    layout->setSpacing(0);
    layout->setContentsMargins(6, 6, 0, 6);
    m_list->setObjectName(QStringLiteral("lstView_History"));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollMode(QAbstractItemView::ScrollPerItem);
    m_list->setResizeMode(QListView::Fixed);
    layout->addWidget(m_list);

    m_list->setEmptyInfo(
        tr("还没有播放记录"), QPixmap(QStringLiteral(":/Oravin/Assets/Image/LanPlay/ico_lan_empty.png")), kEmptyRows);
    m_list->viewport()->setMouseTracking(true);
    m_list->viewport()->installEventFilter(this);
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    core.setHistoryModelTo(m_list);
    m_list->setItemDelegate(m_delegate);

    connect(m_delegate, &DelegateHistory::signalPlayDevice, this, &WgtHistory::playDevice);
    // The list paints itself; the page's update alone would leave its viewport as it was.
    connect(&core, &VnDataCore::signalUpdateHistoryWidget, this, [this] { m_list->viewport()->update(); });
}

bool WgtHistory::eventFilter(QObject* watched, QEvent* event)
{
    // A row holds as many cards as the delegate fits across it, none more, none fewer.
    // A model handed over later is fitted after the paint that shows it, never during one.
    if (watched == m_list->viewport() && event->type() == QEvent::Resize)
        fitRowsToWidth();
    else if (watched == m_list->viewport() && event->type() == QEvent::Paint)
        QMetaObject::invokeMethod(this, &WgtHistory::fitRowsToWidth, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

void WgtHistory::fitRowsToWidth()
{
    if (auto* model = qobject_cast<ModelHistory*>(m_list->model()))
        model->setEntriesPerRow(DelegateHistory::columnCount(m_list->viewport()->width()));
}

void WgtHistory::playDevice(const QString& deviceId)
{
    if (!ProxyCheckDownloadStatus::Check())
        return;
    Base::CSingleton<VnCore>::Instance().AttachDeviceAsync(deviceId, -1);
}
