#pragma once

#include "drawkit/scene/DrawScene.h"
#include "drawkit/tools/DrawTool.h"

#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QMap>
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

    void press(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_buttons |= button;
        m_downAt[button] = at;
        send(QEvent::GraphicsSceneMousePress, at, button);
    }
    void move(const QPointF& at) { send(QEvent::GraphicsSceneMouseMove, at, Qt::NoButton); }
    void release(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        m_buttons &= ~button;
        send(QEvent::GraphicsSceneMouseRelease, at, button);
    }
    // Press, a few moves on the way, release.
    void drag(const QPointF& from, const QPointF& to)
    {
        press(from);
        for (double t : { 0.25, 0.5, 1.0 })
            move(from + (to - from) * t);
        release(to);
    }
    void click(const QPointF& at, Qt::MouseButton button = Qt::LeftButton)
    {
        press(at, button);
        release(at, button);
    }

    DrawScene scene { QPixmap() };
    QGraphicsView view;
    std::vector<Moved> moved;
    std::vector<QGraphicsItem*> added;
    std::vector<Resized> resized;
    std::vector<Controlled> controlled;
    std::vector<Rotated> rotated;

private:
    void send(QEvent::Type type, const QPointF& at, Qt::MouseButton button)
    {
        QGraphicsSceneMouseEvent event(type);
        event.setScenePos(at);
        event.setScreenPos(at.toPoint());
        event.setLastScenePos(m_last);
        event.setButton(button);
        event.setButtons(m_buttons);
        for (auto it = m_downAt.cbegin(); it != m_downAt.cend(); ++it) {
            event.setButtonDownScenePos(it.key(), it.value());
            event.setButtonDownScreenPos(it.key(), it.value().toPoint());
        }
        QCoreApplication::sendEvent(&scene, &event);
        m_last = at;
    }

    Qt::MouseButtons m_buttons = Qt::NoButton;
    QMap<Qt::MouseButton, QPointF> m_downAt;
    QPointF m_last;
};
