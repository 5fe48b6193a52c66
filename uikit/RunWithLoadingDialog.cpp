/*
 * Shows a modal loading mask and runs the task on the global thread pool while the mask's event
 * loop runs. The watcher's finished signal accepts the dialog, which ends exec.
 */
#include "RunWithLoadingDialog.h"

#include <QFutureWatcher>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

std::unique_ptr<DlgModalBase<WgtLoading>> MakeLoadingMask(const QString& text, QWidget* parent)
{
    auto mask = std::make_unique<DlgModalBase<WgtLoading>>(parent);
    mask->content()->setFixedSize(350, 100);
    mask->content()->setLoadingText(text);
    return mask;
}

void RunWithLoadingDialog(const QString& text, QWidget* parent, std::function<void()> task)
{
    const std::unique_ptr<DlgModalBase<WgtLoading>> mask = MakeLoadingMask(text, parent);
    QFutureWatcher<void> watcher;
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, mask.get(), &QDialog::accept);
    // Started from inside the modal loop: the mask is on screen before the task can end anything.
    QTimer::singleShot(0, mask.get(), [&watcher, &task] { watcher.setFuture(QtConcurrent::run(std::move(task))); });
    mask->exec();
    // exec can return before the task ends, as when the mask is closed some other way, so this
    // wait holds the function until the task is done.
    watcher.waitForFinished();
}
