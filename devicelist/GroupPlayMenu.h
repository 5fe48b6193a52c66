#pragma once

#include "PopupMenu.h"

#include <QPersistentModelIndex>

#include <vector>

class QPushButton;

// A menu for a group row of a device tree whose play entry starts the
// group's devices in the live grid. The entry is enabled when some child of
// the row takes part; without a row (setIndex never called, or the row gone
// with a model rebuild) it plays nothing.
class GroupPlayMenu : public PopupMenu {
    Q_OBJECT
public:
    // Keeps the row, enables the play entry when a child takes part, resizes.
    void setIndex(const QModelIndex& index);

protected:
    GroupPlayMenu(const QString& objectName, const QString& playEntryName, int textMargin, QWidget* parent);

    QPushButton* playEntry() const { return m_playEntry; }
    // The entries whose size counts, in order; the play entry is the first.
    void addMeasuredEntry(QPushButton* entry) { m_measured.append(entry); }
    void adjustMenuSize();
    // Unless the download gate says no: starts the devices of the kept row and closes the popup.
    void playGroup();

    // The ids of the row's children that take part, in child order.
    virtual std::vector<QString> playableDevices(const QModelIndex& row) const = 0;
    // After the devices were handed to the grid, before the popup closes.
    virtual void afterPlay() { }

    // The ids of the children of a row of Item records for which takes(child) holds.
    template <typename Item, typename Takes, typename IdOf>
    static std::vector<QString> childDevices(const QModelIndex& row, Takes takes, IdOf idOf)
    {
        std::vector<QString> ids;
        const auto* item = static_cast<const Item*>(row.internalPointer());
        if (!row.isValid() || !item)
            return ids;
        for (int i = 0; i < item->children.size(); ++i) {
            if (takes(item->children[i]))
                ids.push_back(idOf(item->children[i]));
        }
        return ids;
    }

private:
    QPushButton* m_playEntry;
    QList<QPushButton*> m_measured;
    QPersistentModelIndex m_index;
    int m_textMargin;
};
