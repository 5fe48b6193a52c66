// The playback page: the timeline strip over the playback cell with a day of
// sections and events, its tip over the centre line, the day whose sections or
// marks could not be loaded, and the video download window.
#include "Gallery.h"

#include "datacore/ZRPermissionsManager.h"
#include "liveview/WgtVideoDownload.h"
#include "playback/TimelineRuler.h"
#include "playback/WgtPlaybackControl.h"
#include "playback/WgtTimelineTip.h"

#include <QComboBox>
#include <QDateTime>
#include <QSlider>

namespace {

// ms of hh:mm on 2024-05-02 at the devices' UTC+8.
qint64 at(int h, int m)
{
    return QDateTime(QDate(2024, 5, 2), QTime(h, m), Qt::OffsetFromUTC, 28800).toMSecsSinceEpoch();
}

SpecificRegionList regions(std::initializer_list<std::tuple<qint64, qint64, int>> list)
{
    SpecificRegionList result;
    for (const auto& [start, end, type] : list) {
        auto record = std::make_shared<SPECIFIC_REGION>();
        record->startTime = start;
        record->endTime = end;
        record->eventType = type;
        result.push_back(record);
    }
    return result;
}

// The playback cell's dark video area with the strip over its bottom edge.
std::unique_ptr<QWidget> playbackCell(WgtPlaybackControl** strip)
{
    auto cell = std::make_unique<QWidget>();
    cell->setObjectName(QStringLiteral("playbackCell"));
    cell->setStyleSheet(QStringLiteral("QWidget#playbackCell{background:#3E3E3E;}"));
    cell->resize(1000, 220);
    *strip = new WgtPlaybackControl(cell.get());
    (*strip)->setGeometry(0, cell->height() - WgtPlaybackControl::kHeight, cell->width(), WgtPlaybackControl::kHeight);
    cell->move(100, 200);
    return cell;
}

SpecificRegionList daySections()
{
    return regions({ { at(6, 0), at(7, 40), 0 }, { at(8, 10), at(9, 55), 0 }, { at(10, 5), at(11, 30), 0 } });
}

std::unique_ptr<WgtVideoDownload> downloadWindow(int permission)
{
    Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = permission;
    auto window = std::make_unique<WgtVideoDownload>();
    window->setStartTime(QDateTime(QDate(2024, 5, 2), QTime(9, 20), Qt::OffsetFromUTC, 28800));
    window->initDurationLists();
    Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = 0;
    return window;
}

} // namespace

void addPlaybackScenes(Gallery& gallery)
{
    const QString folder = QStringLiteral("playback");

    const auto day = [](const GalleryContext&) {
        WgtPlaybackControl* strip = nullptr;
        std::unique_ptr<QWidget> cell = playbackCell(&strip);
        strip->slotGetSectionAndEventListFinish(daySections(),
            regions({ { at(8, 30), at(8, 36), 1 }, { at(9, 18), at(9, 26), 2 }, { at(10, 40), at(10, 47), 3 } }));
        strip->findChild<QSlider*>(QStringLiteral("sld_TimeSpan"))->setValue(2);
        strip->slotUIChangeTimelineTime(at(9, 22));
        strip->showIfEnabled();

        // The tip as a drag shows it: above the centre line, on the sound event.
        auto* tip = new WgtTimelineTip();
        tip->setTime(at(9, 22), 8);
        tip->setEventType(2);
        const int centreX = TimelineRuler(strip->width(), 30, strip->currentTime()).centreX();
        tip->move(strip->mapToGlobal(QPoint(centreX - tip->width() / 2, -tip->height())));
        Shot shot = Shot::of(std::move(cell));
        shot.add(tip);
        return shot;
    };
    gallery.add(folder, QStringLiteral("WgtPlaybackControl-day"), day);
    gallery.addUncomposited(folder, QStringLiteral("WgtPlaybackControl-day"), day);

    // The day's sections could not be listed: an empty day that says so, never one without recordings.
    gallery.add(folder, QStringLiteral("WgtPlaybackControl-sections-failed"), [](const GalleryContext&) {
        WgtPlaybackControl* strip = nullptr;
        std::unique_ptr<QWidget> cell = playbackCell(&strip);
        strip->slotSectionListFailed(at(0, 0));
        strip->findChild<QSlider*>(QStringLiteral("sld_TimeSpan"))->setValue(2);
        strip->slotUIChangeTimelineTime(at(9, 22));
        strip->showIfEnabled();
        return Shot::of(std::move(cell));
    });

    // The sections were listed but the events were not: the bars stay, the marks are said to be missing.
    gallery.add(folder, QStringLiteral("WgtPlaybackControl-marks-failed"), [](const GalleryContext&) {
        WgtPlaybackControl* strip = nullptr;
        std::unique_ptr<QWidget> cell = playbackCell(&strip);
        strip->slotGetSectionAndEventListFinish(daySections(), SpecificRegionList());
        strip->slotEventMarksFailed();
        strip->findChild<QSlider*>(QStringLiteral("sld_TimeSpan"))->setValue(2);
        strip->slotUIChangeTimelineTime(at(9, 22));
        strip->showIfEnabled();
        return Shot::of(std::move(cell));
    });

    gallery.add(folder, QStringLiteral("WgtVideoDownload-minutes"),
        [](const GalleryContext&) { return Shot::of(downloadWindow(0)); });

    gallery.add(folder, QStringLiteral("WgtVideoDownload-hours-split"), [](const GalleryContext&) {
        std::unique_ptr<WgtVideoDownload> window = downloadWindow(1);
        Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = 1;
        window->findChild<QComboBox*>(QStringLiteral("comboBox_hour"))->setCurrentText(QStringLiteral("01"));
        window->findChild<QComboBox*>(QStringLiteral("comboBox_min"))->setCurrentText(QStringLiteral("45"));
        Base::CSingleton<ZRPermissionsManager>::Instance().longClipPermission = 0;
        return Shot::of(std::move(window));
    });
}
