#pragma once

#include "SteadyWindow.h"

#include <string>
#include <vector>

// The least any player pays for a set of live streams: each read and decoded
// on a thread of its own, opened and decoded exactly as the player's engine
// does, and nothing converted, queued or painted.
class DecodeFloor {
public:
    struct Stream {
        long frames = 0; // decoded video frames in the steady window
        double firstFrameMs = -1; // from the start of its thread to its first decoded frame
        double nominalFps = 0; // as the stream announces it, 0 when it does not
        int error = 0; // the FFmpeg error that ended it early
    };
    struct Run {
        std::vector<Stream> streams;
        SteadyWindow window;
    };

    // Decodes every URL at once, then measures a steady window of the given length.
    static Run run(const std::vector<std::string>& urls, const std::string& caFile, int ms);
};
