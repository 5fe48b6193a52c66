#pragma once

#include "WgtMiniBlink.h"

// The platform's login page in a web widget; the page's login answer arrives as signalLoginResult.
class WgtLoginMiniBlink : public WgtMiniBlink {
    Q_OBJECT
public:
    explicit WgtLoginMiniBlink(QWidget* parent = nullptr, int loadTimeoutMs = kLoadTimeoutMs);

signals:
    void signalLoginResult(bool success);
};
