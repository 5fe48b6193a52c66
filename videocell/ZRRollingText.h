#pragma once

#include <QLabel>

// A caption over running video: a white label in a frameless translucent
// tool window of its own, so that it floats above the player's picture.
class ZRRollingText : public QLabel {
    Q_OBJECT
public:
    explicit ZRRollingText(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
