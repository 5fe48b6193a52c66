#pragma once

#include <QList>
#include <QPointF>
#include <QWidget>

class DrawScene;
class DrawView;
class QGraphicsItem;
class QPixmap;
class QUndoStack;

// The drawing surface of the detection page: the device's picture in a
// scene with rulers, and every edit the scene reports kept as an undo step.
// Ctrl+Z undoes, Ctrl+Y redoes, Delete removes the selection. GUI thread only.
class DetectEdit : public QWidget {
    Q_OBJECT
public:
    explicit DetectEdit(QWidget* parent = nullptr);
    ~DetectEdit() override;

    // The shape the mouse draws next; one value for the whole drawing kit.
    void setDrawShape(int shape);
    // Shows the picture unzoomed; a null picture only resets the zoom.
    void setPicture(const QPixmap& picture);
    void setSceneRect(const QRectF& rect);
    // Forgets the shapes, their history and the picture, for another device.
    void clearAll();

    DrawScene* scene() const { return m_pScene; }
    DrawView* view() const { return m_pView; }
    QUndoStack* undoStack() const { return m_pUndoStack; }

signals:
    void signalAddFloorEdit(QString text, int x, int y);

public slots:
    // Takes shapes off the scene as one undo step, without announcing it.
    void removeItem(QGraphicsItem* item);
    void removeItem(QList<QGraphicsItem*> items);
    // Announces each selected shape's deletion, then removes them as one step.
    void deleteItem();
    void itemSelected();
    void itemMoved(QGraphicsItem* item, QPointF oldPosition);
    void itemAdded(QGraphicsItem* item);
    void itemRotate(QGraphicsItem* item, double oldAngle);
    void itemResize(QGraphicsItem* item, int handle, QPointF scale);
    void itemControl(QGraphicsItem* item, int handle, QPointF newPos, QPointF lastPos_);
    void itemRemoved(QGraphicsItem* item);
    void itemsRemoved(QList<QGraphicsItem*> item);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void removeSelected(const QList<QGraphicsItem*>& items);

    DrawScene* m_pScene;
    DrawView* m_pView;
    QUndoStack* m_pUndoStack;
};
