#pragma once

#include <QWidget>

#include <functional>

class OpaqueFrame;
class QPushButton;
class QVBoxLayout;

// A small frameless menu under a title-bar button: a click on an entry
// announces it and then hides the menu, and losing the focus hides it unless
// the pointer is over the menu. Its look is the style sheet's border image.
class DropDownMenu : public QWidget {
    Q_OBJECT
public:
    // The object name keys the menu's border image in the shared style sheet.
    DropDownMenu(const QString& objectName, QWidget* parent);

protected:
    // The frame: 8 px on every side, room for a head, then the column of entries.
    void buildColumn(int headRoom, const QMargins& columnMargins);
    // An entry at the column's end, at least 32 high. The receivers of the
    // announcement run before the menu hides; without one, the click is the
    // caller's to connect.
    QPushButton* addEntry(const char* name, const QString& text, std::function<void()> announce);
    // Runs the announcement, then hides the menu unless a receiver deleted it meanwhile.
    void announceThenHide(const std::function<void()>& announce);

    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

    QVBoxLayout* entries() const { return m_entries; }

private:
    QVBoxLayout* m_entries = nullptr;
    OpaqueFrame* m_opaque;
};
