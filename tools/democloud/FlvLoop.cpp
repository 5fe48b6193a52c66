/*
 * Reads an FLV file into its header and a list of complete tags, then replays the tags endlessly
 * at the pace of their time stamps. Each pass adds the loop length to the stamps so they keep
 * rising. load must succeed before stream can send anything. stream sends the header once, sends
 * script tags only on the first pass, and waits on a steady clock between tags while polling the
 * running flag. Each tag's time stamp is rewritten in place before it goes to the sink.
 */
#include "FlvLoop.h"

#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

namespace democloud {

namespace {

// Big-endian 24-bit read: bytes 01 02 03 give 0x010203.
uint32_t be24(const unsigned char* p)
{
    return (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | p[2];
}

constexpr uint8_t kScriptTag = 18;
constexpr size_t kTagHeader = 11;

} // namespace

bool FlvLoop::load(const std::string& path)
{
    m_tags.clear();
    std::ifstream in(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 13 bytes is enough for the header-size field at bytes 5..8 and a following 4-byte size
    // field.
    if (data.size() < 13 || data.compare(0, 3, "FLV") != 0)
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(data.data());
    const size_t headerSize
        = (uint32_t(bytes[5]) << 24) | (uint32_t(bytes[6]) << 16) | (uint32_t(bytes[7]) << 8) | bytes[8];
    // The kept header includes the 4-byte size field that follows it.
    if (headerSize + 4 > data.size())
        return false;
    m_header = data.substr(0, headerSize + 4);
    size_t pos = headerSize + 4;
    uint32_t last = 0;
    while (pos + kTagHeader + 4 <= data.size()) {
        const uint32_t size = be24(bytes + pos + 1);
        // A truncated final tag ends the scan, and the complete tags before it are kept.
        if (pos + kTagHeader + size + 4 > data.size())
            break;
        Tag tag;
        tag.type = bytes[pos];
        // The low 24 bits are at bytes 4..6, and byte 7 supplies the top 8 bits.
        tag.timestampMs = be24(bytes + pos + 4) | (uint32_t(bytes[pos + 7]) << 24);
        tag.bytes = data.substr(pos, kTagHeader + size + 4);
        last = std::max(last, tag.timestampMs);
        m_tags.push_back(std::move(tag));
        pos += kTagHeader + size + 4;
    }
    // One frame's worth of gap keeps the time stamps rising across the wrap.
    m_loopMs = last + 40;
    // Returns false when no complete tag was found, even if the header was valid.
    return !m_tags.empty();
}

bool FlvLoop::stream(const Sink& sink, const std::atomic<bool>& running, const Behaviour& behaviour) const
{
    using Clock = std::chrono::steady_clock;
    if (m_tags.empty() || !sink(m_header.data(), m_header.size()))
        return false;
    const auto start = Clock::now();
    for (uint64_t loop = 0;; ++loop) {
        for (const Tag& tag : m_tags) {
            // Stream set-up (metadata) is sent once; codec headers repeat harmlessly.
            if (loop > 0 && tag.type == kScriptTag)
                continue;
            // With m_loopMs 10040, a tag at 500 ms on loop 2 goes out at 2 × 10040 + 500 = 20580
            // ms.
            const int64_t ts = int64_t(loop) * m_loopMs + tag.timestampMs;
            // The cut is checked before the stall, so if both thresholds are reached the stream
            // ends cleanly.
            if (behaviour.cutAfterMs >= 0 && ts >= behaviour.cutAfterMs)
                return true;
            if (behaviour.stallAfterMs >= 0 && ts >= behaviour.stallAfterMs) {
                // Stalling sends nothing more and only returns, false, once running turns false.
                while (running.load())
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                return false;
            }
            const auto due = start + std::chrono::milliseconds(ts);
            while (Clock::now() < due) {
                if (!running.load())
                    return false;
                // Sleeping at most 50 ms at a time means a cleared running flag is noticed within
                // about that long.
                std::this_thread::sleep_until(std::min(due, Clock::now() + std::chrono::milliseconds(50)));
            }
            std::string out = tag.bytes;
            const auto stamp = uint32_t(ts);
            // The stamp is written back in the same split layout load read. Time beyond 32 bits
            // wraps.
            out[4] = char((stamp >> 16) & 0xff);
            out[5] = char((stamp >> 8) & 0xff);
            out[6] = char(stamp & 0xff);
            out[7] = char((stamp >> 24) & 0xff);
            if (!running.load() || !sink(out.data(), out.size()))
                return false;
        }
    }
}

} // namespace democloud
