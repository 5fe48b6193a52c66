#pragma once

#include <QModelIndex>
#include <QWidget>

class QPushButton;

// The menu of a followed device: "取消关注". Unfollowing has no cloud call in
// this client, so the entry only closes the menu.
class WgtFollowMune : public QWidget {
    Q_OBJECT
public:
    explicit WgtFollowMune(QWidget* parent = nullptr);

    void setIndex(const QModelIndex& index) { m_index = index; }
    QModelIndex index() const { return m_index; }

private slots:
    void on_pBtn_FollowDevice_clicked();

private:
    QPushButton* m_entry;
    QModelIndex m_index;
};
