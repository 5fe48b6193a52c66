#pragma once

#include "CellFigures.h"

#include <string>
#include <vector>

// The client's media engine alone: one engine per stream, each playing into
// an offscreen window of its own in this process, with no client around it.
struct EngineWindows {
    std::vector<CellFigures> cells;
    double cpuSeconds = 0; // of this whole process while they played
    double wallSeconds = 0; // from the first Play to the reading
    double residentMbAdded = 0;

    static EngineWindows play(const std::vector<std::string>& urls, const std::string& caFile, int ms);
};
