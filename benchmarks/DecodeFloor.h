#pragma once

#include <string>
#include <vector>

// The least any player pays for a set of live streams: each read and decoded
// on a thread of its own, opened and decoded exactly as the player's engine
// does, and nothing converted, queued or painted.
class DecodeFloor {
public:
    struct Stream {
        long frames = 0; // decoded video frames
        double firstFrameMs = -1; // from the start of its thread to its first decoded frame
        double cpuSeconds = 0; // of its thread
        double wallMs = 0; // its thread's whole run
        double nominalFps = 0; // as the stream announces it, 0 when it does not
        int error = 0; // the FFmpeg error that ended it early
    };

    // Decodes every URL at once for the given time.
    static std::vector<Stream> run(const std::vector<std::string>& urls, const std::string& caFile, int ms);
};
