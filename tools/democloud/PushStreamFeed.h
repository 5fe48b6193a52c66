#pragma once

#include <httplib.h>

#include <chrono>
#include <string>

namespace democloud {

class DemoCloud;

// What one open push stream writes each time the server asks it for more:
// the greeting (with "next", the number of the first push it will carry),
// then every push of its account (each with its "seq"), and a
// heartbeat line after kHeartbeatMs of silence, by which the companion tells a
// quiet stream from a dead one. It ends once its token is no longer current,
// and drops when the cloud goes away (the control interface's outage).
// A stream frozen through the control interface still takes its pushes (the
// cloud counts them delivered) but writes nothing more, as a relay that has
// stopped carrying the connection without closing it.
class PushStreamFeed {
public:
    static constexpr int kHeartbeatMs = 5000;

    PushStreamFeed(DemoCloud& cloud, std::string token, int stream);

    // One turn of the content provider: false ends the connection at once.
    bool feed(httplib::DataSink& sink);

private:
    DemoCloud& m_cloud;
    const std::string m_token;
    const int m_stream;
    bool m_greeted = false;
    std::chrono::steady_clock::time_point m_lastWrite;
};

} // namespace democloud
