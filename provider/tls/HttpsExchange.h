#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QPair>

#include <cstddef>

namespace vn {

// One request of the program over HTTPS (libcurl, the program's trust, the
// reply size cap), sent at most once when it may have reached the server: it
// gets a connection of its own that is never reused, so libcurl has no dead
// kept connection to send it again over, and it is tried again only while it
// surely never left (no connection, name not resolved, TLS handshake
// failed). A failure after that (connection dropped, time-out, a broken
// reply) is returned at once: a write may have been done. No redirect is
// followed. Any thread; run() blocks it, runServingEvents() serves the
// thread's other events (user input aside) meanwhile.
class HttpsExchange {
public:
    static constexpr int kAttempts = 3;
    static constexpr int kPauseMs = 30;

    struct Request {
        QByteArray method = "GET";
        QByteArray url; // encoded
        QList<QPair<QByteArray, QByteArray>> headers;
        QByteArray body;
        int timeoutMs = 30000;
        // libcurl's debug callback, for a client that logs its traffic.
        int (*debug)(void* handle, int type, char* data, size_t size, void* user) = nullptr;
    };
    struct Reply {
        int curlCode = -1; // 0 when an HTTP answer arrived whole
        int attempts = 0;
        int httpStatus = 0;
        QMap<QByteArray, QByteArray> headers; // names in lower case
        QByteArray body;
    };

    static Reply run(const Request& request);
    static Reply runServingEvents(const Request& request);

    // True for the results by which a request surely did not reach the server.
    static bool neverSent(int curlCode);
};

} // namespace vn
