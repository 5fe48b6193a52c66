/*
 * Keeps one media engine per video cell, so several cells can play the demo clip at the same time.
 * playInto creates an engine and binds it to a cell. waitForPictures pumps the event loop until
 * every engine has painted. stop halts all the engines but keeps them alive until the DemoVideo
 * itself is destroyed.
 */
#include "DemoVideo.h"

#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>

namespace {

constexpr int kVideoWaitMs = 10000;

} // namespace

// Defined here, where MediaEngine is a complete type, so the vector of unique_ptr can destroy
// engines that the header only declares by name.
DemoVideo::DemoVideo() = default;

DemoVideo::~DemoVideo() = default;

QString DemoVideo::clip()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/clip.mp4"));
}

bool DemoVideo::playInto(WgtVideoItem* cell)
{
    // Engines are never removed, so each cell keeps its engine and window binding for the whole
    // life of this object.
    m_engines.push_back(std::make_unique<vnmedia::MediaEngine>());
    vnmedia::MediaEngine& engine = *m_engines.back();
    engine.bindWindow(cell->videoWinId());
    cell->slotPlayStatusChange(PLAY_STATUS_PLAYING, {});
    return engine.play(QDir::toNativeSeparators(clip()).toStdString());
}

bool DemoVideo::waitForPictures()
{
    QElapsedTimer clock;
    clock.start();
    // Waits at most ten seconds and needs more than one painted frame from every engine. With no
    // engines at all, the check passes on the first pass.
    while (clock.elapsed() < kVideoWaitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        bool painted = true;
        for (const auto& engine : m_engines)
            painted = painted && engine->surface() && engine->surface()->framesPainted() > 1;
        if (painted)
            return true;
    }
    return false;
}

void DemoVideo::stop()
{
    for (const auto& engine : m_engines)
        engine->stop();
}
