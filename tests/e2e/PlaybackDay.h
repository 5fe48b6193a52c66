#pragma once

#include <QString>
#include <QtGlobal>

namespace vntest {

class ClientSession;

// The start of the demo cameras' recorded day (ms since the epoch), from the demo cloud's fixture.
qint64 demoDayStart(ClientSession& session);

// From the live page: opens the playback page, double-clicks the camera, picks the demo day in
// the strip's calendar and waits until the playback cell paints its video; false, with why, otherwise.
bool playDemoDay(ClientSession& session, const QString& camera, const QString& cameraId, QString* error);

} // namespace vntest
