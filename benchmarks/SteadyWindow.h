#pragma once

// Live video costs most at its start (connecting, probing, opening decoders)
// and then settles; what a grid watched all day costs is the settled part,
// so every player is measured over the same window: from one second after its
// last stream first showed a picture, for the run's length.
struct SteadyWindow {
    static constexpr int kSettleMs = 1000;
    static constexpr int kFirstPictureTimeoutMs = 15000;

    double startCpuSeconds = 0; // from the first Play until every stream showed a picture
    double cpuSeconds = 0; // over the window
    double seconds = 0; // the window's length
};
