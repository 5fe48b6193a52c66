#pragma once

#include "RecordedDay.h"
#include "foundation/MediaTypes.h"
#include "provider/logbase/CSingleton.h"
#include "provider/player/ITimeline.h"
#include "provider/player/PlayerRecords.h"

#include <QDateTime>
#include <QMutex>
#include <QObject>
#include <QThreadPool>

#include <memory>

class VideoManagerPlus;
class ZRVideoManagerPlus;

// The playback page's timeline: a device's recorded day from the player
// library, moves of a second-platform playback to a chosen time, speed
// changes, and a spare pair of players for the download window.
class VnPlaybackVideoMgr : public QObject, public Base::CSingleton<VnPlaybackVideoMgr> {
    Q_OBJECT
public:
    // Live-info key of the spare players: no window shows them, so stopping
    // them must leave the playback window's record (-1) alone.
    static constexpr int kSpareWindow = -3;

    void SetCurrentPlaybackDateAsync(const QDateTime& date, bool flag);
    void SetCurrentPlaybackDateSync(const QDateTime& date, bool flag);
    void SetKovaniCurrentPlaybackDateSync(QString deviceId, const QDateTime& date, int flag);
    void OnTimeline(const SectionList& sections, const EventList& events);
    void SetCurrentPlaybackTime(qint64 time, bool eventPlay);
    // Leaves the recorded playback of a device: its kind's player shows loading, the SDK
    // player stops, and an SDK device's timeline is asked for again.
    void ModeToLive(QString deviceId, qint64 time);
    // Pauses (false) or resumes (true) the player of the selected device's kind.
    void PlayStateChange(bool play);

    VideoManagerPlus* getVideoManager() const { return m_player; }
    // The devices' time zone, in hours east of UTC: the client's days are theirs.
    int deviceOffsetHours() const;
    // A moment on the devices' clock, as the client shows times.
    static QDateTime deviceTime(qint64 ms);
    ZRVideoManagerPlus* getZrVideoManager() const { return m_zrPlayer; }
    void setStorageMode(int mode) { m_storageMode = mode; }
    // Copies: the lists change on the GUI thread while moves run on a player's thread.
    SpecificRegionList getSections();
    SpecificRegionList getEvents();
    SPECIFIC_REGION currentRegion();
    qint64 currentPlaybackTime() const { return m_currentPlaybackTime; }

    // Where "now" comes from; tests pin it.
    void setClock(std::function<qint64()> nowMs);

public slots:
    void slotChangeVideoSpeed(VIDEO_SPEED speed);
    void slotChangeVideoSpeedPlayBack(VIDEO_SPEED speed);
    void slotOnTimeline(SectionList sectionList, EventList eventList);

signals:
    void signalOnTimeline(SectionList sectionList, EventList eventList);

private:
    friend class Base::CSingleton<VnPlaybackVideoMgr>;
    VnPlaybackVideoMgr();
    qint64 now() const;

    std::shared_ptr<pel::ITimeline> m_timeline;
    QThreadPool* m_pool = nullptr;
    mutable QMutex m_mutex; // the clock
    RecordedDay m_day; // the day and the stretch of the last move
    VideoManagerPlus* m_player = nullptr;
    ZRVideoManagerPlus* m_zrPlayer = nullptr;
    std::atomic<qint64> m_currentPlaybackTime { 0 };
    std::atomic<int> m_storageMode { 1 };
    std::function<qint64()> m_clock;
};
