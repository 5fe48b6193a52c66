#pragma once

// What one played stream showed in its window.
struct CellFigures {
    long painted = 0; // over windowMs
    long dropped = 0; // over windowMs
    int pendingPeak = 0; // since its Play
    double firstPaintMs = -1; // from its Play, -1 when it never painted
    double windowMs = 0;

    double paintedPerSecond() const { return windowMs > 0 ? painted * 1000.0 / windowMs : 0; }
    double droppedPerSecond() const { return windowMs > 0 ? dropped * 1000.0 / windowMs : 0; }
    // The counts since an earlier reading of the same cell.
    CellFigures since(const CellFigures& earlier, double ms) const
    {
        CellFigures window = *this;
        window.painted -= earlier.painted;
        window.dropped -= earlier.dropped;
        window.windowMs = ms;
        return window;
    }
};
