// The live page: the 3 x 3 grid with the demo cloud's video in some cells, a
// camera that was asked for again, and the control bar under it; the main
// window at its smallest and its first size with a camera named in the bar.
#include "DemoDevices.h"
#include "DemoVideo.h"
#include "Gallery.h"

#include "devicelist/WgtSelectOrganization.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "liveview/VideoAreaCore.h"
#include "liveview/WgtVideoArea.h"
#include "liveview/WgtVideoControl.h"
#include "liveview/WgtVideoMain.h"
#include "mainwindow/CTitleWidget.h"
#include "mainwindow/VornVmsClient.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/VnTip.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QJsonArray>
#include <QVBoxLayout>

#include <cstdio>

namespace {

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// The gallery plays files itself, so the area's cells are bound to no players.
class StillCore : public VideoAreaCore {
public:
    int splitScreenMode() override { return m_mode; }
    void setSplitScreenMode(int mode) override
    {
        m_mode = mode;
        emit hub().signalSplitScreenModeChange(SPLIT_SCREEN_MODE(mode));
    }
    void attachWindow(int, HWND) override { }
    void attachZrWindow(int, HWND) override { }
    void attachPlaybackWindow(HWND) override { }
    void attachPlaybackZrWindow(HWND) override { }
    VideoManagerPlus* videoManager(int) override { return nullptr; }
    ZRVideoManagerPlus* zrVideoManager(int) override { return nullptr; }
    VideoManagerPlus* playbackVideoManager() override { return nullptr; }
    ZRVideoManagerPlus* playbackZrVideoManager() override { return nullptr; }

private:
    int m_mode = 1;
};

// The page with the video that plays in its cells.
class LivePage : public QWidget {
public:
    LivePage()
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        page = new WgtVideoMain(this);
        auto still = std::make_unique<StillCore>();
        core = still.get();
        page->videoArea()->setCore(std::move(still));
        layout->addWidget(page);
        resize(1200, 760);
    }

    WgtVideoMain* page;
    StillCore* core;
    DemoVideo video;

protected:
    void hideEvent(QHideEvent* event) override
    {
        video.stop();
        QWidget::hideEvent(event);
    }
};

Shot liveGrid(const GalleryContext& context)
{
    Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
    auto holder = std::make_unique<LivePage>();
    holder->show();
    QApplication::processEvents();
    WgtVideoArea* area = holder->page->videoArea();
    holder->core->setSplitScreenMode(SPLIT_SCREEN_9);

    const QJsonArray devices
        = context.fixture().value(QStringLiteral("sdk")).toObject().value(QStringLiteral("devices")).toArray();
    // Both the fixture and the clip lie beside a built gallery; a copy elsewhere has neither.
    if (devices.isEmpty()) {
        std::fprintf(stderr, "liveview/live-page: no demo cameras beside the gallery\n");
        return Shot();
    }
    bool played = true;
    for (int i : { 0, 1, 3, 4 }) {
        const QJsonObject device = devices.at(i % devices.size()).toObject();
        CameraInfo info;
        info.deviceId = device.value(QStringLiteral("deviceId")).toString();
        info.name = device.value(QStringLiteral("name")).toString();
        info.factoryType = 0;
        SetCameraInfo(info.deviceId, info);
        SetLiveDeviceId(i, info.deviceId);
        GetVideoLiveInfo(i)->playStatus = PLAY_STATUS_PLAYING;
        played = played && holder->video.playInto(area->cell(i));
    }
    area->cell(2)->slotPlayStatusChange(PLAY_STATUS_LOADING, {});
    Base::CSingleton<VnCore>::Instance().setSelectedWindow(4);
    emit hub().signalVideoInfoChange();
    if (!played || !holder->video.waitForPictures()) {
        std::fprintf(
            stderr, "liveview/live-page: the demo video did not play from %s\n", qPrintable(DemoVideo::clip()));
        return Shot();
    }
    // The camera of cell 4 was double-clicked again.
    emit hub().signalDeviceAlreadyPlayInIndex(4);
    QApplication::processEvents();
    Shot shot = Shot::of(std::move(holder));
    shot.add(area->cell(4)->findChild<VnTip*>());
    return shot;
}

// The main window at a size of its own with the demo devices in its panel and
// Neighbour Door playing in the selected cell, able to talk and turn: the live
// page's bar shows every button it can.
Gallery::Scene liveWindow(QSize size)
{
    return [size](const GalleryContext& context) {
        Shot shot;
        auto* window = static_cast<VornVmsClient*>(shot.add(new VornVmsClient()));
        window->show();
        window->setGeometry(QRect(QPoint(0, 0), size));
        window->titleWidget()->setLoggedInLook(context.demoPhone());
        fillWithDemoDevices(window->findChild<WgtSelectOrganization*>(), context);
        const QString camera = QStringLiteral("sdk-demo-0004");
        CameraInfo info = GetCameraInfo(camera);
        info.supportsTalk = true;
        info.supportsPtz = true;
        SetCameraInfo(camera, info);
        ClearVideoLiveInfos();
        SetLiveDeviceId(0, camera);
        SetLivePlayState(0, true);
        GetVideoLiveInfo(0)->playStatus = PLAY_STATUS_PLAYING;
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
        Base::CSingleton<VnCore>::Instance().setSelectedWindow(0);
        emit hub().signalVideoInfoChange();
        QApplication::processEvents();
        return shot;
    };
}

} // namespace

void addLivePageScenes(Gallery& gallery)
{
    gallery.add(QStringLiteral("liveview"), QStringLiteral("live-page-3x3"), liveGrid);
    gallery.add(QStringLiteral("liveview"), QStringLiteral("VornVmsClient-live-900x600"), liveWindow(QSize(900, 600)));
    gallery.add(
        QStringLiteral("liveview"), QStringLiteral("VornVmsClient-live-1200x665"), liveWindow(QSize(1200, 665)));
}
