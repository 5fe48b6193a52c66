#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

// Tells the user once, over the main window, which recordings a crash had cut short
// and the start mended into playable files. GUI thread only.
class MendedRecordingsNotice : public QObject {
    Q_OBJECT
public:
    // takeMended: the recordings mended since it was last asked (the media core's, in the client).
    MendedRecordingsNotice(QWidget* window, std::function<QStringList()> takeMended);

    // Shows the notice when there are mended recordings not told yet and the window is up.
    void check();

    static QString title();
    // What the notice says of these files.
    static QString text(const QStringList& files);

private:
    QWidget* m_window;
    std::function<QStringList()> m_takeMended;
    QStringList m_untold;
};
