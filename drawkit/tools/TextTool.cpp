/*
 * Places a text item at a left press and announces it at the release. Between the two, moves and
 * the release pass through the select tool.
 */
#include "TextTool.h"

#include "SelectTool.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsTextItem.h"

#include <QGraphicsSceneMouseEvent>

TextTool::TextTool()
    : DrawTool(10)
{
}

void TextTool::mousePressEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    DrawTool::mousePressEvent(event, scene);
    if (event->button() != Qt::LeftButton)
        return;
    // The text starts with a fixed placeholder string at the pointer.
    m_newShape = new GraphicsTextItem(QStringLiteral("Telvanacorp"));
    m_newShape->setPos(event->scenePos());
    scene->addItem(m_newShape);
    dragAction = DragIdle;
    // With DragIdle and a nonzero handle, dragMove neither resizes, edits points nor updates the
    // hover state, and the select release does not move the text.
    activeHandle = 5;
}

void TextTool::mouseMoveEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    setViewCursor(scene, Qt::CrossCursor);
    SelectTool::instance()->mouseMoveEvent(event, scene);
}

void TextTool::mouseReleaseEvent(QGraphicsSceneMouseEvent* event, DrawScene* scene)
{
    SelectTool::instance()->mouseReleaseEvent(event, scene);
    // A placed text is kept whether or not the pointer moved.
    if (m_newShape)
        emit scene->itemAdded(m_newShape);
    m_newShape = nullptr;
    // The tool returns to selection after each text it places.
    currentShape = 0;
}
