// What live video costs, per number of streams played at once: the least any
// player pays to read and decode them (the floor), the client's media engine
// alone in offscreen windows, and the real client playing them in its grid.
// Usage: bench_mediaplay [seconds per run, default 5] [--pin]
// --pin: only the client, on one core, to see how it sheds frames when overloaded.
#include "ClientGrid.h"
#include "DecodeFloor.h"
#include "EngineWindows.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QThread>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int kCounts[] = { 1, 4, 9, 16 };

struct ClientRun {
    std::vector<CellFigures> cells;
    double cpuSeconds = 0;
    double wallSeconds = 0; // over which cpuSeconds was spent
    double residentMbAdded = 0;
    double longestGapMs = 0;
    double idleCpuSeconds = 0; // in the second before the first Play
};

struct Row {
    int n = 0;
    std::vector<DecodeFloor::Stream> floor;
    EngineWindows engine;
    ClientRun client;
};

double mean(const std::vector<double>& values)
{
    double sum = 0;
    for (double value : values)
        sum += value;
    return values.empty() ? NAN : sum / double(values.size());
}

template <typename T>
std::vector<double> each(const std::vector<T>& items, const std::function<double(const T&)>& figure)
{
    std::vector<double> values;
    for (const T& item : items)
        values.push_back(figure(item));
    return values;
}

// Of the cells that painted.
std::vector<double> firstPaints(const std::vector<CellFigures>& cells)
{
    std::vector<double> values;
    for (const CellFigures& cell : cells) {
        if (cell.firstPaintMs >= 0)
            values.push_back(cell.firstPaintMs);
    }
    return values;
}

std::string number(double value, const char* format = "%.1f")
{
    if (std::isnan(value))
        return "n/a";
    char text[32];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

std::string spread(const std::vector<double>& values, const char* format = "%.1f")
{
    if (values.empty())
        return "n/a";
    const auto [low, high] = std::minmax_element(values.begin(), values.end());
    return number(*low, format) + ".." + number(*high, format);
}

// ms of CPU per second of wall time, per stream.
double cpuPerStream(double cpuSeconds, double wallSeconds, int n)
{
    return cpuSeconds * 1000.0 / wallSeconds / n;
}

bool runClient(int n, int seconds, bool pinned, ClientRun* run)
{
    ClientGrid grid;
    QString error;
    if (!grid.start(pinned, &error)) {
        std::fprintf(stderr, "client: %s\n", qPrintable(error));
        return false;
    }
    QThread::msleep(1000); // what signing in set going settles
    const ProcessUsage idle = grid.usage();
    QThread::msleep(1000);
    const ProcessUsage before = grid.usage();
    run->idleCpuSeconds = before.cpuSeconds - idle.cpuSeconds;
    QElapsedTimer wall;
    wall.start();
    if (!grid.play(n, &error)) {
        std::fprintf(stderr, "client: %s\n", qPrintable(error));
        return false;
    }
    QThread::msleep(unsigned(seconds) * 1000);
    const ClientGrid::Figures figures = grid.figures();
    const ProcessUsage after = grid.usage();
    run->wallSeconds = double(wall.elapsed()) / 1000.0;
    run->cells = figures.cells;
    run->longestGapMs = figures.longestGapMs;
    run->cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    run->residentMbAdded = after.residentMb - before.residentMb;
    return true;
}

void printFull(const std::vector<Row>& rows)
{
    std::printf("\nCPU, ms per second per stream (all threads; engine and client include painting),\n"
                "and the client's own ms per second in the second before it played\n");
    std::printf("%4s | %8s %8s %8s | %12s %12s | %11s\n", "N", "floor", "engine", "client", "engine/floor",
        "client/floor", "client idle");
    for (const Row& row : rows) {
        const double floorCpu = mean(each<DecodeFloor::Stream>(
            row.floor, [](const auto& s) { return cpuPerStream(s.cpuSeconds, s.wallMs / 1000.0, 1); }));
        const double engineCpu = cpuPerStream(row.engine.cpuSeconds, row.engine.wallSeconds, row.n);
        const double clientCpu = cpuPerStream(row.client.cpuSeconds, row.client.wallSeconds, row.n);
        std::printf("%4d | %8s %8s %8s | %12s %12s | %11s\n", row.n, number(floorCpu).c_str(),
            number(engineCpu).c_str(), number(clientCpu).c_str(), number(engineCpu / floorCpu, "%.2f").c_str(),
            number(clientCpu / floorCpu, "%.2f").c_str(), number(row.client.idleCpuSeconds * 1000.0).c_str());
    }

    const double nominal = rows.empty() || rows.front().floor.empty() ? NAN : rows.front().floor.front().nominalFps;
    std::printf("\nFrames per second per stream (the stream announces %s fps); painted / dropped\n",
        number(nominal, "%.0f").c_str());
    std::printf("%4s | %14s | %15s | %15s\n", "N", "floor decoded", "engine", "client");
    for (const Row& row : rows) {
        const auto painted = [](const CellFigures& c) { return c.paintedPerSecond(); };
        const auto dropped = [](const CellFigures& c) { return c.droppedPerSecond(); };
        const double floorFps = mean(each<DecodeFloor::Stream>(row.floor,
            [](const auto& s) { return s.firstFrameMs < 0 ? 0.0 : s.frames * 1000.0 / (s.wallMs - s.firstFrameMs); }));
        std::printf("%4d | %14s | %7s / %5s | %7s / %5s\n", row.n, number(floorFps).c_str(),
            number(mean(each<CellFigures>(row.engine.cells, painted))).c_str(),
            number(mean(each<CellFigures>(row.engine.cells, dropped))).c_str(),
            number(mean(each<CellFigures>(row.client.cells, painted))).c_str(),
            number(mean(each<CellFigures>(row.client.cells, dropped))).c_str());
    }

    std::printf(
        "\nFirst picture, ms, mean (slowest stream): floor's first decoded frame, Play to first painted frame\n");
    std::printf("%4s | %16s | %16s | %16s\n", "N", "floor decoded", "engine painted", "client painted");
    for (const Row& row : rows) {
        const std::vector<double> floorFirst = [&] {
            std::vector<double> values;
            for (const auto& stream : row.floor)
                if (stream.firstFrameMs >= 0)
                    values.push_back(stream.firstFrameMs);
            return values;
        }();
        const auto column = [](const std::vector<double>& values) {
            return values.empty() ? std::string("n/a")
                                  : number(mean(values), "%.0f") + " ("
                    + number(*std::max_element(values.begin(), values.end()), "%.0f") + ")";
        };
        std::printf("%4d | %16s | %16s | %16s\n", row.n, column(floorFirst).c_str(),
            column(firstPaints(row.engine.cells)).c_str(), column(firstPaints(row.client.cells)).c_str());
    }

    std::printf("\nMemory per added stream (RSS growth / N, MB) and the client's longest GUI-thread stall\n");
    std::printf("%4s | %8s %8s | %14s\n", "N", "engine", "client", "GUI stall ms");
    for (const Row& row : rows) {
        std::printf("%4d | %8s %8s | %14s\n", row.n, number(row.engine.residentMbAdded / row.n).c_str(),
            number(row.client.residentMbAdded / row.n).c_str(), number(row.client.longestGapMs, "%.0f").c_str());
    }
}

void printPinned(const std::vector<Row>& rows)
{
    std::printf("\nThe client on one core: per stream CPU (ms/s), painted and dropped frames per second,\n"
                "dropped per second per cell and peak queued frames per cell as min..max, longest GUI stall\n");
    std::printf(
        "%4s | %8s %8s %8s | %12s %8s | %10s\n", "N", "CPU", "painted", "dropped", "drop/cell", "queued", "stall ms");
    for (const Row& row : rows) {
        const std::vector<CellFigures>& cells = row.client.cells;
        std::printf("%4d | %8s %8s %8s | %12s %8s | %10s\n", row.n,
            number(cpuPerStream(row.client.cpuSeconds, row.client.wallSeconds, row.n)).c_str(),
            number(mean(each<CellFigures>(cells, [](const auto& c) { return c.paintedPerSecond(); }))).c_str(),
            number(mean(each<CellFigures>(cells, [](const auto& c) { return c.droppedPerSecond(); }))).c_str(),
            spread(each<CellFigures>(cells, [](const auto& c) { return c.droppedPerSecond(); })).c_str(),
            spread(each<CellFigures>(cells, [](const auto& c) { return double(c.pendingPeak); }), "%.0f").c_str(),
            number(row.client.longestGapMs, "%.0f").c_str());
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vntest::TempHome home; // the demo cloud set-up writes client settings
    QApplication app(argc, argv);
    int seconds = 5;
    bool pinned = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--pin") == 0)
            pinned = true;
        else
            seconds = std::max(1, std::atoi(argv[i]));
    }

    vntest::MediaCloud media;
    QString error;
    if (!pinned && !media.start(&error)) {
        std::fprintf(stderr, "demo cloud: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d s per run, %s; %d cores online\n", seconds,
        pinned ? "the client pinned to one core" : "floor, engine and client one after another",
        int(sysconf(_SC_NPROCESSORS_ONLN)));
    std::fflush(stdout);
    // The first stream of the process pays for setting up TLS and the demo cloud's media; no run should.
    if (!pinned)
        DecodeFloor::run({ media.streamUrl(vntest::MediaCloud::kOnlineDevice) }, media.caFile(), 1000);
    std::vector<Row> rows;
    for (int n : kCounts) {
        Row row;
        row.n = n;
        if (!pinned) {
            std::vector<std::string> urls;
            for (int i = 0; i < n; ++i)
                urls.push_back(media.streamUrl(vntest::MediaCloud::kOnlineDevice));
            row.floor = DecodeFloor::run(urls, media.caFile(), seconds * 1000);
            for (const auto& stream : row.floor) {
                if (stream.error)
                    std::fprintf(stderr, "floor: a stream ended with %d\n", stream.error);
            }
            for (std::string& url : urls)
                url = media.streamUrl(vntest::MediaCloud::kOnlineDevice);
            row.engine = EngineWindows::play(urls, media.caFile(), seconds * 1000);
        }
        if (!runClient(n, seconds, pinned, &row.client))
            return 1;
        std::fprintf(stderr, "N = %d done\n", n);
        rows.push_back(row);
    }
    if (pinned)
        printPinned(rows);
    else
        printFull(rows);
    return 0;
}
