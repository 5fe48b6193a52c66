#pragma once

#include <QList>

class QHBoxLayout;
class QWidget;

// Puts the widgets in the row between two expanding spacers, so they sit
// together in its middle.
void addCentred(QHBoxLayout* row, const QList<QWidget*>& widgets);
