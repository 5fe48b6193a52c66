// The drawing kit: each shape selected with its handles, and a drawing view
// with its rulers, grid and shapes over a picture.
#include "Gallery.h"

#include "drawkit/scene/DrawScene.h"
#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsTextItem.h"
#include "drawkit/view/DrawView.h"

#include <QLinearGradient>
#include <QPainter>

#include <functional>

namespace {

// A drawing view just big enough to show its whole scene, which it owns.
DrawScene* addCanvas(Shot& shot, const QSize& sceneSize, const QPixmap& picture = QPixmap())
{
    // The scene is built over the optional picture, and its rect is fixed to start at the origin
    // with exactly sceneSize, so the view has a known size to fit.
    auto* scene = new DrawScene(picture);
    scene->setSceneRect(QRectF(QPointF(0, 0), sceneSize));
    auto* view = new DrawView(scene);
    // Parenting the scene to the view makes the view's deletion delete the scene as well, so the
    // Shot only has to own the view.
    scene->setParent(view);
    scene->attachView(view);
    // With WA_DeleteOnClose turned off, closing the view cannot delete a window that the Shot
    // still owns.
    view->setAttribute(Qt::WA_DeleteOnClose, false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The view is 15 pixels larger than the scene on each axis, plus the frame on both sides and 2
    // more; a 240 x 160 scene with a 1-pixel frame gives a 259 x 179 view.
    const int frame = 2 * view->frameWidth();
    view->resize(sceneSize + QSize(15 + frame + 2, 15 + frame + 2));
    shot.add(view);
    return scene;
}

// A polygon-family shape drawn through the given scene points, as the polygon
// tool leaves it once the user has clicked elsewhere.
template <typename Shape> Shape* drawn(DrawScene* scene, Shape* shape, const QList<QPointF>& points)
{
    // The shape is added and selected before its vertices are appended, then finished at the last
    // point, recentred and deselected, so it ends up as the polygon tool leaves it.
    scene->addItem(shape);
    shape->setSelected(true);
    for (const QPointF& point : points)
        shape->appendVertex(point);
    shape->finishVertices(points.last());
    shape->recenterGeometry();
    shape->setSelected(false);
    return shape;
}

// The shape's local rect is set around its origin; setPos moves that origin to centre, and
// recenterGeometry is then called.
GraphicsRectItem* placed(DrawScene* scene, GraphicsRectItem* shape, const QPointF& centre)
{
    scene->addItem(shape);
    shape->setPos(centre);
    shape->recenterGeometry();
    return shape;
}

// One shape, selected, on a 240 x 160 scene.
Gallery::Scene selectedShape(std::function<QGraphicsItem*(DrawScene*)> make)
{
    // make is called again each time the scene runs, and whatever item it returns is selected, so
    // its handles show.
    return [make](const GalleryContext&) {
        Shot shot;
        DrawScene* scene = addCanvas(shot, QSize(240, 160));
        make(scene)->setSelected(true);
        return shot;
    };
}

// A stand-in camera picture: sky, a far wall and a floor.
QPixmap samplePicture(const QSize& size)
{
    // The sky gradient runs from top to bottom, and the wall and floor rectangles are fixed: for
    // 400 x 400 the floor covers y 260 to 400, which is 140 pixels high across the full width.
    QPixmap picture(size);
    QPainter painter(&picture);
    QLinearGradient sky(0, 0, 0, size.height());
    sky.setColorAt(0, QColor(0xDD, 0xE8, 0xF2));
    sky.setColorAt(1, QColor(0xF4, 0xF1, 0xEA));
    painter.fillRect(picture.rect(), sky);
    painter.fillRect(QRect(40, 90, 320, 170), QColor(0xE3, 0xDE, 0xD3));
    painter.fillRect(QRect(0, 260, size.width(), size.height() - 260), QColor(0xD2, 0xCF, 0xC8));
    return picture;
}

} // namespace

void addDrawkitScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("drawkit");
    gallery.add(folder, QStringLiteral("GraphicsRectItem-selected"), selectedShape([](DrawScene* scene) {
        // A 120 x 80 rectangle centred on its origin is placed at (120, 80), the middle of the 240
        // x 160 scene.
        return placed(scene, new GraphicsRectItem(QRect(-60, -40, 120, 80), false), { 120, 80 });
    }));
    gallery.add(folder, QStringLiteral("GraphicsRectItem-rounded-selected"), selectedShape([](DrawScene* scene) {
        return placed(scene, new GraphicsRectItem(QRect(-60, -40, 120, 80), true), { 120, 80 });
    }));
    gallery.add(folder, QStringLiteral("GraphicsEllipseItem-pie-selected"), selectedShape([](DrawScene* scene) {
        auto* ellipse = new GraphicsEllipseItem(QRect(-60, -40, 120, 80));
        placed(scene, ellipse, { 120, 80 });
        // The end angle dragged to 40 degrees below the x axis: a pie from 40 round to -40.
        ellipse->moveControlPoint(10, QPointF(180, 130));
        return ellipse;
    }));
    gallery.add(folder, QStringLiteral("GraphicsPolygonItem-detection-selected"), selectedShape([](DrawScene* scene) {
        // Four clicked points give a four-cornered polygon.
        return drawn(scene, new GraphicsPolygonItem(0), { { 50, 30 }, { 190, 45 }, { 170, 130 }, { 70, 120 } });
    }));
    gallery.add(folder, QStringLiteral("GraphicsPolygonItem-shielding-selected"), selectedShape([](DrawScene* scene) {
        return drawn(scene, new GraphicsPolygonItem(1), { { 60, 40 }, { 190, 60 }, { 110, 130 } });
    }));
    gallery.add(folder, QStringLiteral("GraphicsLineItem-selected"), selectedShape([](DrawScene* scene) {
        return drawn(scene, new GraphicsLineItem(), { { 30, 110 }, { 210, 50 } });
    }));
    gallery.add(folder, QStringLiteral("GraphicsBezier-curve-selected"), selectedShape([](DrawScene* scene) {
        return drawn(scene, new GraphicsBezier(true), { { 30, 120 }, { 70, 20 }, { 130, 150 }, { 210, 40 } });
    }));
    gallery.add(folder, QStringLiteral("GraphicsBezier-polyline-selected"), selectedShape([](DrawScene* scene) {
        return drawn(scene, new GraphicsBezier(false), { { 30, 120 }, { 80, 40 }, { 150, 110 }, { 210, 40 } });
    }));
    gallery.add(folder, QStringLiteral("GraphicsItemGroup-selected"), selectedShape([](DrawScene* scene) {
        QGraphicsItem* left = placed(scene, new GraphicsRectItem(QRect(-35, -25, 70, 50), false), { 75, 70 });
        QGraphicsItem* right = placed(scene, new GraphicsEllipseItem(QRect(-40, -30, 80, 60)), { 165, 95 });
        // Both shapes are grouped, and the returned group is what gets selected.
        return scene->groupShapes({ left, right }, true);
    }));
    gallery.add(folder, QStringLiteral("GraphicsTextItem-selected"), selectedShape([](DrawScene* scene) {
        auto* text = new GraphicsTextItem(QStringLiteral("3层"));
        scene->addItem(text);
        // The text item is positioned directly and is not recentred, unlike the rectangles.
        text->setPos(95, 65);
        return text;
    }));

    gallery.add(folder, QStringLiteral("DrawView-rulers-grid-shapes"), [](const GalleryContext&) {
        Shot shot;
        DrawScene* scene = addCanvas(shot, QSize(400, 400), samplePicture(QSize(400, 400)));
        drawn(scene, new GraphicsPolygonItem(0), { { 60, 120 }, { 250, 110 }, { 290, 240 }, { 80, 250 } });
        // Only this polygon is selected, so the view shows one set of handles among the unselected
        // shapes.
        drawn(scene, new GraphicsPolygonItem(1), { { 270, 60 }, { 370, 80 }, { 340, 160 } })->setSelected(true);
        drawn(scene, new GraphicsLineItem(), { { 30, 320 }, { 370, 300 } });
        placed(scene, new GraphicsRectItem(QRect(-40, -25, 80, 50), true), { 110, 60 });
        // Two labels, "1层" and "2层", are placed at x 300 and y 190 and 230.
        for (int floor = 1; floor <= 2; ++floor) {
            auto* label = new GraphicsTextItem(QStringLiteral("%1层").arg(floor));
            scene->addItem(label);
            label->setPos(300, 190 + 40 * (floor - 1));
        }
        return shot;
    });
}
