/*
 * Records what a player reports into public vectors so tests can poll and inspect them. Every
 * connection is queued, so each lambda runs on the log's thread only when that thread's event loop
 * turns. A test must therefore spin the loop, for example with waitUntil, before it reads the
 * vectors. has, indexOf and count scan statuses in the order the reports arrived.
 */
#pragma once

#include "media/VideoMgrBase.h"

#include <QObject>
#include <QString>
#include <QThread>
#include <QVariant>

#include <utility>
#include <vector>

// Collects what a player reports, on the GUI thread (queued like the cells get it).
class PlayerSignalLog : public QObject {
public:
    struct Status {
        int status;
        QVariant detail;
    };
    struct Record {
        bool start;
        int result;
        QString path;
    };

    explicit PlayerSignalLog(VideoMgrBase* player)
    {
        connect(
            player, &VideoMgrBase::signal_PlayStatusChanged, this,
            [this](PLAY_STATUS_E status, QVariant detail) {
                // The status is stored as int so that callers can compare it against the
                // PLAY_STATUS_E values directly.
                statuses.push_back({ int(status), detail });
            },
            Qt::QueuedConnection);
        connect(
            player, &VideoMgrBase::signal_UIPlayRecord, this,
            [this](VnBoolean start, VnStatus result, QString path) {
                // Normalises VnBoolean to bool, so any nonzero value counts as a start.
                records.push_back({ start != 0, result, path });
            },
            Qt::QueuedConnection);
        connect(
            player, &VideoMgrBase::signal_UIPlayTalk, this,
            [this](bool start, VnStatus result) {
                talks.push_back({ start, result });
            },
            Qt::QueuedConnection);
        connect(
            player, &VideoMgrBase::signal_UpdateRecordTimeSec, this,
            [this](VnInt64 seconds) { recordSeconds = seconds; }, Qt::QueuedConnection);
    }

    // With the default, invalid detail, any report of the status matches; a valid detail must also
    // compare equal.
    bool has(int status, const QVariant& detail = QVariant()) const
    {
        for (const Status& s : statuses) {
            if (s.status == status && (!detail.isValid() || s.detail == detail))
                return true;
        }
        return false;
    }
    // Returns the position of the first matching report, or -1 if none has arrived.
    int indexOf(int status) const
    {
        for (size_t i = 0; i < statuses.size(); ++i) {
            if (statuses[i].status == status)
                return int(i);
        }
        return -1;
    }
    int count(int status) const
    {
        int n = 0;
        for (const Status& s : statuses)
            n += s.status == status ? 1 : 0;
        return n;
    }

    std::vector<Status> statuses;
    std::vector<Record> records;
    std::vector<std::pair<bool, int>> talks;
    // Keeps only the latest reported value and stays 0 until the first report arrives.
    qint64 recordSeconds = 0;
};
