// The live view's video cells in their main states, one playing the demo
// cloud's own test video, and one bound to its players as on the live page.
#include "DemoVideo.h"
#include "Gallery.h"

#include "devicerecords/CameraInfoCache.h"
#include "liveview/WgtVideoArea.h"
#include "liveview/WriteFailureTexts.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "uikit/VnTip.h"
#include "videocell/WgtVideoItem.h"

#include <QGridLayout>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>
#include <memory>
#include <vector>

namespace {

// A block of grid cells, two to a row, with the video that plays in them.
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

    std::vector<WgtVideoItem*> cells;
    DemoVideo video;

protected:
    void hideEvent(QHideEvent* event) override
    {
        video.stop();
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
    WgtVideoItem* playing = block->cells[0];
    WgtVideoItem* waiting = block->cells[1];
    WgtVideoItem* failed = block->cells[2];
    WgtVideoItem* busy = block->cells[3];
    for (WgtVideoItem* cell : block->cells)
        SetLiveDeviceId(cell->getIndex(), device);

    Base::CSingleton<VnCore>::Instance().setSelectedWindow(playing->getIndex());
    waiting->slotPlayStatusChange(PLAY_STATUS_LOADING, {});
    failed->slotPlayStatusChange(PLAY_STATUS_ERROR, 521);
    const bool played = block->video.playInto(playing) && block->video.playInto(busy);
    busy->slotPlayRecord(true, 0);
    busy->slotUpdateRecordTime(754);
    busy->slotPlayTalk(true, 0);
    if (!played || !block->video.waitForPictures()) {
        // A block without its video is no picture of it: the scene fails.
        std::fprintf(stderr, "liveview/cells: the demo video did not play from %s\n", qPrintable(DemoVideo::clip()));
        return Shot();
    }
    return Shot::of(std::move(block));
}

// A camera playing in a cell bound to a window's two players, as on the live
// page, with whatever floats over its video: the captions are windows of their
// own, which paint a ground where no compositor blends them, so one without a
// text must not show at all.
Shot boundCellPlaying(const GalleryContext& context)
{
    auto block = std::make_unique<CellBlock>(1);
    block->move(0, 0);
    block->show();
    WgtVideoItem* cell = block->cells[0];
    const int window = cell->getIndex();
    cell->bindVideoMgr(new VideoManagerPlus(window, block.get()), new ZRVideoManagerPlus(block.get(), window));
    SetLiveDeviceId(window, sdkCamera(context));
    Base::CSingleton<VnCore>::Instance().setSelectedWindow(window);
    if (!block->video.playInto(cell) || !block->video.waitForPictures()) {
        std::fprintf(
            stderr, "liveview/cell-playing: the demo video did not play from %s\n", qPrintable(DemoVideo::clip()));
        return Shot();
    }
    Shot shot = Shot::of(std::move(block));
    for (QWidget* floating : cell->findChildren<QWidget*>()) {
        if (floating->isWindow() && floating->isVisible())
            shot.add(floating);
    }
    return shot;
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
    gallery.addUncomposited(QStringLiteral("liveview"), QStringLiteral("cell-playing"), boundCellPlaying);

    // What the video area says when a recording or snapshot cannot be written, and when a
    // call ends without the user or finds no microphone.
    const QString kept = QStringLiteral("/home/demo/Videos/大门摄像头-sdk-demo-0001-20231115-08-30-05.mp4");
    const std::pair<const char*, QString> writeFailures[] = {
        { "recording-ended-disk-full", WriteFailureTexts::recordingEnded(PLAY_APP_CODE_DISK_FULL, kept) },
        { "recording-ended-not-kept", WriteFailureTexts::recordingEnded(PLAY_APP_CODE_FOLDER_NOT_WRITABLE, {}) },
        { "recording-ended-file-gone", WriteFailureTexts::recordingEnded(PLAY_APP_CODE_FILE_GONE, {}) },
        { "recording-not-started", WriteFailureTexts::recordingNotStarted(PLAY_APP_CODE_FOLDER_NOT_WRITABLE) },
        { "snapshot-disk-full", WriteFailureTexts::snapshotFailed(PLAY_APP_CODE_DISK_FULL) },
        { "snapshot-failed", WriteFailureTexts::snapshotFailed(PLAY_APP_CODE_SCREENSHOT_FAILED) },
        // A call the cloud dropped or whose microphone stopped, and a talk that found no microphone.
        { "talk-ended", WgtVideoArea::talkEndedText(PLAY_APP_CODE_NETWORK_TIMEOUT) },
        { "talk-ended-microphone", WgtVideoArea::talkEndedText(PLAY_APP_CODE_NO_MICROPHONE) },
        { "talk-no-microphone", WgtVideoArea::tr("No microphone") },
    };
    for (const auto& [name, text] : writeFailures) {
        gallery.add(QStringLiteral("liveview"), QStringLiteral("VnTip-%1").arg(QLatin1String(name)),
            [text = text](const GalleryContext&) {
                return Shot::of(std::make_unique<VnTip>(VnTip::Failure, text, 60000));
            });
    }
}
