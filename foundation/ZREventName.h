/*
 * Holds the usage event names as constant string members whose values equal their own identifiers,
 * together with a per-device table of start times and a process-wide hook that maps a device id to
 * a factory type. Start times live in each object under m_mutex. The hook is static, so it is
 * shared by every object. getInstance hands out a function-local static object, and the private
 * constructor leaves it and the CSingleton friend as the only ways to create one.
 */
#pragma once

#include "provider/logbase/CSingleton.h"

#include <QMap>
#include <QMutex>
#include <QObject>
#include <QString>

#include <functional>

// Names of the usage events sent to the statistics service, and per-device start times.
// Each member is named as the event it holds. getInstance() and CSingleton::Instance()
// are two separate objects.
class ZREventName : public QObject, public Base::CSingleton<ZREventName> {
    Q_OBJECT
    friend class Base::CSingleton<ZREventName>;

public:
    using FactoryTypeLookup = std::function<int(const QString& deviceId)>;

    // Created on the first call and initialized once even when several threads call at the same
    // time; being a member, it can reach the private constructor.
    static ZREventName& getInstance();

    // Replaces any earlier time for the device, so the map holds at most one value per id.
    void setEventStartTime(const QString& deviceId, qint64 time);
    // 0 when none is stored.
    qint64 getEventStartTime(const QString& deviceId) const;

    // The device cache lives above this layer and hands its lookup in at start-up.
    static void setFactoryTypeLookup(FactoryTypeLookup lookup);
    // Only logs the device id with the factory type the hook returns, or -1 when no hook is set;
    // it stores nothing.
    void willRecordEventWithDeviceId(const QString& deviceId) const;

    // Every event member is const and initialized to a string equal to its own identifier, so a
    // caller passes the member and the string it carries always matches the name written in code;
    // renaming a member without its initializer breaks that match.
    const QString pcpersonal_login_success { QStringLiteral("pcpersonal_login_success") };
    const QString pcpersonal_live { QStringLiteral("pcpersonal_live") };
    const QString pcpersonal_live_talk { QStringLiteral("pcpersonal_live_talk") };
    const QString pcpersonal_live_ptz { QStringLiteral("pcpersonal_live_ptz") };
    const QString pcpersonal_live_stop { QStringLiteral("pcpersonal_live_stop") };
    const QString pcpersonal_live_screenshot { QStringLiteral("pcpersonal_live_screenshot") };
    const QString pcpersonal_live_video { QStringLiteral("pcpersonal_live_video") };
    const QString pcpersonal_live_stop_video { QStringLiteral("pcpersonal_live_stop_video") };
    const QString pcpersonal_live_volume { QStringLiteral("pcpersonal_live_volume") };
    const QString pcpersonal_live_clarity { QStringLiteral("pcpersonal_live_clarity") };
    const QString pcpersonal_live_full_screen { QStringLiteral("pcpersonal_live_full_screen") };
    const QString pcpersonal_live_1_screen { QStringLiteral("pcpersonal_live_1_screen") };
    const QString pcpersonal_live_4_screen { QStringLiteral("pcpersonal_live_4_screen") };
    const QString pcpersonal_live_9_screen { QStringLiteral("pcpersonal_live_9_screen") };
    const QString pcpersonal_live_16_screen { QStringLiteral("pcpersonal_live_16_screen") };
    const QString pcpersonal_live_mute { QStringLiteral("pcpersonal_live_mute") };
    const QString pcpersonal_live_right_click_full_screen { QStringLiteral("pcpersonal_live_right_click_full_screen") };
    const QString pcpersonal_live_right_click_stop { QStringLiteral("pcpersonal_live_right_click_stop") };
    const QString pcpersonal_live_right_click_mute { QStringLiteral("pcpersonal_live_right_click_mute") };
    const QString pcpersonal_live_right_click_set { QStringLiteral("pcpersonal_live_right_click_set") };
    const QString pcpersonal_live_right_click_set_name { QStringLiteral("pcpersonal_live_right_click_set_name") };
    const QString pcpersonal_record_visit { QStringLiteral("pcpersonal_record_visit") };
    const QString pcpersonal_record_visit_duration { QStringLiteral("pcpersonal_record_visit_duration") };
    const QString pcpersonal_live_watch_time_all { QStringLiteral("pcpersonal_live_watch_time_all") };
    const QString pcpersonal_live_watch_time { QStringLiteral("pcpersonal_live_watch_time") };
    const QString pcpersonal_live_play_loadingtime { QStringLiteral("pcpersonal_live_play_loadingtime") };
    const QString pcpersonal_live_play_lag { QStringLiteral("pcpersonal_live_play_lag") };
    const QString pcpersonal_replay_screenshot { QStringLiteral("pcpersonal_replay_screenshot") };
    const QString pcpersonal_replay_video { QStringLiteral("pcpersonal_replay_video") };
    const QString pcpersonal_replay_stop_video { QStringLiteral("pcpersonal_replay_stop_video") };
    const QString pcpersonal_replay_volume { QStringLiteral("pcpersonal_replay_volume") };
    const QString pcpersonal_replay_full_screen { QStringLiteral("pcpersonal_replay_full_screen") };
    const QString pcpersonal_replay_mute { QStringLiteral("pcpersonal_replay_mute") };
    const QString pcpersonal_replay { QStringLiteral("pcpersonal_replay") };
    const QString pcpersonal_replay_pause { QStringLiteral("pcpersonal_replay_pause") };
    const QString pcpersonal_replay_speed_selection { QStringLiteral("pcpersonal_replay_speed_selection") };
    const QString pcpersonal_replay_cloud { QStringLiteral("pcpersonal_replay_cloud") };
    const QString pcpersonal_replay_sd_card { QStringLiteral("pcpersonal_replay_sd_card") };
    const QString pcpersonal_cloud_watch_time { QStringLiteral("pcpersonal_cloud_watch_time") };
    const QString pcpersonal_cloud_play_loadingtime { QStringLiteral("pcpersonal_cloud_play_loadingtime") };
    const QString pcpersonal_cloud_play_lag { QStringLiteral("pcpersonal_cloud_play_lag") };
    const QString pcpersonal_setting { QStringLiteral("pcpersonal_setting") };
    const QString pcpersonal_set { QStringLiteral("pcpersonal_set") };
    const QString pcpersonal_set_video_storage_path { QStringLiteral("pcpersonal_set_video_storage_path") };
    const QString pcpersonal_set_photo_storage_path { QStringLiteral("pcpersonal_set_photo_storage_path") };
    const QString pcpersonal_set_name { QStringLiteral("pcpersonal_set_name") };
    const QString pcpersonal_set_update { QStringLiteral("pcpersonal_set_update") };
    const QString pcpersonal_set_update_now { QStringLiteral("pcpersonal_set_update_now") };
    const QString pcpersonal_set_update_later { QStringLiteral("pcpersonal_set_update_later") };
    const QString pcpersonal_set_feedback { QStringLiteral("pcpersonal_set_feedback") };
    const QString pcpersonal_set_feedback_submit { QStringLiteral("pcpersonal_set_feedback_submit") };
    const QString pcpersonal_app { QStringLiteral("pcpersonal_app") };
    // The only member whose string has a capital letter and lacks the prefix the others share; it
    // is spelled exactly as its value.
    const QString inspection_enter_Pcind { QStringLiteral("inspection_enter_Pcind") };

private:
    // Private, so objects come only from getInstance or from the CSingleton friend.
    ZREventName() = default;

    // Mutable so the const getter can lock it; it guards only m_startTimes, not the static hook.
    mutable QMutex m_mutex;
    // Device id to start time; an id with no entry reads as 0.
    QMap<QString, qint64> m_startTimes;
};
