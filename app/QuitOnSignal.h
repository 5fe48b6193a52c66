#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Carries SIGTERM and SIGINT into the GUI thread's event loop, so that the client ends the way its
// close button ends it rather than where the signal happens to land. The handler only writes the
// signal's number to a socket pair; the callback runs from the loop. One per process; the default
// actions come back when it goes.
class QuitOnSignal : public QObject {
    Q_OBJECT
public:
    explicit QuitOnSignal(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    ~QuitOnSignal() override;

private:
    void readSignals();

    std::function<void(int)> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
