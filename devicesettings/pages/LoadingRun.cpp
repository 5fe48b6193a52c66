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

} // namespace

void runWithLoadingDialog(const QString& text, QWidget* parent, const std::function<void()>& task)
{
    TaskMask mask(parent);
    mask.content()->setFixedSize(350, 100);
    mask.content()->setLoadingText(text);
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &mask, &QDialog::accept);
    QFuture<void> future = QtConcurrent::run(task);
    watcher.setFuture(future);
    // A task that ended before the watcher saw it would leave exec() waiting.
    if (!future.isFinished())
        mask.exec();
    future.waitForFinished();
}

} // namespace devicesettings
