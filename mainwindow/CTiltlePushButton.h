#pragma once

#include <QPushButton>

// A button of the title bar's top menu that reports, with its menu id, when
// the pointer enters or leaves it and when the layout moves it.
class CTiltlePushButton : public QPushButton {
    Q_OBJECT
public:
    explicit CTiltlePushButton(QWidget* parent = nullptr);

    int index() const { return m_index; }
    void setIndex(int index) { m_index = index; }

signals:
    // Declared for menus that want the id with a click; the title bar takes clicks from its button group.
    void signalClicked(int index);
    void signalHovered(int index, bool hovered);
    void signalMove(int index);

protected:
    void moveEvent(QMoveEvent* event) override;
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int m_index = 0;
};
