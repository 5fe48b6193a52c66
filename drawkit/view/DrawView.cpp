/*
 * Shows a scene with two rulers and a corner box laid over the margin reserved at the top and
 * left. refreshRulers turns the widget's rectangle into scene coordinates, from the scene rect's
 * origin and the horizontal zoom, and hands the ranges to the rulers. Every zoom step, resize and
 * scroll calls it, so the rulers follow the view. Mouse moves give the rulers their pointer lines
 * and report the scene position, and the wheel zooms in steps of 1.2.
 */
#include "DrawView.h"

#include "QtCornerBox.h"
#include "QtRuleBar.h"

#include <QFileInfo>
#include <QMouseEvent>
#include <QWheelEvent>

namespace {

const int kRulerThickness = 16;

} // namespace

DrawView::DrawView(QGraphicsScene* scene)
    : QGraphicsView(scene)
    , m_horizontalRuler(new QtRuleBar(Qt::Horizontal, this, this))
    , m_verticalRuler(new QtRuleBar(Qt::Vertical, this, this))
    , m_cornerBox(new QtCornerBox(this))
{
    // setViewport takes ownership of the new widget.
    setViewport(new QWidget);
    // Room for the rulers, set once so that every resize lays the viewport out with it.
    setViewportMargins(15, 15, 0, 0);
    // The view is deleted when its window closes.
    setAttribute(Qt::WA_DeleteOnClose);
    refreshRulers();
}

void DrawView::refreshRulers()
{
    // Without a scene there is nothing to map, so the rulers keep their last range.
    if (!scene())
        return;
    const QRectF r = rect();
    const QPointF origin = mapFromScene(scene()->sceneRect().topLeft());
    // Both rulers use only the horizontal scale m11; the zoom steps scale both axes alike. At zoom
    // 1.44 the factor is about 0.694, so 144 view pixels span 100 scene units.
    const double factor = 1 / transform().m11();
    const double left = (r.left() - origin.x()) * factor;
    const double right = (r.right() - kRulerThickness - origin.x()) * factor;
    // Example at zoom 1, with the scene's origin at view x 20 and a view 500 wide: left is -20,
    // right is 500 - 16 - 20 = 464, and the span is 484.
    m_horizontalRuler->setScaleRange(left, right, right - left);
    m_horizontalRuler->update();
    // Scene y as it is: it grows downward like the picture's rows.
    const double top = (r.top() - origin.y()) * factor;
    const double bottom = (r.bottom() - kRulerThickness - origin.y()) * factor;
    m_verticalRuler->setScaleRange(top, bottom, bottom - top);
    m_verticalRuler->update();
}

void DrawView::stepZoomIn()
{
    // Zooming out divides by the same factor, so one step in and one out return to the start, up
    // to rounding.
    scale(1.2, 1.2);
    refreshRulers();
}

void DrawView::stepZoomOut()
{
    scale(1 / 1.2, 1 / 1.2);
    refreshRulers();
}

void DrawView::setCurrentFile(const QString& path)
{
    // canonicalFilePath is empty for a path that does not exist, which leaves the title as just
    // the modified mark.
    m_currentFile = QFileInfo(path).canonicalFilePath();
    m_untitled = false;
    m_modified = false;
    setWindowModified(false);
    // "[*]" is where Qt shows the modified mark while setWindowModified is true.
    setWindowTitle(QFileInfo(m_currentFile).fileName() + QStringLiteral("[*]"));
}

void DrawView::mouseMoveEvent(QMouseEvent* event)
{
    const QPointF scenePos = mapToScene(event->pos());
    // The rulers get the pointer in the view's own coordinates, not in scene units.
    m_horizontalRuler->setCursorPos(event->pos());
    m_verticalRuler->setCursorPos(event->pos());
    // The coordinates are truncated toward zero, so -0.7 reports 0.
    emit positionChanged(static_cast<int>(scenePos.x()), static_cast<int>(scenePos.y()));
    QGraphicsView::mouseMoveEvent(event);
}

void DrawView::wheelEvent(QWheelEvent* event)
{
    // Only a vertical turn zooms; a horizontal or empty one only scrolls.
    const int turn = event->angleDelta().y();
    if (turn > 0)
        stepZoomIn();
    else if (turn < 0)
        stepZoomOut();
    // The event still goes to the base class, which may scroll as well.
    QGraphicsView::wheelEvent(event);
}

void DrawView::resizeEvent(QResizeEvent* event)
{
    // The base call lays out the viewport first. The rulers then fill the margin strips, leaving
    // the 16-pixel square at the corner to the corner box.
    QGraphicsView::resizeEvent(event);
    m_horizontalRuler->setGeometry(kRulerThickness, 0, width() - kRulerThickness - 1, kRulerThickness);
    m_verticalRuler->setGeometry(0, kRulerThickness, kRulerThickness, height() - kRulerThickness - 1);
    m_cornerBox->setGeometry(0, 0, kRulerThickness, kRulerThickness);
    // A new size moves the scene in the viewport without any scrolling.
    refreshRulers();
}

void DrawView::scrollContentsBy(int dx, int dy)
{
    QGraphicsView::scrollContentsBy(dx, dy);
    // Every scroll shifts the scene range that is visible.
    refreshRulers();
}
