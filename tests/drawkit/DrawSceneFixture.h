/*
 * Base fixture for drawing-scene tests. It puts the static DrawTool gesture back to a fresh state
 * and area type 0, gives the 400 x 400 DrawScene a view, and appends every itemMoved, itemAdded,
 * itemResize, itemControl and itemRotate emission to its own vector. Tests drive the mouse through
 * the forwarding helpers and then compare these records.
 */
#pragma once

#include "drawkit/scene/DrawScene.h"
#include "drawkit/tools/DrawTool.h"
#include "tests/drawkit/SceneMouse.h"

#include <QGraphicsView>
#include <gtest/gtest.h>

#include <vector>

// A 400 x 400 drawing scene with a view attached, the tools back at
// selection, mouse events sent as a view sends them, and the scene's signals
// recorded.
class DrawSceneFixture : public ::testing::Test {
protected:
    struct Moved {
        QGraphicsItem* item;
        QPointF offset;
    };
    struct Resized {
        QGraphicsItem* item;
        int handle;
        QPointF scale;
    };
    struct Controlled {
        QGraphicsItem* item;
        int handle;
        QPointF newPos;
        QPointF startPos;
    };
    struct Rotated {
        QGraphicsItem* item;
        double oldAngle;
    };

    DrawSceneFixture()
    {
        // DrawTool's gesture and area type are shared static state. Resetting them here and again
        // in the destructor keeps a gesture left open by one test out of the next.
        DrawTool::resetGesture();
        DrawTool::areaType = 0;
        scene.setSceneRect(0, 0, 400, 400);
        scene.attachView(&view);
        QObject::connect(&scene, &DrawScene::itemMoved, [this](QGraphicsItem* item, QPointF offset) {
            moved.push_back({ item, offset });
        });
        QObject::connect(&scene, &DrawScene::itemAdded, [this](QGraphicsItem* item) { added.push_back(item); });
        QObject::connect(&scene, &DrawScene::itemResize, [this](QGraphicsItem* item, int handle, QPointF scale) {
            resized.push_back({ item, handle, scale });
        });
        QObject::connect(
            &scene, &DrawScene::itemControl, [this](QGraphicsItem* item, int handle, QPointF newPos, QPointF startPos) {
                controlled.push_back({ item, handle, newPos, startPos });
            });
        QObject::connect(&scene, &DrawScene::itemRotate, [this](QGraphicsItem* item, double oldAngle) {
            rotated.push_back({ item, oldAngle });
        });
    }
    ~DrawSceneFixture() override { DrawTool::resetGesture(); }

    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) { mouse.press(at, button); }
    void move(const QPointF& at) { mouse.move(at); }
    void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) { mouse.release(at, button); }
    void drag(const QPointF& from, const QPointF& to) { mouse.drag(from, to); }
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton) { mouse.click(at, button); }

    // The scene is built with an empty pixmap.
    DrawScene scene { QPixmap() };
    QGraphicsView view;
    std::vector<Moved> moved;
    std::vector<QGraphicsItem*> added;
    std::vector<Resized> resized;
    std::vector<Controlled> controlled;
    std::vector<Rotated> rotated;
    // Declared after the scene, so the mouse is built after the scene it holds and destroyed
    // before it.
    SceneMouse mouse { scene };
};
