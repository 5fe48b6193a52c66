/*
 * Builds and runs the kit's message boxes, tips and waiting dialog. A box is a VnMessageBox inside
 * a frameless dialog centred over its parent. A tip runs modally for its given time. Waiting
 * dialogs share one slot, so hideWaiting reaches the latest one.
 */
#include "CommonUIProxy.h"

#include "VnDlgWaiting.h"
#include "VnFramelessDialog.h"
#include "VnMessageBox.h"
#include "VnTip.h"

#include <QApplication>
#include <QDesktopWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr int kTipMs = 1500;
constexpr int kLastingTipMs = 6000;
// Time to read one character of a long tip.
constexpr int kReadingMsPerChar = 100;

// The last waiting dialog, kept until the next one replaces it.
std::shared_ptr<VnDlgWaiting>& waitingSlot()
{
    // Created on first use and kept for the life of the process, holding the most recent dialog.
    static std::shared_ptr<VnDlgWaiting> slot;
    return slot;
}

} // namespace

void CommonUIProxy::moveToCenter(QWidget* widget, QWidget* reference)
{
    if (!reference)
        return;
    // For an 800×600 reference and a 300×200 widget the offset is (250, 200) inside the reference,
    // which is then mapped to global coordinates for move.
    const int x = (reference->width() - widget->width()) / 2;
    const int y = (reference->height() - widget->height()) / 2;
    widget->move(reference->mapToGlobal(QPoint(x, y)));
}

void CommonUIProxy::showTip(int type, const QString& text, int durationMs, QWidget* parent)
{
    VnTip tip(type, text, durationMs, parent);
    tip.exec();
}

void CommonUIProxy::showSuccessTip(const QString& text, QWidget* parent)
{
    showTip(VnTip::Success, text, kTipMs, parent);
}

void CommonUIProxy::showFailTip(const QString& text, QWidget* parent)
{
    showTip(VnTip::Failure, text, kTipMs, parent);
}

void CommonUIProxy::showLastingFailTip(const QString& text, QWidget* parent)
{
    showTip(VnTip::Failure, text, lastingTipMs(text), parent);
}

int CommonUIProxy::lastingTipMs(const QString& text)
{
    // Example: 30 characters give 3000 ms, so the 6000 ms floor holds; 80 characters give 8000 ms.
    return std::max(kLastingTipMs, int(text.size()) * kReadingMsPerChar);
}

QDialog* CommonUIProxy::makeBox(
    int type, const QString& title, const QString& text, QWidget* parent, bool showCancel, bool notice)
{
    auto* dialog = new VnFramelessDialog<VnMessageBox>(parent);
    dialog->setObjectName(QStringLiteral("VnMessageBoxDialog"));
    VnMessageBox* box = dialog->content();
    box->setContent(type, title, text, showCancel);
    if (notice) {
        box->setCancelVisible(false);
        box->setCloseVisible(false);
    }
    moveToCenter(dialog, parent);
    return dialog;
}

int CommonUIProxy::runBox(
    int type, const QString& title, const QString& text, QWidget* parent, bool showCancel, bool notice)
{
    if (!parent)
        parent = QApplication::desktop();
    // Owned here and deleted on return; the answer is read from the box inside the dialog only
    // after exec has returned.
    std::unique_ptr<QDialog> dialog(makeBox(type, title, text, parent, showCancel, notice));
    dialog->exec();
    return dialog->findChild<VnMessageBox*>()->result();
}

int CommonUIProxy::showMessageBox(int type, const QString& title, const QString& text, QWidget* parent, bool showCancel)
{
    return runBox(type, title, text, parent, showCancel, false);
}

int CommonUIProxy::showNoticeBox(int type, const QString& title, const QString& text, QWidget* parent)
{
    return runBox(type, title, text, parent, false, true);
}

QDialog* CommonUIProxy::openNoticeBox(int type, const QString& title, const QString& text, QWidget* parent)
{
    QDialog* dialog = makeBox(type, title, text, parent ? parent : QApplication::desktop(), false, true);
    // Once answered or closed, the dialog is deleted later by the event loop, so the returned
    // pointer must not be kept past that.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->show();
    return dialog;
}

void CommonUIProxy::showWaiting(const QString& text, int timeoutMs, QWidget* centreOn)
{
    // Held here for the whole run: a nested showWaiting replaces the slot
    // while this dialog is still inside its modal loop.
    const auto dialog = std::make_shared<VnDlgWaiting>(text, timeoutMs, centreOn);
    waitingSlot() = dialog;
    dialog->startWaiting();
}

bool CommonUIProxy::hideWaiting()
{
    // The local copy keeps the dialog alive during stopWaiting even if the slot is replaced
    // meanwhile.
    const std::shared_ptr<VnDlgWaiting> dialog = waitingSlot();
    return dialog ? dialog->stopWaiting() : false;
}
