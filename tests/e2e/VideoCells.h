#pragma once

#include <QJsonObject>
#include <QString>
#include <QtGlobal>

namespace vntest {

class ClientSession;

// Double-clicks the camera's row in the store tree once the row is there; false, with why, otherwise.
// `clickedAtMs`, when given, gets the moment (ms since the epoch) the click was sent, after the row was found.
bool doubleClickCamera(ClientSession& session, const QString& name, QString* error, qint64* clickedAtMs = nullptr);

// The live grid's cell of that index, as a target of picture() and paintsVideo().
QJsonObject gridCell(int index);

// What a widget shows (the channel's picture command): {path}, or {path, child, index}
// for a numbered child such as a grid cell, and {colour} to count the pixels of a colour.
QJsonObject picture(ClientSession& session, const QJsonObject& target);

// Video, not a still page: many colours, and a picture a moment later differs.
bool paintsVideo(ClientSession& session, const QJsonObject& target);

// Seconds of media in a video file, as ffprobe reads them; -1 when it cannot.
double fileSeconds(const QString& path);

// The pointer over the playback page's video shows the timeline strip.
bool showStrip(ClientSession& session);

} // namespace vntest
