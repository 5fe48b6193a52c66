#include "QBaseDialog.h"

#include <QKeyEvent>

QBaseDialog::QBaseDialog(QWidget* parent)
    : QDialog(parent)
{
}

void QBaseDialog::keyPressEvent(QKeyEvent* event)
{
    if (isDismissKey(event->key()))
        event->accept();
    else
        // Past QDialog's own handling, which would close or press a default button.
        QWidget::keyPressEvent(event);
}

bool QBaseDialog::isDismissKey(int key)
{
    return key == Qt::Key_Escape || key == Qt::Key_Return || key == Qt::Key_Enter;
}
