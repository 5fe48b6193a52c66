#pragma once

#include "provider/player/PlayerRecords.h"

#include <QRunnable>
#include <QString>

// Fetches the picture of one alarm event of an SDK device on a pool thread
// and hands it to the event hub as signalThumbnail (event id, picture).
// Nothing is announced when the picture cannot be had.
class ThumbnailTask : public QRunnable {
public:
    ThumbnailTask(EventItem item, QString deviceId);
    void run() override;

private:
    EventItem item;
    QString deviceId;
};
