#pragma once

// What one played stream showed in its window.
struct CellFigures {
    long painted = 0;
    long dropped = 0;
    int pendingPeak = 0;
    double firstPaintMs = -1; // from its Play, -1 when it never painted
    double paintingMs = 0; // from its first paint to the reading

    double paintedPerSecond() const { return paintingMs > 0 ? painted * 1000.0 / paintingMs : 0; }
    double droppedPerSecond() const { return paintingMs > 0 ? dropped * 1000.0 / paintingMs : 0; }
};
