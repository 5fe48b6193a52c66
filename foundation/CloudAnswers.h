#pragma once

#include <QObject>

// Tells that the cloud answered: a request got its envelope, or a grid cell
// that had failed plays again. Any thread may call notify(); the signal comes
// to each receiver on its own thread.
class CloudAnswers : public QObject {
    Q_OBJECT
public:
    static CloudAnswers& instance();
    static void notify();

signals:
    void answered();
};
