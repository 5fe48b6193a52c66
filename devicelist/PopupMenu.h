#pragma once

#include <QFrame>
#include <QList>
#include <QMargins>
#include <QSize>

class QPushButton;

// The form the device lists' popup menus share: a white frame with a column
// of entries 30 pixels high with 24 x 24 icons, then a spacer. A menu is the
// content of a popup window; an entry that acts closes that window by closing
// the menu's parent widget. GUI thread only.
class PopupMenu : public QFrame {
    Q_OBJECT
public:
    static constexpr int kEntryHeight = 30;
    static constexpr int kMinimumWidth = 150;

    // The size a menu takes for its measured entries: 10 pixels plus 30 for
    // each enabled one (shown or not) high, and the larger of 150 and the
    // widest of their texts plus textMargin wide. Fixes each counted entry's
    // height at 30 on the way.
    static QSize measuredSize(const QList<QPushButton*>& entries, int textMargin);

protected:
    PopupMenu(const QString& objectName, const QMargins& margins, QWidget* parent);

    QPushButton* addEntry(const QString& objectName, const QString& iconPath);
    // The trailing spacer, after the last entry.
    void endEntries();
    // Closes the popup window around the menu.
    void closePopup();
    // The window the popup belongs to, for tips after it closed; null without one.
    QWidget* ownerWindow() const;
};
