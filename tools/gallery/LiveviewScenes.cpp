// The live view's video cells in their main states, one playing the demo
// cloud's own test video.
#include "Gallery.h"

#include "devicerecords/CameraInfoCache.h"
#include "liveview/WgtVideoItem.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

constexpr int kVideoWaitMs = 10000;

// A block of grid cells, two to a row; it owns the engines that paint video into them.
class CellBlock : public QWidget {
public:
    explicit CellBlock(int count)
    {
        setObjectName(QStringLiteral("CellBlock"));
        setStyleSheet(QStringLiteral("#CellBlock{background:#1E1E1E;}"));
        setAttribute(Qt::WA_StyledBackground);
        auto* grid = new QGridLayout(this);
        grid->setSpacing(2);
        grid->setContentsMargins(2, 2, 2, 2);
        for (int index = 0; index < count; ++index) {
            auto* cell = new WgtVideoItem(this, -1);
            cell->setIndex(index);
            cell->setFixedSize(400, 225);
            grid->addWidget(cell, index / 2, index % 2);
            cells.push_back(cell);
        }
    }

    // Plays the file into the cell's SDK surface and shows that page.
    bool playInto(WgtVideoItem* cell, const QString& file)
    {
        engines.push_back(std::make_unique<vnmedia::MediaEngine>());
        vnmedia::MediaEngine& engine = *engines.back();
        engine.bindWindow(cell->videoWinId());
        cell->slotPlayStatusChange(PLAY_STATUS_PLAYING, {});
        return engine.play(QDir::toNativeSeparators(file).toStdString());
    }

    // Waits until every engine has painted a picture.
    bool waitForPictures()
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < kVideoWaitMs) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            bool painted = true;
            for (const auto& engine : engines)
                painted = painted && engine->surface() && engine->surface()->framesPainted() > 1;
            if (painted)
                return true;
        }
        return false;
    }

    std::vector<WgtVideoItem*> cells;
    std::vector<std::unique_ptr<vnmedia::MediaEngine>> engines;

protected:
    void hideEvent(QHideEvent* event) override
    {
        for (const auto& engine : engines)
            engine->stop();
        QWidget::hideEvent(event);
    }
};

// The fixture's first SDK camera, recorded in the camera cache as a login would.
QString sdkCamera(const GalleryContext& context)
{
    const QJsonArray devices
        = context.fixture().value(QStringLiteral("sdk")).toObject().value(QStringLiteral("devices")).toArray();
    const QJsonObject device = devices.first().toObject();
    CameraInfo info;
    info.deviceId = device.value(QStringLiteral("deviceId")).toString();
    info.name = device.value(QStringLiteral("name")).toString();
    info.factoryType = 0;
    SetCameraInfo(info.deviceId, info);
    return info.deviceId;
}

Shot cellBlock(const GalleryContext& context)
{
    auto block = std::make_unique<CellBlock>(4);
    block->move(0, 0);
    block->show();
    const QString device = sdkCamera(context);
    const QString clip
        = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/clip.mp4"));
    WgtVideoItem* playing = block->cells[0];
    WgtVideoItem* waiting = block->cells[1];
    WgtVideoItem* failed = block->cells[2];
    WgtVideoItem* busy = block->cells[3];
    for (WgtVideoItem* cell : block->cells)
        SetLiveDeviceId(cell->getIndex(), device);

    Base::CSingleton<VnCore>::Instance().setSelectedWindow(playing->getIndex());
    waiting->slotPlayStatusChange(PLAY_STATUS_LOADING, {});
    failed->slotPlayStatusChange(PLAY_STATUS_ERROR, 521);
    const bool played = block->playInto(playing, clip) && block->playInto(busy, clip);
    busy->slotPlayRecord(true, 0);
    busy->slotUpdateRecordTime(754);
    busy->slotPlayTalk(true, 0);
    if (!played || !block->waitForPictures()) {
        // A block without its video is no picture of it: the scene fails.
        std::fprintf(stderr, "liveview/cells: the demo video did not play from %s\n", qPrintable(clip));
        return Shot();
    }
    return Shot::of(std::move(block));
}

// A cell with nothing to play, and a playback cell whose recording has played to its end.
Shot idleAndFinished(const GalleryContext&)
{
    auto block = std::make_unique<CellBlock>(2);
    block->cells[1]->setIndex(-1);
    block->cells[1]->slotPlayStatusChange(PLAY_STATUS_FINISHED, 513);
    return Shot::of(std::move(block));
}

} // namespace

void addLiveviewScenes(Gallery& gallery)
{
    gallery.add(QStringLiteral("liveview"), QStringLiteral("cells"), cellBlock);
    gallery.add(QStringLiteral("liveview"), QStringLiteral("cells-idle-finished"), idleAndFinished);
}
