#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// The prompt to certify the account: "我知道了" gives result 1, "立刻认证" 0.
// Closed any other way (Esc), it answers 1, as "got it".
class AuthMessageBox : public QDialog {
    Q_OBJECT
public:
    explicit AuthMessageBox(QWidget* parent = nullptr);

    void setContent(const QString& title, const QString& text);
    void setConfirmText(const QString& text);
    int result() const { return m_result; }

signals:
    void signalClose();

private:
    QLabel* m_title;
    QLabel* m_text;
    QPushButton* m_confirm;
    int m_result = 1;
};
