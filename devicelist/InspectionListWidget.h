#pragma once

#include <QModelIndex>
#include <QWidget>

class DelegateInspection;
class ModelInspection;
class PopupInspectionFeature;
class QLabel;
class QTreeView;
template <typename T> class WgtPopup;

// The side list of video inspection: a back button over the inspection tree
// ("我的设备" with the devices, "告警查询", "套餐订购"). A click on the last two
// asks the main window for their pages, a double click on a device for its
// inspection page, and a right press on a top row opens the reload menu. A
// list the cloud's package orders could not sort is told with a toast.
// GUI thread only.
class InspectionListWidget : public QWidget {
    Q_OBJECT
public:
    static constexpr int kShadowWidth = 5;
    // The menu's corner lies this far right of and below the pointer.
    static constexpr int kMenuOffsetX = 20;
    static constexpr int kMenuOffsetY = 52;

    explicit InspectionListWidget(QWidget* parent = nullptr);

    // The tree shows the model; its unknown orders are told.
    void setModel(ModelInspection* model);
    QTreeView* treeView() const { return m_tree; }
    DelegateInspection* delegate() const { return m_delegate; }
    WgtPopup<PopupInspectionFeature>* menu() const { return m_menu; }
    QLabel* loadingIndicator() const { return m_loading; }

signals:
    void signalBackInspection();
    void signalAlarmQuery();
    void signalPackageOrdering();
    void signalDeviceNodeInspcDblClick(QModelIndex aIndex);

public slots:
    void slotBackInspectionClicked();
    void slotStartLoading();
    void slotStopLoading();
    void slotExpand(QModelIndex aIndex);
    void slotMouseRelease(QModelIndex aIndex);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void collapseIfExpanded(const QModelIndex& index);
    void showMenu(const QModelIndex& index, const QPoint& point);

    QWidget* m_contents;
    QWidget* m_panel;
    QTreeView* m_tree;
    ModelInspection* m_model = nullptr;
    DelegateInspection* m_delegate = nullptr;
    QLabel* m_loading = nullptr;
    WgtPopup<PopupInspectionFeature>* m_menu = nullptr;
};
