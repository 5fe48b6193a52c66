#include "HoverCursor.h"

#include <QCursor>
#include <QGuiApplication>

void applyHoverCursor(bool overActiveArea)
{
    const QCursor* current = QGuiApplication::overrideCursor();
    const bool pointing = current && current->shape() == Qt::PointingHandCursor;
    if (overActiveArea && !pointing)
        QGuiApplication::setOverrideCursor(Qt::PointingHandCursor);
    else if (!overActiveArea && pointing)
        QGuiApplication::restoreOverrideCursor();
}
