#pragma once

#include <QFrame>
#include <QModelIndex>

#include <functional>

// A small confirmation frame for the device lists' popups: "确认要删除设备吗？"
// with "取消" and "确定". Either button closes the popup around it unless its
// answer callback returns false; no list opens it yet, so no callback is set
// and nobody hears the answer. GUI thread only.
class PopupMessageBox : public QFrame {
    Q_OBJECT
public:
    // The label's text width plus this is the frame's width.
    static constexpr int kWidthBesideText = 130;

    explicit PopupMessageBox(QWidget* parent = nullptr);

    void setIndex(const QModelIndex& index) { m_index = index; }

private:
    // Closes the popup when the callback is empty or agrees.
    void answer(const std::function<bool()>& callback);

    std::function<bool()> m_confirm;
    std::function<bool()> m_cancel;
    QModelIndex m_index;
};
