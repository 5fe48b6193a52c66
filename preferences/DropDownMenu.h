#pragma once

#include <QWidget>

#include <functional>

class QPushButton;

// A small frameless menu under a title-bar button: a click on an entry
// announces it and then hides the menu, and losing the focus hides it unless
// the pointer is over the menu. Its look is the style sheet's border image.
class DropDownMenu : public QWidget {
    Q_OBJECT
public:
    explicit DropDownMenu(QWidget* parent = nullptr);

protected:
    // The receivers of the announcement run before the menu hides.
    void addEntry(QPushButton* button, std::function<void()> announce);

    void focusOutEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
};
