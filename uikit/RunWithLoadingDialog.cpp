#include "RunWithLoadingDialog.h"

#include "DlgModalBase.h"
#include "WgtLoading.h"

#include <QFutureWatcher>
#include <QtConcurrent>

void RunWithLoadingDialog(const QString& text, QWidget* parent, std::function<void()> task)
{
    DlgModalBase<WgtLoading> mask(parent);
    mask.content()->setFixedSize(350, 100);
    mask.content()->setLoadingText(text);
    QFutureWatcher<void> watcher;
    // The watcher reports through the event loop, so a task that ends at once still ends the run below.
    QObject::connect(&watcher, &QFutureWatcher<void>::finished, &mask, &QDialog::accept);
    watcher.setFuture(QtConcurrent::run(std::move(task)));
    mask.exec();
    watcher.waitForFinished();
}
