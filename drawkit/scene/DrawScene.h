#pragma once

#include "drawkit/shapes/ShapeState.h"

#include <QGraphicsScene>
#include <QHash>
#include <QPixmap>

#include <memory>

class GraphicsItemGroup;
class GraphicsLineItem;
class GraphicsPolygonItem;
class GraphicsTextItem;
class QGraphicsItemGroup;
class QGraphicsView;
class SceneGrid;

// What arrangeSelected does with each selected item, against the first selected one.
enum ArrangeKind {
    ArrangeTop = 0,
    ArrangeVerticalCentre = 1,
    ArrangeHorizontalCentre = 2,
    ArrangeBottom = 3,
    ArrangeLeft = 4,
    ArrangeRight = 5,
    ArrangeCentre = 6,
    SpreadHorizontally = 7,
    SpreadVertically = 8,
    SameWidth = 9,
    SameHeight = 10,
    SameSize = 11,
};

// The scene of editable shapes over a picture painted unscaled at (0, 0),
// with a grid. Mouse events go to the drawing tool of the current shape code;
// every finished user change is announced by a signal, from which the host
// records undo steps. GUI thread only.
class DrawScene : public QGraphicsScene {
    Q_OBJECT
public:
    explicit DrawScene(const QPixmap& background, QObject* parent = nullptr);
    ~DrawScene() override;

    // The view whose rulers follow the picture and on which tools set cursors; not owned.
    void attachView(QGraphicsView* view) { m_view = view; }
    QGraphicsView* attachedView() const { return m_view; }
    void setBackground(const QPixmap& picture);
    void setSelectedItemsSelected(bool selected);
    // Qt's own press, move or release handling, for tools that want it.
    void defaultMouseEvent(QGraphicsSceneMouseEvent* event);

    // Top-level shapes, topmost first (or in selection order).
    QList<GraphicsPolygonItem*> detectionAreas() const;
    QList<GraphicsPolygonItem*> shieldingAreas() const;
    QList<GraphicsLineItem*> detectionLines() const;
    QList<GraphicsTextItem*> textItems() const;
    QList<GraphicsPolygonItem*> selectedDetectionAreas() const;
    QList<GraphicsPolygonItem*> selectedShieldingAreas() const;
    QList<GraphicsLineItem*> selectedDetectionLines() const;
    QList<GraphicsTextItem*> selectedTextItems() const;

    // Lines up, spreads or stretches the selection (ArrangeKind); each change is announced.
    void arrangeSelected(int kind);
    // A new group of the items; added to the scene when it has no parent and addToScene is set.
    GraphicsItemGroup* groupShapes(const QList<QGraphicsItem*>& items, bool addToScene);
    // Dissolves the group: its members stay where they are on the scene, selected.
    void ungroupShapes(QGraphicsItemGroup* group);

    // Keeps the items as an edit about to change them finds them, in place of
    // what the last edit kept; the undo step announced for the edit returns to it.
    void markEditStart(const QList<QGraphicsItem*>& items);
    // The item as the edit in progress found it, or as it is now when its
    // scene kept nothing for it. The scene forgets what it kept once asked.
    static ShapeState stateBeforeEdit(QGraphicsItem* item);

signals:
    // oldPosition carries the offset just moved by; a null item means the whole selection.
    void itemMoved(QGraphicsItem* item, QPointF oldPosition);
    void itemRotate(QGraphicsItem* item, double oldAngle);
    void itemAdded(QGraphicsItem* item);
    // Stretched by scale, measured from the press, with frame handle `handle` dragged.
    void itemResize(QGraphicsItem* item, int handle, QPointF scale);
    // Control handle `handle` dragged to newPos (scene) from lastPos_, where it was at the press.
    void itemControl(QGraphicsItem* item, int handle, QPointF newPos, QPointF lastPos_);
    void itemRemoved(QGraphicsItem* item);
    void itemsRemoved(QList<QGraphicsItem*> item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
    void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
    void drawBackground(QPainter* painter, const QRectF& rect) override;

private:
    void stretchSelected(int kind, QGraphicsItem* item, QGraphicsItem* reference);
    void spreadSelected(int kind);

    QGraphicsView* m_view = nullptr;
    QPointF m_keyOffset;
    bool m_movedByKeys = false;
    // Whether the key presses since the last release have marked where their move started.
    bool m_keyMoveMarked = false;
    std::unique_ptr<SceneGrid> m_grid;
    QPixmap m_background;
    QHash<const QGraphicsItem*, ShapeState> m_editStart;
};
