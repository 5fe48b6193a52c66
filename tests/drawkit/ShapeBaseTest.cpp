/*
 * Checks the behaviour that drawkit shapes share through ShapeBase. It covers default pen, brush,
 * flags and handles, handle visibility under selection and grouping, property setters, the preview
 * picture and the drawn selection frame. It also covers duplication, the base XML attributes and
 * the toShape cast. Most tests build shapes off-scene, while those needing selection or rendering
 * add them to a QGraphicsScene and render through renderScene. The helpers below scan handles and
 * pixels so expectations read as plain flags and counts.
 */
#include "SceneRender.h"

#include "drawkit/shapes/GraphicsBezier.h"
#include "drawkit/shapes/GraphicsEllipseItem.h"
#include "drawkit/shapes/GraphicsItemGroup.h"
#include "drawkit/shapes/GraphicsLineItem.h"
#include "drawkit/shapes/GraphicsRectItem.h"
#include "drawkit/shapes/ShapeMimeData.h"
#include "drawkit/shapes/SizeHandleRect.h"

#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Returns true if at least one handle is shown, and false for a shape with no handles.
bool anyHandleVisible(const ShapeBase& shape)
{
    for (const SizeHandleRect* handle : shape.handles()) {
        if (handle->isVisible())
            return true;
    }
    return false;
}

// Returns true when no handle is hidden, which also holds for a shape with no handles.
bool allHandlesVisible(const ShapeBase& shape)
{
    for (const SizeHandleRect* handle : shape.handles()) {
        if (!handle->isVisible())
            return false;
    }
    return true;
}

// Counts exact colour matches pixel by pixel, so anti-aliased shades of the colour are not
// counted.
int countColour(const QImage& image, const QColor& colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            count += image.pixelColor(x, y) == colour;
    }
    return count;
}

// Compares each side within 1e-6, so floating error from rotation and duplication does not fail an
// exact compare.
void expectSameRect(const QRectF& actual, const QRectF& expected, const char* what)
{
    EXPECT_NEAR(actual.left(), expected.left(), 1e-6) << what;
    EXPECT_NEAR(actual.top(), expected.top(), 1e-6) << what;
    EXPECT_NEAR(actual.width(), expected.width(), 1e-6) << what;
    EXPECT_NEAR(actual.height(), expected.height(), 1e-6) << what;
}

} // namespace

TEST(ShapeBase, NewShapeDefaults)
{
    // A plain rectangle gets eight resize handles, with directions 1 to 8 in list order.
    GraphicsRectItem shape(QRect(0, 0, 10, 10), false);
    ASSERT_EQ(shape.handles().size(), 8u);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(shape.handles()[i]->direction(), i + 1);
        EXPECT_FALSE(shape.handles()[i]->isControl());
    }
    EXPECT_FALSE(anyHandleVisible(shape));
    // The default pen has width 5 and a red colour but draws nothing, since its style is NoPen.
    EXPECT_EQ(shape.pen().style(), Qt::NoPen);
    EXPECT_EQ(shape.pen().width(), 5);
    EXPECT_EQ(shape.pen().color(), QColor(Qt::red));
    EXPECT_EQ(shape.brush().style(), Qt::SolidPattern);
    EXPECT_EQ(shape.brush().color(), QColor(255, 0, 0, 100));
    EXPECT_TRUE(shape.flags() & QGraphicsItem::ItemIsMovable);
    EXPECT_TRUE(shape.flags() & QGraphicsItem::ItemIsSelectable);
}

TEST(ShapeBase, SelectionShowsEveryHandleExceptInsideAGroup)
{
    QGraphicsScene scene;
    auto* rounded = new GraphicsRectItem(QRect(0, 0, 100, 60), true);
    scene.addItem(rounded);
    rounded->setSelected(true);
    // A rounded rectangle has two control handles beyond the eight, and selection shows all ten.
    EXPECT_EQ(rounded->handles().size(), 10u);
    EXPECT_TRUE(allHandlesVisible(*rounded)) << "control handles too";
    rounded->setSelected(false);
    EXPECT_FALSE(anyHandleVisible(*rounded));

    auto* group = new GraphicsItemGroup();
    scene.addItem(group);
    auto* member = new GraphicsRectItem(QRect(0, 0, 10, 10), false);
    scene.addItem(member);
    group->addToGroup(member);
    member->setSelected(true);
    EXPECT_TRUE(group->isSelected()) << "selecting a member selects its group";
    // Inside a group, the member's handles stay hidden and the group shows its own.
    EXPECT_FALSE(anyHandleVisible(*member));
    EXPECT_TRUE(allHandlesVisible(*group));
}

TEST(ShapeBase, Properties)
{
    GraphicsRectItem shape(QRect(0, 0, 100, 50), false);
    shape.setProperty("width", 80.0);
    EXPECT_EQ(shape.width(), 80);
    // Changing the width keeps the height of 50 and shifts the geometry so its centre is the local
    // origin: half of 80 gives -40.
    EXPECT_EQ(shape.rect(), QRectF(-40, -25, 80, 50)) << "re-centred at the new width";

    shape.setProperty("pen", QColor(Qt::blue));
    EXPECT_EQ(shape.pen().color(), QColor(Qt::blue));
    // Setting a pen by colour gives a one-unit solid pen, replacing the default NoPen style.
    EXPECT_EQ(shape.pen().widthF(), 1.0);
    EXPECT_EQ(shape.pen().style(), Qt::SolidLine);

    shape.setBrush(QBrush(Qt::red, Qt::CrossPattern));
    shape.setProperty("brush", QColor(Qt::yellow));
    // A brush colour keeps the brush's existing pattern.
    EXPECT_EQ(shape.brush(), QBrush(Qt::yellow, Qt::CrossPattern));

    shape.setProperty("position", QPointF(7, 8));
    EXPECT_EQ(shape.pos(), QPointF(7, 8));
}

TEST(ShapeBase, PictureLeavesPenAndBrushAsTheyWere)
{
    GraphicsRectItem shape(QRect(8, 8, 40, 40), false);
    shape.setPen(QPen(Qt::magenta, 3));
    // image() draws with its own pen and brush and restores the shape's afterwards.
    const QImage picture = shape.image().toImage();
    EXPECT_EQ(shape.pen(), QPen(Qt::magenta, 3));
    EXPECT_EQ(shape.brush(), QBrush(QColor(255, 0, 0, 100)));
    // For a 40 x 40 rectangle at (8,8) the picture is 64 x 64. The inside is white, the left edge
    // at x 8 is black and the far corner is transparent.
    EXPECT_EQ(picture.size(), QSize(64, 64));
    EXPECT_EQ(picture.pixelColor(30, 30), QColor(Qt::white));
    EXPECT_EQ(picture.pixelColor(8, 30), QColor(Qt::black));
    EXPECT_EQ(picture.pixelColor(60, 60).alpha(), 0);
}

TEST(ShapeBase, SelectionFrame)
{
    const QColor frame("lightskyblue");
    QGraphicsScene scene(0, 0, 100, 100);
    auto* shape = new GraphicsRectItem(QRect(20, 20, 40, 30), false);
    scene.addItem(shape);
    EXPECT_EQ(countColour(renderScene(scene, scene.sceneRect()), frame), 0);
    shape->setSelected(true);
    const QImage selected = renderScene(scene, scene.sceneRect());
    // Between the handles, which cover the corners and the middles.
    EXPECT_EQ(selected.pixelColor(30, 50), frame) << "bottom edge";
    EXPECT_EQ(selected.pixelColor(60, 28), frame) << "right edge";

    // The zero-width rectangle is selected while the first shape is deselected, so any frame pixel
    // would have to come from it.
    auto* sliver = new GraphicsRectItem(QRect(80, 10, 0, 30), false);
    shape->setSelected(false);
    scene.addItem(sliver);
    sliver->setSelected(true);
    EXPECT_EQ(countColour(renderScene(scene, scene.sceneRect()), frame), 0)
        << "nothing for a shape thinner than a pixel";
}

TEST(ShapeBase, CopiesKeepGeometryAndPlace)
{
    // Provides one maker per shape class. The polygon is built with flag 1 so its duplicate can be
    // checked for keeping it.
    const std::function<GraphicsItem*()> makers[] = {
        [] { return new GraphicsRectItem(QRect(0, 0, 40, 20), false); },
        [] { return new GraphicsRectItem(QRect(0, 0, 40, 20), true); },
        [] { return new GraphicsEllipseItem(QRect(-20, -10, 40, 20)); },
        [] {
            auto* area = new GraphicsPolygonItem(1);
            area->setPoints({ { 0, 0 }, { 30, 0 }, { 30, 30 } });
            return area;
        },
        [] {
            auto* line = new GraphicsLineItem();
            line->setPoints({ { 0, 0 }, { 30, 10 } });
            return line;
        },
        [] {
            auto* curve = new GraphicsBezier(true);
            curve->setPoints({ { 0, 0 }, { 10, 20 }, { 20, -20 }, { 30, 0 } });
            return curve;
        },
    };
    QGraphicsScene scene;
    QList<QGraphicsItem*> originals;
    for (const auto& make : makers) {
        GraphicsItem* shape = make();
        scene.addItem(shape);
        shape->setPos(100, 50);
        shape->setRotation(30);
        shape->setZValue(2);
        originals.append(shape);
        // duplicate() returns a new item, owned here by unique_ptr.
        std::unique_ptr<QGraphicsItem> copy(shape->duplicate());
        const QString label = shape->typeLabel();
        ASSERT_TRUE(copy) << qPrintable(label);
        EXPECT_EQ(toShape(copy.get())->shapeKind(), shape->shapeKind()) << qPrintable(label);
        EXPECT_EQ(copy->parentItem(), nullptr);
        // The copy lands 0.1 above the original, so z 2 becomes 2.1.
        EXPECT_DOUBLE_EQ(copy->zValue(), 2.1) << qPrintable(label);
        // Position and rotation carry over, so the copy covers the same scene area.
        expectSameRect(copy->sceneBoundingRect(), shape->sceneBoundingRect(), qPrintable(label));
        EXPECT_EQ(toShape(copy.get())->handles().size(), shape->handles().size()) << qPrintable(label);
    }
    auto* area = static_cast<GraphicsPolygonItem*>(originals[3]);
    std::unique_ptr<QGraphicsItem> areaCopy(area->duplicate());
    EXPECT_EQ(static_cast<GraphicsPolygonItem*>(areaCopy.get())->areaFlag(), 1) << "a shielding area stays one";

    // The clipboard carrier copies shapes only.
    originals.append(scene.addRect(0, 0, 5, 5));
    ShapeMimeData carrier(originals);
    // Seven items go in, six of them shapes, and only those six are copied, none of them onto a
    // scene.
    EXPECT_EQ(carrier.items().size(), 6);
    for (QGraphicsItem* copy : carrier.items())
        EXPECT_EQ(copy->scene(), nullptr);
}

TEST(ShapeBase, XmlAttributesRoundTrip)
{
    GraphicsRectItem source(QRect(0, 0, 30, 12), false);
    source.setPos(12.5, -3);
    source.setZValue(4);
    source.setRotation(45);
    QString xml;
    QXmlStreamWriter writer(&xml);
    writer.writeStartElement("shape");
    ASSERT_TRUE(source.saveBaseAttributes(&writer));
    writer.writeEndElement();
    // Attributes come out in the order rotate, x, y, z, width, height, for a rectangle of 30 by
    // 12.
    EXPECT_EQ(xml, R"(<shape rotate="45" x="12.5" y="-3" z="4" width="30" height="12"/>)");

    GraphicsRectItem target(QRect(0, 0, 1, 1), false);
    QXmlStreamReader reader(xml);
    reader.readNextStartElement();
    // The target starts at 1 x 1, so a width of 30 and a height of 12 can only come from the XML.
    ASSERT_TRUE(target.loadBaseAttributes(&reader));
    EXPECT_EQ(target.pos(), QPointF(12.5, -3));
    EXPECT_EQ(target.zValue(), 4);
    EXPECT_EQ(target.rotation(), 45);
    EXPECT_EQ(target.width(), 30);
    EXPECT_EQ(target.height(), 12);
}

TEST(ShapeBase, OnlyShapesCastToShapes)
{
    QGraphicsRectItem plain(0, 0, 1, 1);
    GraphicsRectItem shape(QRect(0, 0, 1, 1), false);
    EXPECT_EQ(toShape(&plain), nullptr);
    // A handle is a scene item but not a shape.
    EXPECT_EQ(toShape(shape.handles()[0]), nullptr);
    EXPECT_EQ(toShape(&shape), &shape);
}
