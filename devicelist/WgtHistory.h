#pragma once

#include <QWidget>

class DelegateHistory;
class EmptyList;

// The "浏览记录" page of the device panel: the devices the user watched last,
// as cards over the data core's history model, or a picture with "还没有播放
// 记录" while there are none. A card released on starts its device in the
// grid's current window. GUI thread only.
class WgtHistory : public QWidget {
    Q_OBJECT
public:
    explicit WgtHistory(QWidget* parent = nullptr);

    EmptyList* listView() const { return m_list; }
    DelegateHistory* delegate() const { return m_delegate; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void playDevice(const QString& deviceId);
    void fitRowsToWidth();

    EmptyList* m_list;
    DelegateHistory* m_delegate;
};
