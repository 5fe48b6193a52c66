/*
 * Reloads the device lists from a store row and keeps the menu hidden until the refresh is
 * reported. A click marks refreshing, hides the menu, closes the popup and starts the refresh
 * action. A pool task then waits until onRefreshFinished, the destructor or the deadline wakes it,
 * and emits signalShowFrame. A queued connection turns that signal into show on the GUI thread.
 */
#include "PopupStoreFeature.h"

#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/logbase/LogBase.h"

#include <QDeadlineTimer>
#include <QMutex>
#include <QPushButton>
#include <QWaitCondition>
#include <QtConcurrent/QtConcurrentRun>

// Shared with the waiting task, which may outlive the menu.
struct PopupStoreFeature::Handshake {
    QMutex mutex;
    QWaitCondition condition;
    // All guarded by mutex.
    bool refreshing = false;
    // The flag persists, so a report that arrives before the task locks the mutex is not lost and
    // the loop does not wait at all.
    bool finished = false; // reported since this reload began
    bool menuGone = false;
    int waitLimitMs = kDefaultWaitLimitMs;
};

PopupStoreFeature::PopupStoreFeature(QWidget* parent)
    : ReloadMenu(QStringLiteral("PopupStoreFeature"), parent)
    , m_handshake(std::make_shared<Handshake>())
    , m_refresh([] { Base::CSingleton<VnDataCore>::Instance().slotRefreshCameraList(); })
{
    reloadEntry()->setText(tr("Reload StoreInfo"));
    adjustMenuSize();
    connect(reloadEntry(), &QPushButton::clicked, this, &PopupStoreFeature::slotRefreshClicked, Qt::QueuedConnection);
    connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDevListRefreshFinish, this,
        &PopupStoreFeature::onRefreshFinished, Qt::QueuedConnection);
    connect(this, &PopupStoreFeature::signalShowFrame, this, &PopupStoreFeature::slotShowFrame, Qt::QueuedConnection);
}

PopupStoreFeature::~PopupStoreFeature()
{
    // The destructor takes the lock, so a task that is about to emit either finishes first or sees
    // menuGone and emits nothing.
    QMutexLocker lock(&m_handshake->mutex);
    m_handshake->menuGone = true;
    m_handshake->condition.wakeAll();
}

bool PopupStoreFeature::isRefreshing() const
{
    QMutexLocker lock(&m_handshake->mutex);
    return m_handshake->refreshing;
}

void PopupStoreFeature::setWaitLimitMs(int ms)
{
    QMutexLocker lock(&m_handshake->mutex);
    m_handshake->waitLimitMs = ms;
}

void PopupStoreFeature::setRefreshAction(std::function<void()> refresh)
{
    m_refresh = std::move(refresh);
}

void PopupStoreFeature::slotRefreshClicked()
{
    {
        QMutexLocker lock(&m_handshake->mutex);
        // A second click during a reload is dropped, without closing the popup.
        if (m_handshake->refreshing)
            return;
        hide();
        m_handshake->refreshing = true;
        m_handshake->finished = false;
    }
    closePopup();
    m_refresh();
    QtConcurrent::run([handshake = m_handshake, menu = this] {
        QMutexLocker lock(&handshake->mutex);
        // The deadline is fixed once, before the loop, so further wakes do not extend it. With
        // 60000 ms the menu returns within a minute even without a report.
        const QDeadlineTimer deadline(handshake->waitLimitMs);
        while (!handshake->finished && !handshake->menuGone) {
            if (!handshake->condition.wait(&handshake->mutex, deadline)) {
                VN_LOG_WARN("Dud", "no device list refresh report within {} ms", handshake->waitLimitMs);
                break;
            }
        }
        handshake->refreshing = false;
        handshake->finished = false;
        // Under the lock the menu cannot be destroyed meanwhile.
        if (!handshake->menuGone)
            emit menu->signalShowFrame();
    });
}

void PopupStoreFeature::slotShowFrame()
{
    show();
}

void PopupStoreFeature::onRefreshFinished()
{
    QMutexLocker lock(&m_handshake->mutex);
    // Reports that arrive while no reload runs are dropped. The click also clears finished, so a
    // stale report never ends the next reload early.
    if (!m_handshake->refreshing)
        return;
    m_handshake->finished = true;
    m_handshake->condition.wakeAll();
}
