#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// Message types of the message box and the message API.
enum MsgBoxType { MsgSuccess = 0, MsgWarning = 1, MsgError = 2, MsgTextOnly = 3 };

// The content of a message box: title, icon, text and the Confirm and Cancel
// buttons; shown inside VnFramelessDialog<VnMessageBox>. Any button ends it.
class VnMessageBox : public QWidget {
    Q_OBJECT
public:
    explicit VnMessageBox(QWidget* parent = nullptr);

    // Fills and arranges the box for one message: types 0-2 show their icon
    // and put Cancel right of Confirm, type 3 shows no icon, centres the text
    // and puts Cancel left of Confirm.
    void setContent(int type, const QString& title, const QString& text, bool showCancel);
    // 0 after Confirm, 1 otherwise.
    int result() const { return m_result; }
    QWidget* titleWidget() const;
    void setCancelVisible(bool visible);
    void setCloseVisible(bool visible);

signals:
    void signalClose();

private:
    void finish(int result);

    int m_result = 1;
    QWidget* m_top;
    QLabel* m_title;
    QLabel* m_icon;
    QLabel* m_desc;
    QPushButton* m_close;
    QPushButton* m_cancelLeft;
    QPushButton* m_confirm;
    QPushButton* m_cancelRight;
};
