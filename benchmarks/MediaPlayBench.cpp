// What live video costs, per number of streams played at once: the least any
// player pays to read and decode them (the floor), the client's media engine
// alone in offscreen windows, and the real client playing them in its grid,
// each over the same settled window once every stream has shown a picture.
// Usage: bench_mediaplay [seconds per run, default 5] [--pin[=K]] [--display]
// --pin: only the client, on one core shared with K threads that spin (default 48),
// to see how it sheds frames when overloaded.
// --display: the client on the display in DISPLAY instead of a virtual one, so that
// a graphics card's OpenGL path is what gets measured.
#include "ClientGrid.h"
#include "CoreHog.h"
#include "DecodeFloor.h"
#include "EngineWindows.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"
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
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kCounts[] = { 1, 4, 9, 16 };
// Long enough to see a stall of the steady state; the 5 ms watch timer is not free.
constexpr int kStallWatchSeconds = 3;

struct ClientRun {
    std::vector<CellFigures> cells;
    SteadyWindow window;
    double residentMbAdded = 0;
    double startGapMs = 0; // the GUI thread's longest stall from the first Play to the window
    double longestGapMs = 0; // in the window
    double idleCpuSeconds = 0; // in a second before the first Play, once signing in has settled
    double coldFirstPaintMs = NAN; // of the stream played before the measured ones
};

struct Row {
    int n = 0;
    DecodeFloor::Run floor;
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

// ms of CPU per second of the window, per stream.
double cpuPerStream(const SteadyWindow& window, int n)
{
    return window.cpuSeconds * 1000.0 / window.seconds / n;
}

// ms of CPU per stream to get every stream to its first picture.
double startCpuPerStream(const SteadyWindow& window, int n)
{
    return window.startCpuSeconds * 1000.0 / n;
}

bool runClient(int n, int seconds, bool pinned, int hogs, const QString& display, ClientRun* run)
{
    ClientGrid grid;
    QString error;
    if (!grid.start(pinned, display, &error)) {
        std::fprintf(stderr, "client: %s\n", qPrintable(error));
        return false;
    }
    run->coldFirstPaintMs = grid.warmUp(&error);
    if (run->coldFirstPaintMs < 0) {
        std::fprintf(stderr, "client: %s\n", qPrintable(error));
        return false;
    }
    QThread::msleep(3000); // what signing in and the first stream set going settles
    const ProcessUsage idle = grid.usage();
    QThread::msleep(1000);
    const ProcessUsage before = grid.usage();
    run->idleCpuSeconds = before.cpuSeconds - idle.cpuSeconds;
    std::unique_ptr<CoreHog> hog;
    if (pinned)
        hog = std::make_unique<CoreHog>(lastUsableCore(), hogs);
    if (!grid.play(n, &error)) {
        std::fprintf(stderr, "client: %s\n", qPrintable(error));
        return false;
    }
    if (!grid.waitForPictures(SteadyWindow::kFirstPictureTimeoutMs))
        std::fprintf(stderr, "client: not every cell showed a picture\n");
    run->window.startCpuSeconds = grid.usage().cpuSeconds - before.cpuSeconds;
    QThread::msleep(SteadyWindow::kSettleMs);

    // The start's stalls; the watch is off while CPU is measured.
    const ClientGrid::Figures started = grid.figures(ClientGrid::GapWatch::Stop);
    const ProcessUsage windowStart = grid.usage();
    QElapsedTimer window;
    window.start();
    QThread::msleep(unsigned(seconds) * 1000);
    const ClientGrid::Figures ended = grid.figures();
    const ProcessUsage windowEnd = grid.usage();
    run->window.seconds = double(window.elapsed()) / 1000.0;
    run->window.cpuSeconds = windowEnd.cpuSeconds - windowStart.cpuSeconds;
    // Stalls while playing, watched over a window of their own.
    grid.figures(ClientGrid::GapWatch::Restart);
    QThread::msleep(unsigned(std::min(seconds, kStallWatchSeconds)) * 1000);
    const double playingGapMs = grid.figures(ClientGrid::GapWatch::Stop).longestGapMs;
    for (size_t i = 0; i < ended.cells.size() && i < started.cells.size(); ++i)
        run->cells.push_back(ended.cells[i].since(started.cells[i], run->window.seconds * 1000.0));
    run->startGapMs = started.longestGapMs;
    run->longestGapMs = playingGapMs;
    run->residentMbAdded = windowEnd.residentMb - before.residentMb;
    return true;
}

void printFull(const std::vector<Row>& rows)
{
    std::printf("\nCPU while playing, ms per second per stream, from a second after the last first picture\n"
                "(all threads; engine and client include painting); CPU spent from Play until every stream\n"
                "showed its first picture, ms per stream; the client's own ms per second before it played\n");
    std::printf("%4s | %8s %8s %8s | %12s %12s | %21s | %6s\n", "N", "floor", "engine", "client", "engine/floor",
        "client/floor", "start: floor engine client", "idle");
    for (const Row& row : rows) {
        const double floorCpu = cpuPerStream(row.floor.window, row.n);
        const double engineCpu = cpuPerStream(row.engine.window, row.n);
        const double clientCpu = cpuPerStream(row.client.window, row.n);
        std::printf("%4d | %8s %8s %8s | %12s %12s | %10s %7s %7s | %6s\n", row.n, number(floorCpu).c_str(),
            number(engineCpu).c_str(), number(clientCpu).c_str(), number(engineCpu / floorCpu, "%.2f").c_str(),
            number(clientCpu / floorCpu, "%.2f").c_str(),
            number(startCpuPerStream(row.floor.window, row.n), "%.0f").c_str(),
            number(startCpuPerStream(row.engine.window, row.n), "%.0f").c_str(),
            number(startCpuPerStream(row.client.window, row.n), "%.0f").c_str(),
            number(row.client.idleCpuSeconds * 1000.0, "%.0f").c_str());
    }

    const double nominal
        = rows.empty() || rows.front().floor.streams.empty() ? NAN : rows.front().floor.streams.front().nominalFps;
    std::printf("\nFrames per second per stream (the stream announces %s fps); painted / dropped\n",
        number(nominal, "%.0f").c_str());
    std::printf("%4s | %14s | %15s | %15s\n", "N", "floor decoded", "engine", "client");
    for (const Row& row : rows) {
        const auto painted = [](const CellFigures& c) { return c.paintedPerSecond(); };
        const auto dropped = [](const CellFigures& c) { return c.droppedPerSecond(); };
        const double seconds = row.floor.window.seconds;
        const double floorFps
            = mean(each<DecodeFloor::Stream>(row.floor.streams, [seconds](const auto& s) { return s.frames / seconds; }));
        std::printf("%4d | %14s | %7s / %5s | %7s / %5s\n", row.n, number(floorFps).c_str(),
            number(mean(each<CellFigures>(row.engine.cells, painted))).c_str(),
            number(mean(each<CellFigures>(row.engine.cells, dropped))).c_str(),
            number(mean(each<CellFigures>(row.client.cells, painted))).c_str(),
            number(mean(each<CellFigures>(row.client.cells, dropped))).c_str());
    }

    std::printf(
        "\nFirst picture, ms, mean (slowest stream): floor's first decoded frame, Play to first painted frame;\n"
        "like the floor, every client first plays one stream that is not measured (the first stream of a\n"
        "process pays once for what later ones reuse): cold is that stream's time\n");
    std::printf("%4s | %16s | %16s | %16s | %6s\n", "N", "floor decoded", "engine painted", "client painted", "cold");
    for (const Row& row : rows) {
        const std::vector<double> floorFirst = [&] {
            std::vector<double> values;
            for (const auto& stream : row.floor.streams)
                if (stream.firstFrameMs >= 0)
                    values.push_back(stream.firstFrameMs);
            return values;
        }();
        const auto column = [](const std::vector<double>& values) {
            return values.empty() ? std::string("n/a")
                                  : number(mean(values), "%.0f") + " ("
                    + number(*std::max_element(values.begin(), values.end()), "%.0f") + ")";
        };
        std::printf("%4d | %16s | %16s | %16s | %6s\n", row.n, column(floorFirst).c_str(),
            column(firstPaints(row.engine.cells)).c_str(), column(firstPaints(row.client.cells)).c_str(),
            number(row.client.coldFirstPaintMs, "%.0f").c_str());
    }

    std::printf("\nMemory per added stream (RSS growth / N, MB) and the client's longest GUI-thread stall, ms,\n"
                "from the first Play to the window and in it\n");
    std::printf("%4s | %8s %8s | %14s %8s\n", "N", "engine", "client", "stall: start", "playing");
    for (const Row& row : rows) {
        std::printf("%4d | %8s %8s | %14s %8s\n", row.n, number(row.engine.residentMbAdded / row.n).c_str(),
            number(row.client.residentMbAdded / row.n).c_str(), number(row.client.startGapMs, "%.0f").c_str(),
            number(row.client.longestGapMs, "%.0f").c_str());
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
            number(cpuPerStream(row.client.window, row.n)).c_str(),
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
    int hogs = 48;
    QString display;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--display") == 0) {
            display = qEnvironmentVariable("DISPLAY");
            if (display.isEmpty()) {
                std::fprintf(stderr, "--display: DISPLAY is not set\n");
                return 2;
            }
        } else if (std::strncmp(argv[i], "--pin", 5) == 0) {
            pinned = true;
            if (argv[i][5] == '=')
                hogs = std::max(0, std::atoi(argv[i] + 6));
        } else
            seconds = std::max(1, std::atoi(argv[i]));
    }

    vntest::MediaCloud media;
    QString error;
    if (!pinned && !media.start(&error)) {
        std::fprintf(stderr, "demo cloud: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d s per run, %s; %d cores online\n", seconds,
        pinned ? qPrintable(QStringLiteral("the client pinned to one core with %1 spinning threads").arg(hogs))
               : "floor, engine and client one after another",
        int(sysconf(_SC_NPROCESSORS_ONLN)));
    if (!display.isEmpty())
        std::printf("the client on display %s, the engine offscreen\n", qPrintable(display));
    std::fflush(stdout);
    // The floor and the engine trust what the client trusts: the system's authorities and the
    // demo cloud's certificate, one bundle that each connection reads.
    Base::CSingleton<VnLocalConfig>::Instance().SetValue(
        QStringLiteral("caCertificate"), QString::fromStdString(media.caFile()));
    const std::string trust = vn::TlsTrust::caBundleFile();
    // The first stream of the process pays for setting up TLS and the demo cloud's media; no run should.
    if (!pinned)
        DecodeFloor::run({ media.streamUrl(vntest::MediaCloud::kOnlineDevice) }, trust, 1000);
    std::vector<Row> rows;
    for (int n : kCounts) {
        Row row;
        row.n = n;
        if (!pinned) {
            std::vector<std::string> urls;
            for (int i = 0; i < n; ++i)
                urls.push_back(media.streamUrl(vntest::MediaCloud::kOnlineDevice));
            row.floor = DecodeFloor::run(urls, trust, seconds * 1000);
            for (const auto& stream : row.floor.streams) {
                if (stream.error)
                    std::fprintf(stderr, "floor: a stream ended with %d\n", stream.error);
            }
            for (std::string& url : urls)
                url = media.streamUrl(vntest::MediaCloud::kOnlineDevice);
            row.engine = EngineWindows::play(urls, trust, seconds * 1000);
        }
        if (!runClient(n, seconds, pinned, hogs, display, &row.client))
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
