/*
 * Puts a DrawScene and its DrawView in a borderless grid and turns each change the scene reports,
 * an add, move, rotation, resize or control-point drag, into a command pushed on a QUndoStack,
 * marking the view modified. Removals go through the selection: the target items are made the
 * scene's selection and a RemoveShapeCommand, given only the scene, is pushed. The shape to draw
 * and any gesture in progress belong to DrawTool as a whole, not to one editor, so changing the
 * shape, clearing and the undo and escape keys end or drop that gesture first.
 */
#include "DetectEdit.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/tools/DrawTool.h"
#include "drawkit/undo/AddShapeCommand.h"
#include "drawkit/undo/ControlShapeCommand.h"
#include "drawkit/undo/MoveShapeCommand.h"
#include "drawkit/undo/RemoveShapeCommand.h"
#include "drawkit/undo/ResizeShapeCommand.h"
#include "drawkit/undo/RotateShapeCommand.h"
#include "drawkit/view/DrawView.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QUndoStack>

DetectEdit::DetectEdit(QWidget* parent)
    : QWidget(parent)
{
    // The border in the style sheet below applies only under this object name.
    if (objectName().isEmpty())
        setObjectName(QStringLiteral("DetectEditClass"));
    resize(294, 183);
    setWindowTitle(QStringLiteral("DetectEdit"));
    setStyleSheet(QStringLiteral("QWidget#DetectEditClass { border: 2px solid rgb(61,82,102); border-radius: 2px; }"));
    auto* outer = new QGridLayout(this);
    outer->setObjectName(QStringLiteral("gridLayout_1"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(6);
    // Only the side margins are zeroed; top and bottom keep their defaults.
    row->setContentsMargins(0, row->contentsMargins().top(), 0, row->contentsMargins().bottom());
    auto* grid = new QGridLayout;
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(6);
    row->addLayout(grid, 1);
    outer->addLayout(row, 0, 0);

    m_pUndoStack = new QUndoStack(this);
    m_pScene = new DrawScene(QPixmap(), this);
    // 400 by 400 is the scene's size until a picture gives it one; clearAll returns to it.
    m_pScene->setSceneRect(0, 0, 400, 400);
    connect(m_pScene, &QGraphicsScene::selectionChanged, this, &DetectEdit::itemSelected);
    connect(m_pScene, &DrawScene::itemAdded, this, &DetectEdit::itemAdded);
    connect(m_pScene, &DrawScene::itemMoved, this, &DetectEdit::itemMoved);
    connect(m_pScene, &DrawScene::itemRotate, this, &DetectEdit::itemRotate);
    connect(m_pScene, &DrawScene::itemResize, this, &DetectEdit::itemResize);
    connect(m_pScene, &DrawScene::itemControl, this, &DetectEdit::itemControl);
    connect(m_pScene, &DrawScene::itemRemoved, this, &DetectEdit::itemRemoved);
    connect(m_pScene, &DrawScene::itemsRemoved, this, &DetectEdit::itemsRemoved);

    // The view is made without a parent; adding it to the grid below gives it this widget.
    m_pView = new DrawView(m_pScene);
    m_pView->setRenderHint(QPainter::Antialiasing);
    m_pView->setCacheMode(QGraphicsView::CacheBackground);
    m_pView->setOptimizationFlags(QGraphicsView::DontSavePainterState);
    m_pView->setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    m_pView->setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    m_pScene->attachView(m_pView);
    grid->addWidget(m_pView);
}

DetectEdit::~DetectEdit()
{
    // The history deletes the shapes only it still holds; the scene then deletes the rest.
    m_pUndoStack->clear();
    // The scene goes with the base class, and its last selection changes must not reach this half-gone editor.
    disconnect(m_pScene, nullptr, this, nullptr);
}

// A shape still being drawn is ended first, so it is not carried on as the new kind of shape.
void DetectEdit::setDrawShape(int shape)
{
    DrawTool::endShapeInProgress(m_pScene);
    DrawTool::currentShape = shape;
}

void DetectEdit::setPicture(const QPixmap& picture)
{
    if (!m_pScene)
        return;
    // The zoom is reset even for a null picture, which keeps the previous scene size and
    // background.
    m_pView->resetTransform();
    if (picture.isNull())
        return;
    // The scene takes the picture's size, so a 1920 by 1080 picture gives a scene of 0, 0, 1920,
    // 1080.
    m_pScene->setSceneRect(0, 0, picture.width(), picture.height());
    m_pScene->setBackground(picture);
}

void DetectEdit::setSceneRect(const QRectF& rect)
{
    if (m_pScene)
        m_pScene->setSceneRect(rect);
}

void DetectEdit::clearAll()
{
    // A shape still being drawn is dropped with the rest, and no tool keeps it.
    DrawTool::resetGesture();
    // The history goes before the items are deleted, and only top-level items are deleted because
    // each child goes with its parent; deleting the children too would delete them twice.
    m_pUndoStack->clear();
    const QList<QGraphicsItem*> items = m_pScene->items();
    for (QGraphicsItem* item : items) {
        if (!item->parentItem())
            delete item;
    }
    m_pScene->setBackground(QPixmap());
    m_pScene->setSceneRect(0, 0, 400, 400);
    m_pView->resetTransform();
    m_pView->setModified(false);
}

void DetectEdit::keyPressEvent(QKeyEvent* event)
{
    // Only Ctrl alone counts, so Ctrl+Shift+Z neither undoes nor redoes. Delete acts whatever
    // modifiers are held.
    const bool ctrlOnly = event->modifiers() == Qt::ControlModifier;
    // Undo first takes back a shape still being drawn, which is no step of its own.
    if (ctrlOnly && event->key() == Qt::Key_Z && !DrawTool::dropShapeInProgress(m_pScene))
        m_pUndoStack->undo();
    else if (ctrlOnly && event->key() == Qt::Key_Y)
        m_pUndoStack->redo();
    else if (event->key() == Qt::Key_Delete)
        deleteItem();
    else if (event->key() == Qt::Key_Escape)
        DrawTool::dropShapeInProgress(m_pScene);
    // Every other key stops here.
}

void DetectEdit::removeSelected(const QList<QGraphicsItem*>& items)
{
    // Whatever was selected is deselected first, so only the given items make up the removal.
    m_pScene->setSelectedItemsSelected(false);
    for (QGraphicsItem* item : items)
        item->setSelected(true);
    m_pUndoStack->push(new RemoveShapeCommand(m_pScene));
}

void DetectEdit::removeItem(QGraphicsItem* item)
{
    removeSelected({ item });
}

void DetectEdit::removeItem(QList<QGraphicsItem*> items)
{
    removeSelected(items);
}

void DetectEdit::deleteItem()
{
    // The view is marked modified even when nothing is selected and nothing is removed.
    m_pView->setModified(true);
    // An unfinished shape is dropped, never recorded, so no undo brings it back half-drawn.
    DrawTool::dropShapeInProgress(m_pScene);
    const QList<QGraphicsItem*> selected = m_pScene->selectedItems();
    if (selected.isEmpty())
        return;
    // Selected items that are neither text nor shape items are removed without any announcement.
    for (QGraphicsItem* item : selected) {
        if (auto* text = dynamic_cast<GraphicsTextItem*>(item))
            emit text->signalDeleteItem();
        else if (auto* shape = dynamic_cast<GraphicsItem*>(item))
            emit shape->signalDeleteItem();
    }
    m_pUndoStack->push(new RemoveShapeCommand(m_pScene));
}

// Selection changes are connected here but change nothing.
void DetectEdit::itemSelected()
{
}

void DetectEdit::itemMoved(QGraphicsItem* item, QPointF oldPosition)
{
    m_pView->setModified(true);
    // A null item gets a move command built from the scene instead of from one item.
    if (item)
        m_pUndoStack->push(new MoveShapeCommand(item, oldPosition));
    else
        m_pUndoStack->push(new MoveShapeCommand(m_pScene, oldPosition));
}

void DetectEdit::itemAdded(QGraphicsItem* item)
{
    m_pView->setModified(true);
    // The command receives the item together with its own scene.
    m_pUndoStack->push(new AddShapeCommand(item, item->scene()));
}

void DetectEdit::itemRotate(QGraphicsItem* item, double oldAngle)
{
    m_pView->setModified(true);
    m_pUndoStack->push(new RotateShapeCommand(item, oldAngle));
}

void DetectEdit::itemResize(QGraphicsItem* item, int handle, QPointF scale)
{
    m_pView->setModified(true);
    m_pUndoStack->push(new ResizeShapeCommand(item, handle, scale));
}

void DetectEdit::itemControl(QGraphicsItem* item, int handle, QPointF newPos, QPointF lastPos_)
{
    m_pView->setModified(true);
    m_pUndoStack->push(new ControlShapeCommand(item, handle, newPos, lastPos_));
}

// Removals the scene reports add no undo step here; removeSelected and deleteItem record them.
void DetectEdit::itemRemoved(QGraphicsItem*)
{
}

void DetectEdit::itemsRemoved(QList<QGraphicsItem*>)
{
}
