#include "LoadingRun.h"

#include "uikit/DlgModalBase.h"
#include "uikit/WgtLoading.h"

#include <QFutureWatcher>
#include <QtConcurrent/QtConcurrentRun>

namespace devicesettings {

namespace {

// Stays up until its task has ended: closed by Esc or the window manager, it would
// leave the GUI thread waiting for the task with nothing on screen.
class TaskMask : public DlgModalBase<WgtLoading> {
public:
    using DlgModalBase::DlgModalBase;
    void reject() override { }
};

// Runs the task behind the mask; true once it has ended, false when the mask was left first.
// A caller whose task writes into its own frame waits for the task's end in any case.
bool runBehind(
    QDialog& mask, WgtLoading& panel, const QString& text, const std::function<void()>& task, bool waitForTask)
{
    panel.setFixedSize(350, 100);
    panel.setLoadingText(text);
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &mask, &QDialog::accept);
    QFuture<void> future = QtConcurrent::run(task);
    watcher.setFuture(future);
    // A task that ended before the watcher saw it would leave exec() waiting.
    const bool ended = future.isFinished() || mask.exec() == QDialog::Accepted;
    if (waitForTask)
        future.waitForFinished();
    return ended;
}

} // namespace

void runWithLoadingDialog(const QString& text, QWidget* parent, const std::function<void()>& task)
{
    TaskMask mask(parent);
    runBehind(mask, *mask.content(), text, task, true);
}

bool runLeavableRead(const QString& text, QWidget* parent, const std::function<void()>& task)
{
    DlgModalBase<WgtLoading> mask(parent);
    mask.content()->setLeavable(true);
    QObject::connect(mask.content(), &WgtLoading::signalLeave, &mask, &QDialog::reject);
    return runBehind(mask, *mask.content(), text, task, false);
}

} // namespace devicesettings
