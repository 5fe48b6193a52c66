#pragma once

#include <QPixmap>

class QPainter;
class QWidget;

// What a veil window over its owner lays below its own half-transparent
// colour where no compositor blends the veil with the owner: a copy of the
// owner taken as the veil shows, which the veil's colour then dims. With a
// compositor it holds nothing.
class VeilBackdrop {
public:
    // Copies the owner, or forgets the last copy where windows are blended.
    void takeFrom(QWidget* owner);
    void paint(QPainter& painter) const;

private:
    QPixmap m_copy;
};
