/*
 * Puts two expanding spacers around the widgets in a horizontal row, so the spacers share the
 * spare width and the widgets stay together in the centre.
 */
#include "CentredRow.h"

#include <QHBoxLayout>
#include <QSpacerItem>

void addCentred(QHBoxLayout* row, const QList<QWidget*>& widgets)
{
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    for (QWidget* widget : widgets)
        row->addWidget(widget);
    row->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
}
