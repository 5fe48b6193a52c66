#pragma once

#include <QObject>
#include <QPointer>
#include <QVector>

#include <initializer_list>

class QWidget;

// Wraps a call that waits on the GUI thread in a local loop that holds back
// user input: the controls are disabled while it runs, and when it ends the
// clicks and keys queued meanwhile are dropped before the controls take input
// again, so one click is one request. GUI thread only.
class BlockingCallGuard : public QObject {
public:
    explicit BlockingCallGuard(std::initializer_list<QWidget*> controls);
    ~BlockingCallGuard() override;

    BlockingCallGuard(const BlockingCallGuard&) = delete;
    BlockingCallGuard& operator=(const BlockingCallGuard&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Control {
        QPointer<QWidget> widget;
        bool wasEnabled;
    };
    QVector<Control> m_controls;
};
