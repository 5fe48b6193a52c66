#pragma once

#include "provider/logbase/VnTypes.h"

#include <QObject>

// The gate the device lists ask before they start live video from their menus.
class ProxyCheckDownloadStatus : public QObject {
    Q_OBJECT
public:
    ProxyCheckDownloadStatus() = delete;

    // No running download or player stops a play in this system: always 1.
    static VnBoolean Check();
};
