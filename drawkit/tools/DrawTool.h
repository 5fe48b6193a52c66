#pragma once

#include <QCursor>
#include <QGraphicsView>
#include <QList>
#include <QPointF>

class DrawScene;
class QGraphicsItem;
class QGraphicsSceneMouseEvent;

// What the drag in progress does.
enum DragAction { DragIdle = 0, DragAreaSelect = 1, DragMove = 2, DragResize = 3, DragRotate = 4, DragPointEdit = 5 };

// A drawing tool turns the mouse events of a drawing scene into edits of its
// shapes. One object of each tool exists for the whole run, built on first
// use; the scene hands its events to the tool of `currentShape`. The state of
// a gesture is process-wide: one gesture exists at a time. GUI thread only.
class DrawTool {
public:
    explicit DrawTool(int shape);
    virtual ~DrawTool() = default;
    DrawTool(const DrawTool&) = delete;
    DrawTool& operator=(const DrawTool&) = delete;

    // The common steps: a press records pressPos and lastPos, a move lastPos;
    // a release where the press was returns to selection and the arrow cursor.
    virtual void mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene);
    virtual void mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene);
    virtual void mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene);

    int shape() const { return m_shape; }
    // Whether a shape of this tool is being drawn on the scene; ends it if so.
    virtual bool finishShapeInProgress(DrawScene*) { return false; }
    // Whether a shape of this tool is being drawn on the scene; drops it unannounced if so.
    virtual bool cancelShapeInProgress(DrawScene*) { return false; }
    // The shape this tool is drawing on the scene, or null.
    virtual const QGraphicsItem* shapeBeingDrawn(const DrawScene*) const { return nullptr; }

    // Every tool, in a fixed order: select, rectangle, rounded rectangle,
    // ellipse, text, line, polygon, curve, polyline, rotation.
    static const QList<DrawTool*>& toolList();
    // The tool serving a shape code, or null (code 9 has none).
    static DrawTool* toolForShape(int shape);
    // Cursor and drag mode of the scene's attached view; nothing without one.
    static void setViewCursor(DrawScene* scene, const QCursor& cursor);
    static void setViewDragMode(DrawScene* scene, QGraphicsView::DragMode mode);
    // Back to selection with no gesture in progress.
    static void resetGesture();
    // Ends a shape still being drawn on the scene with only the vertices the
    // user clicked (none follows the pointer into it): it is announced if it
    // stands and dropped otherwise. Whoever deletes shapes or changes the
    // tool calls this first, so no tool keeps a shape that was taken away
    // from it.
    static void endShapeInProgress(DrawScene* scene);
    // Drops a shape still being drawn on the scene: it never becomes an undo
    // step. Answers whether there was one.
    static bool dropShapeInProgress(DrawScene* scene);
    // The unfinished shape on the scene, which no query of finished shapes counts; null when none.
    static const QGraphicsItem* shapeInProgress(const DrawScene* scene);

    // 0 selection, 1 rotation, 2 line, 3 rectangle, 4 rounded rectangle,
    // 5 ellipse, 6 curve, 7 polygon, 8 polyline, 10 text.
    static int currentShape;
    // Area type of the next polygon: 0 detection area, anything else shielding area.
    static int areaType;
    static QPointF pressPos;
    static QPointF lastPos;
    static int dragAction;
    // Direction of the handle taken at the press, 0 for none.
    static int activeHandle;
    // Counts presses, so that undo steps of one drag merge and those of two drags do not.
    static int dragSequence;

protected:
    // True while the pointer is over a handle of the single selected shape.
    bool m_overHandle = false;

private:
    int m_shape;
};
