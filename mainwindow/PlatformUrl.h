#pragma once

class QUrl;

// True only for an https address on the host of the platform's web pages: a
// page may have the client open or download nothing else.
bool IsPlatformPageUrl(const QUrl& url);
