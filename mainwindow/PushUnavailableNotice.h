#pragma once

#include <QObject>
#include <QString>

class QWidget;

// Tells the user, once a run and over the main window, that pushed alarms
// cannot arrive because the push link found no place for its local socket.
// GUI thread only.
class PushUnavailableNotice : public QObject {
    Q_OBJECT
public:
    explicit PushUnavailableNotice(QWidget* window);

    // Shows the notice unless it was shown already or the window is not up.
    void tell();

    static QString title();
    static QString text();

private:
    QWidget* m_window;
    bool m_told = false;
};
