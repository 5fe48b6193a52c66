#pragma once

#include "CSingleton.h"

#include <QObject>

// The process-wide media core.
class VnCore : public QObject, public Base::CSingleton<VnCore> {
    Q_OBJECT
public:
    // Creates the player objects and starts the provider's libraries.
    void Initialize();
    void UnIntialize();

private:
    friend class Base::CSingleton<VnCore>;
    VnCore() = default;
};
