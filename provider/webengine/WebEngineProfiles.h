#pragma once

#include <QString>

class QWebEngineProfile;

// The profiles pages live in; they last until the process ends. GUI thread only.
namespace webengine {

// The persistent profile that keeps everything its pages store (local
// storage, cookies, cache, service workers, permissions) in the folder, one
// per folder; for an empty folder, a profile that keeps nothing on disk.
QWebEngineProfile* profileFor(const QString& folder);

// The profile's user agent as the engine made it, before any change.
QString defaultUserAgent(QWebEngineProfile* profile);

} // namespace webengine
