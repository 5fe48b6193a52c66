#pragma once

#include <QDialog>

class QLabel;
class QMovie;
class QTimer;

// A modal waiting dialog with a turning picture and a text. It ends when its
// caller stops it (result 0) or at its time-out (signalTimeout, result 1); the
// keyboard cannot dismiss it unless it is leavable, where Esc ends the modal
// wait (result 0) while the time-out still comes. GUI thread only.
class VnDlgWaiting : public QDialog {
    Q_OBJECT
public:
    // The dialog has no parent; it is centred on centreOn, which must not be null.
    VnDlgWaiting(const QString& text, int timeoutMs, QWidget* centreOn);
    ~VnDlgWaiting() override;

    // Starts the time-out and the animation and runs the dialog modally.
    int startWaiting();
    int startWaiting(QWidget* centreOn);
    bool stopWaiting();
    // Off by default: the caller waits for work that must not be left.
    void setLeavable(bool leavable) { m_leavable = leavable; }

    // The width a waiting dialog takes for the text.
    static int widthFor(const QString& text);

signals:
    void signalTimeout();

public slots:
    void slotTimeout();
    // Centres the dialog on the widget; over a widget narrower than the dialog
    // its top-left corner lands on the widget's centre.
    void _MoveToCenter(QWidget* pWidget);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QTimer* m_timer;
    QMovie* m_movie;
    bool m_leavable = false;
};
