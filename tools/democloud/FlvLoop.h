#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace democloud {

// Turns a finite FLV file into an endless live stream: the tags are sent at
// the pace of their time stamps and the file starts over with the time stamps
// carried on, so a player sees one continuous stream.
class FlvLoop {
public:
    struct Tag {
        uint8_t type = 0;
        uint32_t timestampMs = 0;
        std::string bytes; // the whole tag with its trailing size field
    };
    // How a stream ends: cutAfterMs >= 0 ends it cleanly after that much media,
    // stallAfterMs >= 0 stops sending (connection kept open) after that much.
    struct Behaviour {
        int64_t cutAfterMs = -1;
        int64_t stallAfterMs = -1;
    };
    using Sink = std::function<bool(const char* data, size_t size)>;

    bool load(const std::string& path);
    bool isLoaded() const { return !m_tags.empty(); }
    uint32_t loopLengthMs() const { return m_loopMs; }

    // Blocks while streaming; returns when the sink refuses data, `running`
    // turns false or the behaviour ends the stream (true only for a clean cut).
    bool stream(const Sink& sink, const std::atomic<bool>& running, const Behaviour& behaviour) const;

private:
    std::string m_header; // file header and the first size field
    std::vector<Tag> m_tags;
    uint32_t m_loopMs = 0;
};

} // namespace democloud
