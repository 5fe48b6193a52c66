#pragma once

#include "CSingleton.h"

#include <QObject>

// The process-wide device data core.
class VnDataCore : public QObject, public Base::CSingleton<VnDataCore> {
    Q_OBJECT
public:
    // Builds the models and starts the worker thread.
    void Initialize();
    // Asks the worker thread to quit without waiting for it.
    void UnInitialize();

signals:
    void signalLoginFinish();
    void signalCheckUpdate();

private:
    friend class Base::CSingleton<VnDataCore>;
    VnDataCore() = default;
};
