#pragma once

#include <QStringList>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;

// "添加分组": the user names a group, checks its cameras among all cameras of
// the account and has the cloud create it. Each row carries its device's id,
// so cameras of one name stay apart; the selection follows the order of the
// left list. While the cloud answers, the buttons are off: one group per
// press, and no close under a running request. Lives in the main window's
// modal frame, which fillCameraList readies before every showing. GUI thread
// only.
class WgtAddGroup : public QWidget {
    Q_OBJECT
public:
    enum Outcome { Created, Refused };

    explicit WgtAddGroup(QWidget* parent = nullptr);

    // Lists every named camera of the cache once, unchecked, and shows the window.
    void fillCameraList();
    QStringList selectedIds() const { return m_selectedIds; }

signals:
    void signalClose();
    // After the cloud's answer to a press of "确定".
    void signalAddGroupFinished(int outcome);

public slots:
    void slotAddGroup();
    void checkboxStateChanged(int state);
    void slotCloseWidget();
    void slotCancel();

private:
    void setRequestRunning(bool running);
    void clearSelection();

    QStringList m_selectedIds;
    QLineEdit* m_name;
    QListWidget* m_all;
    QListWidget* m_selected;
    QPushButton* m_close;
    QPushButton* m_cancel;
    QPushButton* m_sure;
};
