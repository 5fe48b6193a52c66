#pragma once

#include "PopupMenu.h"

#include <QModelIndex>

class QPushButton;

// A popup menu with one reload entry, as the store tree and the inspection
// list offer on their rows; the subclass gives the entry its text and action.
class ReloadMenu : public PopupMenu {
    Q_OBJECT
public:
    // Sizes the menu for the row it opens on; a reload needs nothing of the row.
    void setIndex(const QModelIndex& index);

protected:
    ReloadMenu(const QString& objectName, QWidget* parent);

    QPushButton* reloadEntry() const { return m_reloadEntry; }
    void adjustMenuSize();

private:
    QPushButton* m_reloadEntry;
};
