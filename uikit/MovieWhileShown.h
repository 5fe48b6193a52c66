#pragma once

#include <QObject>
#include <QPointer>
#include <QMovie>

class QWidget;

// Runs an animation only while the widget that shows it is on screen. A
// QMovie left running behind a hidden spinner keeps decoding frames and
// waking the GUI thread all day.
class MovieWhileShown : public QObject {
    Q_OBJECT
public:
    // The movie follows the widget's showing and hiding from now on; owned by the widget.
    static void attach(QMovie* movie, QWidget* shownIn);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    MovieWhileShown(QMovie* movie, QWidget* shownIn);

    QPointer<QMovie> m_movie;
};
