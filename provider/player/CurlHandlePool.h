#pragma once

typedef void CURL;

namespace pel {

// Idle curl handles kept for the next SDK request. A handle keeps its open
// connections and TLS sessions, so a request after the first one to a server
// needs no new handshake. A handle is used by one thread at a time.
class CurlHandlePool {
public:
    // An idle handle, or a new one; null only when curl cannot make one.
    static CURL* take();
    // Back to the pool with its options cleared, or cleaned up when enough are idle.
    static void give(CURL* handle);
};

} // namespace pel
