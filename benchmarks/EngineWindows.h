#pragma once

#include "CellFigures.h"
#include "SteadyWindow.h"

#include <string>
#include <vector>

// The client's media engine alone: one engine per stream, each playing into
// an offscreen window of its own in this process, with no client around it.
struct EngineWindows {
    std::vector<CellFigures> cells;
    SteadyWindow window; // of this whole process
    double residentMbAdded = 0; // from before the first Play to the window's end

    static EngineWindows play(const std::vector<std::string>& urls, const std::string& caFile, int ms);
};
