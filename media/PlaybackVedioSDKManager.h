#pragma once

#include "RecordedDay.h"
#include "foundation/MediaTypes.h"
#include "provider/player/ITimeline.h"
#include "provider/player/PlayerRecords.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>

#include <functional>
#include <memory>
#include <string>

// The timeline service of the player library for SDK devices: a day's
// sections and events for the playback window, where its playback starts and
// ends, whether a time is recorded, event lists and event pictures.
class PlaybackVedioSDKManager : public QObject {
    Q_OBJECT
public:
    explicit PlaybackVedioSDKManager(QObject* parent = nullptr);

    void getKovaniCurrentPlaybackVideoDate(QString deviceId, const QDateTime& date, int storage);
    void OnTimeline(const SectionList& sections, const EventList& events, const pel::ITimeline::SectionReport& report);
    qint64 playbackStartTime();
    qint64 playbackEndTime();
    bool isTimeInRecord(qint64 t);
    int getAlarmVedioEventList2(QString deviceId, const QDateTime& start, const QDateTime& end, int alarmType);
    // The same request for events of every alarm type.
    int getAlarmVedioEventList(QString deviceId, const QDateTime& start, const QDateTime& end);
    void OnGetEventList(const EventList& events);
    static int getEventThumbnaill(QString deviceId, const EventItem& item, std::string& bytes);

    SpecificRegionList getSections();
    SpecificRegionList getEvents();
    qint64 windowStart() const { return m_windowStart; }
    qint64 windowEnd() const { return m_windowEnd; }
    // Where "now" comes from; tests pin it.
    void setClock(std::function<qint64()> nowMs) { m_clock = std::move(nowMs); }
    // Where requests go; the player library's timeline by default.
    using TimelineFactory = std::function<std::shared_ptr<pel::ITimeline>(const pel::_DevAuthInfo&)>;
    void setTimelineFactory(TimelineFactory factory) { m_factory = std::move(factory); }

public slots:
    // sectionsError and eventsListed as the timeline's report gives them.
    void slotOnTimeline(SectionList sectionList, EventList eventList, int sectionsError, bool eventsListed);

signals:
    void signalOnTimeline(SectionList sectionList, EventList eventList, int sectionsError, bool eventsListed);
    void signalOnEventList(EventList eventList);

private:
    std::shared_ptr<pel::ITimeline> createTimeline(const QString& deviceId);

    std::shared_ptr<pel::ITimeline> m_timeline;
    std::atomic<qint64> m_windowStart { 0 };
    std::atomic<qint64> m_windowEnd { 0 };
    std::atomic<int> m_storageMode { 2 };
    RecordedDay m_day;
    QMutex m_mutex; // the event device
    QString m_eventDeviceId;
    std::function<qint64()> m_clock;
    TimelineFactory m_factory;
};
