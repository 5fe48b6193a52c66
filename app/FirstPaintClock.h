#pragma once

#include <QObject>

class QWidget;

namespace vnmedia {
class VideoSurface;
}

// Notes the wall clock of the first painted frame of each video surface's
// latest play, for the surfaces inside the widgets it was armed on, those a
// player creates later included.
class FirstPaintClock : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    // clear: what the surfaces noted so far is forgotten, as before their first play.
    void arm(QWidget* widget, bool clear = false);
    // ms since the epoch; 0 before the play's first paint or for a surface it never armed.
    static qint64 firstPaintMs(const vnmedia::VideoSurface* surface);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void armSurface(vnmedia::VideoSurface* surface, bool clear = false);
};
