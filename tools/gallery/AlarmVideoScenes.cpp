// The alarm-video page with a camera's alarms and their thumbnails, the page
// of a camera without alarms, and the pop-up player playing a clip. The
// camera comes from the demo cloud's fixture, the pictures from its media; the
// player's cell shows the demo video through a media engine of its own.
#include "Gallery.h"

#include "devicerecords/AlarmEventModel.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/PlayAppCode.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "playback/AlarmVedioPage.h"
#include "playback/EventListCore.h"
#include "playback/WgtPlayBack.h"
#include "playback/ZRAlarmVedioPresenter.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"
#include "videocell/WgtVideoItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonObject>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>

#include <cstdio>
#include <memory>

namespace {

// The pictures show the windows only: nothing reaches a media core.
class QuietCore : public EventListCore {
public:
    void attachEventListWindow(HWND) override { }
    void attachEventListZrWindow(HWND) override { }
    void AttachEventListDevice(const QString&, qint64, qint64) override { }
    void AttachZrEventListDevice(const QString&, qint64, qint64, const QString&) override { }
    void stopEventListVideo() override { }
    void stopEventListZrVideo() override { }
    void closeEventListZrVideo() override { }
    void slotChangeVolumeEventList(int) override { }
    void slotMuteStateChange(int, bool) override { }
    void pausePlay(int) override { }
    void resumePlay(int) override { }
    void changeVideoSpeed(int) override { }
    QString getSelectedDeviceId() override { return QString(); }
    int factoryType(const QString& deviceId) override { return GetCameraFactoryType(deviceId); }
    int homeMenuId() override { return 2; }
    VideoManagerPlus* eventListPlayer() override { return nullptr; }
    ZRVideoManagerPlus* eventListZrPlayer() override { return nullptr; }
};

QuietCore& quietCore()
{
    static QuietCore core;
    return core;
}

// The fixture's first second-platform camera, cached as a login would.
QString zrCamera(const GalleryContext& context)
{
    const QJsonObject device = context.fixture().value(QStringLiteral("devices")).toArray().first().toObject();
    CameraInfo info;
    info.deviceId = device.value(QStringLiteral("macId")).toString();
    info.name = device.value(QStringLiteral("name")).toString();
    info.factoryType = 3;
    SetCameraInfo(info.deviceId, info);
    return info.deviceId;
}

// The fixture's first SDK camera, cached as a login would and shown in the event-list window.
QString sdkCameraInEventList(const GalleryContext& context)
{
    const QJsonObject device = context.fixture()
                                   .value(QStringLiteral("sdk"))
                                   .toObject()
                                   .value(QStringLiteral("devices"))
                                   .toArray()
                                   .first()
                                   .toObject();
    CameraInfo info;
    info.deviceId = device.value(QStringLiteral("deviceId")).toString();
    info.name = device.value(QStringLiteral("name")).toString();
    info.factoryType = 0;
    SetCameraInfo(info.deviceId, info);
    SetLiveDeviceId(VnCore::kEventListWindow, info.deviceId);
    return info.deviceId;
}

// The demo cloud's thumbnail, a picture of its test video.
QPixmap demoThumbnail()
{
    return QPixmap(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/thumb.jpg")));
}

// Room for five rows to a line.
const QSize kWidePage(1700, 960);
// The page in the main window at its first size: the rows narrow to keep five to a line, the title row is at its least.
const QSize kWindowPage(979, 700);

// A page of the camera's alarms, an alarm every 20 minutes from 08:00.
class AlarmPageShot : public QWidget {
public:
    AlarmPageShot(const GalleryContext& context, int alarms, const QSize& size)
        : player(nullptr, &quietCore())
        , page(this, &player)
    {
        resize(size);
        page.setGeometry(rect());
        page.presenter()->setFetcher([alarms](const QString& devSn, qint64, qint64, const QString&,
                                         QList<AlarmEventModel*>& out, const QString&) {
            const QDateTime first(QDate(2024, 5, 2), QTime(8, 0));
            for (int i = 0; i < alarms; ++i) {
                auto* record = new AlarmEventModel;
                record->alarmId = QStringLiteral("G%1").arg(i);
                record->alarmTime = std::uint64_t(first.addSecs(i * 1200).toMSecsSinceEpoch());
                record->deviceSn = devSn;
                record->vStartTime = record->alarmTime;
                record->vEndTime = record->alarmTime + 15000;
                out << record;
            }
            return 0;
        });
        page.setDeviceId(zrCamera(context));
        const QPixmap picture = demoThumbnail();
        // Every other row has its picture; the rest still wait for theirs.
        for (int i = 0; i < alarms; i += 2)
            emit CSignalCtrlMsg::Instance().signalThumbnail(QStringLiteral("G%1").arg(i), picture);
    }

    WgtPlayBack player;
    AlarmVedioPage page;
};

// The pop-up player with the demo video painted into its cell.
class PlayerShot : public QWidget {
public:
    PlayerShot()
        : player(this, &quietCore())
    {
        setWindowFlags(Qt::FramelessWindowHint);
        // A dialog made a child stays hidden until shown again.
        player.setWindowFlags(Qt::Widget);
        resize(974, 620);
        player.setGeometry(rect());
        player.show();
    }

    bool play(const QString& device, const QString& file)
    {
        player.setDeviceName(QStringLiteral("移动侦测 08:20:00"));
        player.setDeviceId(device);
        player.setPlayTime(QStringLiteral("2024-05-02 08:20:00"), QStringLiteral("2024-05-02 08:20:30"));
        player.setAlarmType(1);
        player.findChild<QSlider*>(QStringLiteral("sliderVolume"))->setValue(60);
        player.updateTimeLabel(12, 30);
        player.videoCell()->slotPlayStatusChange(PLAY_STATUS_PLAYING, {});
        engine.bindWindow(player.videoCell()->videoWinId());
        if (!engine.play(QDir::toNativeSeparators(file).toStdString()))
            return false;
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < 10000) {
            QApplication::processEvents(QEventLoop::AllEvents, 20);
            if (engine.surface() && engine.surface()->framesPainted() > 1)
                return true;
        }
        return false;
    }

    // The clip ended before the alarm's end: the end page and the replay button.
    void finish(const QString& device)
    {
        player.setDeviceName(QStringLiteral("移动侦测 08:20:00"));
        player.setDeviceId(device);
        player.setPlayTime(QStringLiteral("2024-05-02 08:20:00"), QStringLiteral("2024-05-02 08:20:15"));
        player.setAlarmType(1);
        player.videoCell()->slotPlayStatusChange(PLAY_STATUS_FINISHED, int(PLAY_APP_CODE_PLAY_FINISH));
        player.updateTimeLabel(15, 15);
    }

    WgtPlayBack player;
    vnmedia::MediaEngine engine;

protected:
    void hideEvent(QHideEvent* event) override
    {
        engine.stop();
        QWidget::hideEvent(event);
    }
};

} // namespace

void addAlarmVideoScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("playback");
    gallery.add(folder, QStringLiteral("AlarmVedioPage-rows"), [](const GalleryContext& context) {
        return Shot::of(std::make_unique<AlarmPageShot>(context, 12, kWidePage));
    });
    gallery.add(folder, QStringLiteral("AlarmVedioPage-rows-window-size"), [](const GalleryContext& context) {
        // A full page of thirty, scrolled to its end: the last line and the button for older alarms.
        auto shot = std::make_unique<AlarmPageShot>(context, 30, kWindowPage);
        shot->show();
        QApplication::processEvents();
        QScrollBar* scroll = shot->findChild<QScrollArea*>()->verticalScrollBar();
        scroll->setValue(scroll->maximum());
        return Shot::of(std::move(shot));
    });
    gallery.add(folder, QStringLiteral("AlarmVedioPage-empty"),
        [](const GalleryContext& context) { return Shot::of(std::make_unique<AlarmPageShot>(context, 0, kWidePage)); });
    gallery.add(folder, QStringLiteral("WgtPlayBack-finished"), [](const GalleryContext& context) {
        auto shot = std::make_unique<PlayerShot>();
        shot->show();
        shot->finish(zrCamera(context));
        return Shot::of(std::move(shot));
    });
    gallery.add(folder, QStringLiteral("WgtPlayBack-playing"), [](const GalleryContext& context) {
        auto shot = std::make_unique<PlayerShot>();
        shot->show();
        const QString clip
            = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_media/clip.mp4"));
        if (!shot->play(sdkCameraInEventList(context), clip)) {
            std::fprintf(
                stderr, "playback/WgtPlayBack-playing: the demo video did not play from %s\n", qPrintable(clip));
            return Shot();
        }
        return Shot::of(std::move(shot));
    });
}
