#pragma once

#include <QModelIndex>
#include <QWidget>

#include <functional>

class QAbstractButton;
class QButtonGroup;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class WgtFollow;
class WgtHistory;
class WgtSelectOrganization;

// The device panel left of the main window's pages: the tabs "我的设备" and
// "浏览记录" over a stack of the organisation tree, the follow page (which has
// no tab) and the browsing history. It follows the main menu: no tabs on the
// more-apps page, no history in playback and on the alarm messages, a local
// rebuild of the device tree on every switch to live, playback or alarms.
// It counts each visit of the history tab and, when the user goes back to
// the devices, how long it lasted. GUI thread only.
class HomeTabWidget : public QWidget {
    Q_OBJECT
public:
    enum TabId { DevicesTab = 0, HistoryTab = 2 };
    // Milliseconds since the epoch.
    using Clock = std::function<qint64()>;

    explicit HomeTabWidget(QWidget* parent = nullptr);

    void setClock(Clock clock) { m_clock = std::move(clock); }

    WgtSelectOrganization* organizationPage() const { return m_organization; }
    WgtFollow* followPage() const { return m_follow; }
    WgtHistory* historyPage() const { return m_history; }
    QStackedWidget* stack() const { return m_stack; }
    QButtonGroup* tabs() const { return m_tabs; }

signals:
    void signalDeviceNodeDoubleCllicks(QModelIndex aIndex);
    void signalShowAddGroup();

public slots:
    void OnSwitchTabWidget(QAbstractButton* button);
    void OnHideHistory();
    void OnShowHistory();
    // 0 live, 1 playback, 2 alarm messages, 3 more apps; others change nothing.
    void switchMenu(int menuId);
    // Shown, the header's checked tab shows its page; hidden, the devices show.
    void setTabHeaderVisible(bool visible);
    // Shows the page of a tab of the group; the checked tab stays.
    void selectTab(int id);
    // Checks the devices tab and shows its page, as a new login starts; a
    // history visit being timed ends untold.
    void backToDevices();

private:
    QPushButton* addTab(const char* objectName, const QString& text);
    void pushUsage(const QString& eventId, const QVariant& duration = QVariant());

    QWidget* m_titleWidget;
    QStackedWidget* m_stack;
    QButtonGroup* m_tabs;
    QPushButton* m_btnDevices = nullptr;
    QPushButton* m_btnFollow = nullptr;
    QPushButton* m_btnHistory = nullptr;
    QSpacerItem* m_spacerAfterDevices = nullptr;
    WgtSelectOrganization* m_organization;
    WgtFollow* m_follow;
    WgtHistory* m_history;
    Clock m_clock;
    qint64 m_historyVisitStart = 0;
    qint64 m_historyVisitEnd = 0;
};
