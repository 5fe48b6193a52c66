/*
 * Ties a movie to a widget's visibility through an event filter owned by the widget, starting it
 * on Show and stopping it on Hide.
 */
#include "MovieWhileShown.h"

#include <QEvent>
#include <QWidget>

MovieWhileShown::MovieWhileShown(QMovie* movie, QWidget* shownIn)
    : QObject(shownIn)
    , m_movie(movie)
{
    shownIn->installEventFilter(this);
}

void MovieWhileShown::attach(QMovie* movie, QWidget* shownIn)
{
    new MovieWhileShown(movie, shownIn);
    // Sets the state now, because a widget that is already shown sends no further Show event.
    if (shownIn->isVisible())
        movie->start();
    else
        movie->stop();
}

bool MovieWhileShown::eventFilter(QObject* watched, QEvent* event)
{
    if (m_movie && event->type() == QEvent::Show)
        m_movie->start();
    else if (m_movie && event->type() == QEvent::Hide)
        m_movie->stop();
    return QObject::eventFilter(watched, event);
}
