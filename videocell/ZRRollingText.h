#pragma once

#include <QLabel>

// A caption over running video: a white label in a frameless translucent
// tool window of its own, so that it floats above the player's picture; on a
// dark grey ground of its own where no compositor blends it with the video.
class ZRRollingText : public QLabel {
    Q_OBJECT
public:
    explicit ZRRollingText(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};
