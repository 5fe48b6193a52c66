#pragma once

#include <QSize>

class QPainter;
class QRect;

// Dashed cell lines every 20 units over the picture, with solid right and bottom edges.
class SceneGrid {
public:
    explicit SceneGrid(const QSize& area);

    // r's right() and bottom() are its last column and row.
    void paint(QPainter* painter, const QRect& r) const;

    QSize area() const { return m_area; }
    QSize cellSize() const { return m_cellSize; }

private:
    QSize m_area;
    QSize m_cellSize { 20, 20 };
};
