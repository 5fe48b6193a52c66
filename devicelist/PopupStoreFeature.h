#pragma once

#include "ReloadMenu.h"

#include <functional>
#include <memory>

// The menu of a store row: "重新加载" reloads the device lists. While a
// reload runs the menu's entries stay hidden and further clicks are dropped;
// a task on the global pool waits until the data core reports the lists
// refreshed, then brings the entries back. The report is kept even when it
// comes before the task waits, and the wait ends after a time-out, so a
// reload whose report never comes does not hide the menu for good.
class PopupStoreFeature : public ReloadMenu {
    Q_OBJECT
public:
    static constexpr int kDefaultWaitLimitMs = 60000;

    explicit PopupStoreFeature(QWidget* parent = nullptr);
    ~PopupStoreFeature() override;

    bool isRefreshing() const;

public: // for tests
    void setWaitLimitMs(int ms);
    // What a click starts in place of the data core's refresh.
    void setRefreshAction(std::function<void()> refresh);

signals:
    // From the waiting task, when the reload has ended.
    void signalShowFrame();

public slots:
    void slotRefreshClicked();
    void slotShowFrame();

private:
    struct Handshake;

    void onRefreshFinished();

    const std::shared_ptr<Handshake> m_handshake;
    std::function<void()> m_refresh;
};
