#pragma once

typedef void CURL;

// Idle curl handles kept for the next request. A handle keeps its open
// connections and TLS sessions, so a request after the first one to a server
// needs no new handshake. A handle is used by one thread at a time.

// An idle handle, or a new one; null only when curl cannot make one. The
// caller presets id to 1; the pool leaves it as it is.
CURL* InvokeCurlConnection(unsigned short& id);
// Back to the pool with its options cleared, or cleaned up when enough are idle.
void RevokeCurlConnection(CURL* handle, unsigned short id);
