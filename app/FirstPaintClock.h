#pragma once

#include <QObject>

class QWidget;

namespace vnmedia {
class VideoSurface;
}

// Notes the wall clock of each video surface's first painted frame, for the
// surfaces inside the widgets it was armed on, those a player creates later included.
class FirstPaintClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    void arm(QWidget* widget);
    // ms since the epoch; 0 before the first paint or for a surface it never armed.
    static qint64 firstPaintMs(const vnmedia::VideoSurface* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void armSurface(vnmedia::VideoSurface* surface);
};
