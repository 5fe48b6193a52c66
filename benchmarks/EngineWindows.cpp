#include "EngineWindows.h"

#include "ProcessUsage.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <unistd.h>

#include <memory>

EngineWindows EngineWindows::play(const std::vector<std::string>& urls, const std::string& caFile, int ms)
{
    EngineWindows result;
    result.cells.resize(urls.size());
    std::vector<std::unique_ptr<QWidget>> windows;
    std::vector<std::unique_ptr<vnmedia::MediaEngine>> engines;
    std::vector<qint64> playedAt(urls.size());
    std::vector<qint64> paintedAt(urls.size(), -1);
    QElapsedTimer clock;
    clock.start();
    const ProcessUsage before = ProcessUsage::of(getpid());
    for (size_t i = 0; i < urls.size(); ++i) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->resize(320, 180);
        windows.back()->show();
        engines.push_back(std::make_unique<vnmedia::MediaEngine>());
        engines.back()->bindWindow(windows.back().get());
        engines.back()->surface()->setFirstPaintHandler([&paintedAt, &clock, i] { paintedAt[i] = clock.elapsed(); });
        vnmedia::EngineOptions options;
        options.live = true;
        options.caFile = caFile;
        playedAt[i] = clock.elapsed();
        engines.back()->play(urls[i], options);
    }
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
    const ProcessUsage after = ProcessUsage::of(getpid());
    const qint64 now = clock.elapsed();
    result.cpuSeconds = after.cpuSeconds - before.cpuSeconds;
    result.wallSeconds = double(now) / 1000.0;
    result.residentMbAdded = after.residentMb - before.residentMb;
    for (size_t i = 0; i < urls.size(); ++i) {
        const vnmedia::VideoSurface* surface = engines[i]->surface();
        CellFigures& cell = result.cells[i];
        cell.painted = long(surface->framesPainted());
        cell.dropped = long(surface->framesDropped());
        cell.pendingPeak = surface->pendingPeak();
        if (paintedAt[i] >= 0) {
            cell.firstPaintMs = double(paintedAt[i] - playedAt[i]);
            cell.paintingMs = double(now - paintedAt[i]);
        }
    }
    for (auto& engine : engines)
        engine->stop();
    return result;
}
