#pragma once

#include <QPixmap>
#include <QPoint>
#include <QRect>
#include <QWidget>

class QLabel;
class QMovie;

// A device's picture with one rectangle dragged over it. The rectangle is
// exchanged in units of 0 to 1000 across the widget and down it, whatever
// its size; each enableDrawing allows one drag. Until a picture comes a
// waiting animation turns in the middle. GUI thread only.
class QDrawRegionWgt : public QWidget {
    Q_OBJECT
public:
    explicit QDrawRegionWgt(QWidget* parent = nullptr);

    void enableDrawing();
    void setRegion(int x, int y, int width, int height);
    // Corner to corner, as drawn: a drag up or left gives negative sizes.
    QRect getRegion() const;
    // The same region with its corners ordered, inside 0 to 1000.
    QRect normalizedRegion() const;
    void setPicture(const QPixmap& picture);
    bool hasPicture() const { return !picture.isNull(); }

    QPoint anchor() const { return anchorPoint; }
    QPoint cursor() const { return cursorPoint; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void placeCorners();

    bool drawEnabled = false;
    bool dragging = false;
    QPoint anchorPoint;
    QPoint cursorPoint;
    QPixmap picture;
    int regionX = 0;
    int regionY = 0;
    int regionWidth = 0;
    int regionHeight = 0;
    QMovie* waitingMovie;
    QLabel* waitingLabel;
};
