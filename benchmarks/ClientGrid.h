#pragma once

#include "CellFigures.h"
#include "ProcessUsage.h"
#include "tests/e2e/ClientSession.h"

#include <QString>

#include <vector>

// The real client with its live page split into 16 cells, against a demo
// cloud with a camera for each cell, read through the automation channel.
class ClientGrid {
public:
    static constexpr int kCells = 16;

    struct Figures {
        std::vector<CellFigures> cells; // the played ones, in order; Play is the double click
        double longestGapMs = 0; // of the GUI thread since the watch was last started
    };

    // Starts the client, on one core when pinned and on the given running display when
    // not empty (else on a virtual one of its own), signs in and splits the grid.
    bool start(bool pinned, const QString& display, QString* error);
    // Plays the first camera until it shows a picture, then stops every cell: the
    // first stream of a process pays once for what later ones reuse, and the floor
    // plays one too before it is measured. Play to first paint of that stream, ms,
    // or -1 when it showed none.
    double warmUp(QString* error);
    ProcessUsage usage();
    // Double-clicks the first n cameras in the device tree, which fill the cells in turn.
    bool play(int n, QString* error);
    // Until every played cell has painted, or the time is up.
    bool waitForPictures(int ms);
    // The client's GUI stall watch: a 5 ms timer, so off while CPU is measured.
    enum class GapWatch { Keep, Restart, Stop };
    Figures figures(GapWatch watch = GapWatch::Keep);

private:
    QJsonObject stats(GapWatch watch);
    Figures read(const QJsonObject& answer) const;

    vntest::ClientSession m_session;
    std::vector<qint64> m_playedAt;
    bool m_pinned = false;
};
