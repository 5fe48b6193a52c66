#pragma once

#include <QDialog>

class QFrame;
class QHBoxLayout;
class QLabel;
class ZRTimer;

// A grey toast with white text that closes itself after some seconds. A toast
// made by showToast deletes itself once closed, timer thread and all. GUI
// thread only; the timer counts on a thread of its own.
class ZRToastDlg : public QDialog {
    Q_OBJECT
public:
    explicit ZRToastDlg(QWidget* parent = nullptr);
    ~ZRToastDlg() override;

    // Shows the text (not modal) and closes the toast after the seconds.
    void setTextAndShow(const QString& text, int seconds);

    // A new toast that deletes itself after it has closed: keep no pointer to it past that.
    static ZRToastDlg* showToast(const QString& text, QWidget* parent = nullptr, int seconds = 2);

private:
    ZRTimer* m_timer;
    QFrame* m_contentFrame;
    QHBoxLayout* m_contentLayout;
    QLabel* m_textLabel;
};
