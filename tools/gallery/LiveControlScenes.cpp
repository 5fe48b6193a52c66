// The live view's controls: the control bar on the live and playback pages,
// its choosers, the video menu, the PTZ pad and the saved-file toasts.
#include "Gallery.h"

#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/VmsCtrlStatus.h"
#include "liveview/PopupVideoFeature.h"
#include "liveview/WgtAlreadySave.h"
#include "liveview/WgtDownloadAlreadySave.h"
#include "liveview/WgtLiveArea.h"
#include "liveview/WgtPtz.h"
#include "liveview/WgtSelectTimeLine.h"
#include "liveview/WgtVideoControl.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/WgtPopup.h"
#include "videocell/WgtSelectVideoQuality.h"
#include "videocell/WgtSelectVideoSpeed.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QJsonArray>
#include <QMouseEvent>
#include <QPushButton>

namespace {

// Every scene in this file plays in, selects and reads back this one window index. The bar and the
// menus read the selected window's live info, so the setup and the widgets must agree on it.
constexpr int kWindow = 0;

// Shorthand for the process-wide VnCore singleton. It holds the selected window that the bar and
// the cell menu act on.
VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

// A camera of the demo cloud's fixture playing in the selected window.
QString playInSelectedWindow(const GalleryContext& context, int factoryType, bool capable, bool supports4K = false)
{
    // Takes the first entry of the fixture's "devices" array. If that array is absent or empty,
    // this gives an empty object, and the camera's id and name come out empty.
    const QJsonObject device = context.fixture().value(QStringLiteral("devices")).toArray().at(0).toObject();
    CameraInfo info;
    info.deviceId = device.value(QStringLiteral("macId")).toString();
    info.name = device.value(QStringLiteral("name")).toString();
    // The timeline scenes below pass 0 and 3 here, giving the memory-card and no-memory-card
    // choosers. `capable` turns talk and PTZ on or off together.
    info.factoryType = factoryType;
    info.supportsTalk = capable;
    info.supportsPtz = capable;
    info.supports4K = supports4K;
    // The camera goes into the cache before the window is bound to it, so a lookup of the window's
    // device finds this info.
    SetCameraInfo(info.deviceId, info);
    SetLiveDeviceId(kWindow, info.deviceId);
    // The status is set to playing with no player running. The widgets judge the window only from
    // this status.
    GetVideoLiveInfo(kWindow)->playStatus = PLAY_STATUS_PLAYING;
    SetVideoLiveVolume(kWindow, 50);
    core().setSelectedWindow(kWindow);
    return info.name;
}

// Sets the home menu before the bar is built and refreshed. The scenes here pass 0 for the live
// page and 1 for the playback page.
std::unique_ptr<WgtVideoControl> bar(int menu)
{
    Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = menu;
    auto control = std::make_unique<WgtVideoControl>();
    control->resize(1400, 60);
    // Called directly, with no signal emitted, so the bar picks up the live info that the scene
    // set just before.
    control->slotVideoInfoChange();
    return control;
}

// Wraps a chooser in a WgtPopup frame that has no parent, so the shot that takes it owns it.
template <typename T> std::unique_ptr<WgtPopup<T>> popup()
{
    return std::make_unique<WgtPopup<T>>(nullptr, 5);
}

} // namespace

void addLiveControlScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("liveview");

    gallery.add(folder, QStringLiteral("WgtVideoControl-live-playing"), [](const GalleryContext& context) {
        playInSelectedWindow(context, 0, true);
        return Shot::of(bar(0));
    });

    // The framed cell is empty: nothing to name, and quality and volume have no camera to act on.
    gallery.add(folder, QStringLiteral("WgtVideoControl-live-empty-cell"), [](const GalleryContext&) {
        // Clears every window's live info, so window 0 has no device and the bar has nothing to
        // name.
        ClearVideoLiveInfos();
        core().setSelectedWindow(kWindow);
        return Shot::of(bar(0));
    });

    gallery.add(folder, QStringLiteral("WgtVideoControl-playback-paused"), [](const GalleryContext& context) {
        playInSelectedWindow(context, 0, true);
        // The paused state only needs to hold while the bar is built. Afterwards the menu and the
        // playback state go back to 0, so later scenes, which share these singletons, start from
        // the live page.
        SetGlobalPlaybackState(PLAY_STATUS_PAUSED);
        auto control = bar(1);
        // The device whose recordings play; the playback page names it when it starts.
        control->_SetDeviceType(GetCameraInfo(core().getSelectedDeviceId()).name);
        Base::CSingleton<VmsCtrlStatus>::Instance().homeMenuId = 0;
        SetGlobalPlaybackState(0);
        return Shot::of(std::move(control));
    });

    // Opened by the bar's quality button, as the user opens it: sized by the bar to the three choices.
    const Gallery::Scene quality = [](const GalleryContext& context) {
        playInSelectedWindow(context, 0, false, true);
        Shot shot;
        // The bar has no parent, so the shot owns the released pointer and pictures it as the
        // bottom window.
        auto* control = static_cast<WgtVideoControl*>(shot.add(bar(0).release()));
        control->move(0, 300);
        control->show();
        // The framed camera's quality as the core reports it: the label and the check agree.
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalVideoQualityChanged(ZR_VIDEO_QUALITY_HD);
        // The click goes through the bar's own handler, which opens the quality popup and sizes
        // it.
        control->findChild<QPushButton*>(QStringLiteral("pBtn_Quality"))->click();
        control->qualityPopup()->content()->SetVideoQuality(ZR_VIDEO_QUALITY_HD);
        // The popup is added after the bar, so it is pictured above it.
        shot.add(control->qualityPopup());
        return shot;
    };
    gallery.add(folder, QStringLiteral("WgtSelectVideoQuality-4k-device"), quality);
    // The same scene renders twice: once composed, once as it looks without a compositor.
    gallery.addUncomposited(folder, QStringLiteral("WgtSelectVideoQuality-4k-device"), quality);

    gallery.add(folder, QStringLiteral("WgtSelectVideoSpeed"), [](const GalleryContext&) {
        auto frame = popup<WgtSelectVideoSpeed>();
        frame->content()->SetVideoSpeed(VIDEO_SPEED_NORMAL);
        frame->content()->SetFastestSpeedVisible(1);
        frame->resizeToContent();
        return Shot::of(std::move(frame));
    });

    gallery.add(folder, QStringLiteral("WgtSelectTimeLine-memory-card"), [](const GalleryContext& context) {
        playInSelectedWindow(context, 0, false);
        auto frame = popup<WgtSelectTimeLine>();
        frame->content()->SetTimeLine(VIEW_TIMELINE_CLOUD);
        return Shot::of(std::move(frame));
    });

    gallery.add(folder, QStringLiteral("WgtSelectTimeLine-no-memory-card"), [](const GalleryContext& context) {
        // Factory type 3 here, against 0 in the memory-card scene, is the only difference between
        // the two timeline pictures.
        playInSelectedWindow(context, 3, false);
        auto frame = popup<WgtSelectTimeLine>();
        frame->content()->SetTimeLine(VIEW_TIMELINE_CLOUD);
        return Shot::of(std::move(frame));
    });

    const Gallery::Scene cellMenu = [](const GalleryContext& context) {
        playInSelectedWindow(context, 0, false);
        auto frame = popup<PopupVideoFeature>();
        frame->content()->setIndex(kWindow);
        frame->content()->setFullScreen(false);
        frame->resizeToContent();
        return Shot::of(std::move(frame));
    };
    gallery.add(folder, QStringLiteral("PopupVideoFeature-playing"), cellMenu);
    gallery.addUncomposited(folder, QStringLiteral("PopupVideoFeature-playing"), cellMenu);

    gallery.add(folder, QStringLiteral("PopupVideoFeature-idle-window"), [](const GalleryContext&) {
        // Window 9 loses any live info, so the menu describes an idle window, here in full-screen
        // mode.
        RemoveVideoLiveInfo(9);
        auto frame = popup<PopupVideoFeature>();
        frame->content()->setIndex(9);
        frame->content()->setFullScreen(true);
        frame->resizeToContent();
        return Shot::of(std::move(frame));
    });

    const Gallery::Scene ptz = [](const GalleryContext&) {
        auto pad = std::make_unique<WgtPtz>(nullptr);
        // The pad is shown before the event is built, so mapToGlobal gives its on-screen position.
        pad->show();
        const QPoint up(59, 30);
        // A buttonless move to (59, 30) in the pad's own coordinates hovers the up arrow, as the
        // picture's name says.
        QMouseEvent move(QEvent::MouseMove, up, pad->mapToGlobal(up), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(pad.get(), &move);
        return Shot::of(std::move(pad));
    };
    gallery.add(folder, QStringLiteral("WgtPtz-up"), ptz);
    gallery.addUncomposited(folder, QStringLiteral("WgtPtz-up"), ptz);

    gallery.add(folder, QStringLiteral("WgtAlreadySave-snapshot"), [](const GalleryContext&) {
        auto toast = std::make_unique<WgtAlreadySave>();
        // A frame of the demo cloud's video, as a snapshot of it would be.
        toast->SetPicImage(
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/thumb.jpg")));
        return Shot::of(std::move(toast));
    });

    gallery.add(folder, QStringLiteral("WgtDownloadAlreadySave"),
        [](const GalleryContext&) { return Shot::of(std::make_unique<WgtDownloadAlreadySave>()); });

    gallery.add(folder, QStringLiteral("WgtLiveArea"),
        [](const GalleryContext&) { return Shot::of(std::make_unique<WgtLiveArea>()); });
}
