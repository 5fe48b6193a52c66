/*
 * Measures the media engine on its own inside this process. play opens a shown 320x180 widget and
 * one MediaEngine per URL, and starts each engine in live mode with the given CA file. It then
 * runs the event loop until every engine's surface has painted a frame or the first-picture
 * timeout passes, and waits a further settle period. Next it snapshots each surface's counters and
 * the process's CPU time. It runs the loop for the window's length and reports per-cell
 * differences together with the process's CPU and memory growth.
 */
#include "EngineWindows.h"

#include "ProcessUsage.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Runs the event loop, which paints, until done or the time is up. It sleeps
// in between: whatever it spends counts as the engine's.
void spinUntil(const std::function<bool()>& done, int ms)
{
    // If done already holds, the loop is skipped entirely and no time is spent.
    if (done && done())
        return;
    QEventLoop loop;
    QTimer poll;
    // With a predicate, it is polled every 20 ms, so an early exit can come up to 20 ms after the
    // condition first holds; without one, the loop simply runs for ms.
    if (done) {
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (done())
                loop.quit();
        });
        poll.start(20);
    }
    // Caps the wait at ms even if done never holds; the single-shot is tied to loop, so it cannot
    // fire after this function returns.
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

std::vector<CellFigures> readCells(const std::vector<std::unique_ptr<vnmedia::MediaEngine>>& engines)
{
    std::vector<CellFigures> cells;
    for (const auto& engine : engines) {
        const vnmedia::VideoSurface* surface = engine->surface();
        CellFigures cell;
        // The default CellFigures is still pushed, so cells stays index-aligned with engines for
        // the before/after pairing in play.
        if (!surface) { // never got as far as its window
            cells.push_back(cell);
            continue;
        }
        cell.painted = long(surface->framesPainted());
        cell.dropped = long(surface->framesDropped());
        cell.pendingPeak = surface->pendingPeak();
        cell.firstPaintMs = double(surface->firstPaintDelayMs());
        cells.push_back(cell);
    }
    return cells;
}

} // namespace

EngineWindows EngineWindows::play(const std::vector<std::string>& urls, const std::string& caFile, int ms)
{
    EngineWindows result;
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::unique_ptr<vnmedia::MediaEngine>> engines;
    // Taken before any window or engine exists; it is the baseline for both startCpuSeconds and
    // residentMbAdded.
    const ProcessUsage launched = ProcessUsage::of(getpid());
    for (const std::string& url : urls) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(320, 180);
        windows.back()->show();
        engines.push_back(std::make_unique<vnmedia::MediaEngine>());
        engines.back()->bindWindow(windows.back().get());
        vnmedia::EngineOptions options;
        options.live = true;
        options.caFile = caFile;
        engines.back()->play(url, options);
    }
    // If the timeout passes with some engine still unpainted, the run carries on and measures
    // anyway.
    spinUntil(
        [&] {
            return std::all_of(engines.begin(), engines.end(),
                [](const auto& engine) { return engine->surface() && engine->surface()->framesPainted() > 0; });
        },
        SteadyWindow::kFirstPictureTimeoutMs);
    result.window.startCpuSeconds = ProcessUsage::of(getpid()).cpuSeconds - launched.cpuSeconds;
    spinUntil(nullptr, SteadyWindow::kSettleMs);

    // Counters are read after the settle period, so the cell figures cover only the window, as
    // after minus before.
    const std::vector<CellFigures> before = readCells(engines);
    const ProcessUsage start = ProcessUsage::of(getpid());
    QElapsedTimer window;
    window.start();
    spinUntil(nullptr, ms);
    const ProcessUsage end = ProcessUsage::of(getpid());
    // The window's length is the measured elapsed time, not the requested ms.
    result.window.seconds = double(window.elapsed()) / 1000.0;
    result.window.cpuSeconds = end.cpuSeconds - start.cpuSeconds;
    result.residentMbAdded = end.residentMb - launched.residentMb;
    const std::vector<CellFigures> after = readCells(engines);
    for (size_t i = 0; i < after.size(); ++i)
        result.cells.push_back(after[i].since(before[i], double(window.elapsed())));
    // Engines are stopped here; on return the vectors destroy the engines before the widgets,
    // since locals go in reverse order of declaration.
    for (auto& engine : engines)
        engine->stop();
    return result;
}
