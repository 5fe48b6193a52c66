#pragma once

#include <QJsonObject>
#include <QString>

namespace vntest {

class ClientSession;

// Double-clicks the camera's row in the store tree once the row is there; false, with why, otherwise.
bool doubleClickCamera(ClientSession& session, const QString& name, QString* error);

// What a widget shows (the channel's picture command): {path}, or {path, child, index}
// for a numbered child such as a grid cell, and {colour} to count the pixels of a colour.
QJsonObject picture(ClientSession& session, const QJsonObject& target);

// Video, not a still page: many colours, and a picture a moment later differs.
bool paintsVideo(ClientSession& session, const QJsonObject& target);

} // namespace vntest
