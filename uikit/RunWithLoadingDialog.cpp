#include "RunWithLoadingDialog.h"

#include <QFutureWatcher>
#include <QtConcurrent>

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
    // The watcher reports through the event loop, so a task that ends at once still ends the run below.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, mask.get(), &QDialog::accept);
    watcher.setFuture(QtConcurrent::run(std::move(task)));
    mask->exec();
    watcher.waitForFinished();
}
