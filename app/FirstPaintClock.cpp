#include "FirstPaintClock.h"

#include "provider/mediaengine/VideoSurface.h"

#include <QChildEvent>
#include <QDateTime>
#include <QVariant>

namespace {

const char* const kFirstPaint = "automationFirstPaintMs";

} // namespace

void FirstPaintClock::arm(QWidget* widget, bool clear)
{
    // A player may put a new surface into one of these when it plays.
    widget->installEventFilter(this);
    for (QWidget* child : widget->findChildren<QWidget*>()) {
        if (auto* surface = qobject_cast<vnmedia::VideoSurface*>(child))
            armSurface(surface, clear);
        else
            child->installEventFilter(this);
    }
}

qint64 FirstPaintClock::firstPaintMs(const vnmedia::VideoSurface* surface)
{
    return surface->property(kFirstPaint).toLongLong();
}

bool FirstPaintClock::eventFilter(QObject* watched, QEvent* event)
{
    // Polished only once its constructor has shown it, so it is a whole surface by then.
    if (event->type() == QEvent::ChildPolished) {
        if (auto* surface = qobject_cast<vnmedia::VideoSurface*>(static_cast<QChildEvent*>(event)->child()))
            armSurface(surface);
    }
    return QObject::eventFilter(watched, event);
}

void FirstPaintClock::armSurface(vnmedia::VideoSurface* surface, bool clear)
{
    if (surface->property(kFirstPaint).isValid()) {
        if (clear)
            surface->setProperty(kFirstPaint, 0);
        return;
    }
    // One that is already playing is timed from its next play on.
    surface->setProperty(kFirstPaint, 0);
    surface->setFirstPaintHandler([surface] { surface->setProperty(kFirstPaint, QDateTime::currentMSecsSinceEpoch()); });
}
