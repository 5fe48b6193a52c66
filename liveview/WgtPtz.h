#pragma once

#include "foundation/MediaTypes.h"

#include <QPixmap>
#include <QWidget>

#include <array>
#include <memory>

class QTimer;

// The pan-tilt pad: a disc in four quadrants. A short click on a quadrant asks
// for one step that way, a press held for half a second starts a movement that
// the release stops. The pad knows no device; the media core turns its signal
// into the command for the selected window's camera. GUI thread only.
class WgtPtz : public QWidget {
    Q_OBJECT
public:
    explicit WgtPtz(QWidget* parent);
    ~WgtPtz() override;

    // The quadrant of a point in pad coordinates; none farther than 60 px from
    // the centre (and at the centre itself, where no angle exists).
    static PTZ_DIRECTION directionAt(const QPoint& point, const QPoint& centre);

    PTZ_DIRECTION direction() const { return m_direction; }

signals:
    // (quadrant, true, true) one step; (quadrant, true, false) start moving;
    // (quadrant, false, false) stop moving.
    void signalChangePtz(PTZ_DIRECTION direction, bool pressed, bool isShortClick);

public: // for tests
    // Single-shot, 500 ms from a press: what tells a click from a held press.
    QTimer* pressTimer() const { return m_pressTimer.get(); }

private slots:
    void slotTimeout();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void updateDirection(const QPoint& point);

    QPixmap m_pad;
    QPixmap m_centrePicture;
    std::array<QPixmap, 4> m_arrows;
    std::array<QPixmap, 4> m_pressedArrows;
    QPoint m_centre;
    std::unique_ptr<QTimer> m_pressTimer;
    PTZ_DIRECTION m_direction = PTZ_DIRECTION_NONE;
    bool m_pressed = false;
    // A start went out and no stop yet: the camera is moving.
    bool m_moving = false;
};
