#pragma once

#include <QObject>
#include <QString>

class QDialog;
class QWidget;

// The one way every window tells the user things: centred message boxes, tips
// that vanish by themselves, and the process-wide waiting dialog. Texts are
// shown as the caller gives them (already translated). GUI thread only; the
// box, tip and waiting calls block in a modal loop until their window closes.
class CommonUIProxy : public QObject {
    Q_OBJECT
public:
    CommonUIProxy() = delete;

    // Centres the widget over the reference (it may overhang a smaller one).
    static void moveToCenter(QWidget* widget, QWidget* reference);

    static void showSuccessTip(const QString& text, QWidget* parent);
    static void showFailTip(const QString& text, QWidget* parent);
    // A failure the user must be able to read to its end (a recording ended by a failed write, with
    // the file it kept): it stays lastingTipMs, or until it is clicked.
    static void showLastingFailTip(const QString& text, QWidget* parent);
    // At least six seconds, and longer for a longer text.
    static int lastingTipMs(const QString& text);

    // 0 when Confirm was pressed, 1 for Cancel, the close button, Esc or any
    // other close. A null parent centres the box on the whole desktop.
    static int showMessageBox(int type, const QString& title, const QString& text, QWidget* parent, bool showCancel);
    // A notice: only Confirm, no cancel and no close button (Esc still gives 1).
    static int showNoticeBox(int type, const QString& title, const QString& text, QWidget* parent);
    // The same notice over the parent, without waiting for its answer: what goes on behind it
    // (a window filling after a login) is not held up. It deletes itself once answered.
    static QDialog* openNoticeBox(int type, const QString& title, const QString& text, QWidget* parent);

    // Replaces the waiting dialog by a new one and runs it until its time-out
    // or hideWaiting. A dialog replaced while it still runs lives on until its
    // own run ends.
    static void showWaiting(const QString& text, int timeoutMs, QWidget* centreOn);
    // Closes the current waiting dialog; false when there has been none.
    static bool hideWaiting();

private:
    static QDialog* makeBox(
        int type, const QString& title, const QString& text, QWidget* parent, bool showCancel, bool notice);
    static int runBox(
        int type, const QString& title, const QString& text, QWidget* parent, bool showCancel, bool notice);
    static void showTip(int type, const QString& text, int durationMs, QWidget* parent);
};
