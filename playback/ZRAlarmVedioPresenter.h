#pragma once

#include <QList>
#include <QObject>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

class AlarmEventModel;
class AlarmVedioPage;

// The alarm-video page's side for second-platform devices: their event
// types, one page of at most 30 alarm records from the platform's alarm list,
// and the walk up and down by the id of each page's last record. The query
// blocks in the cloud client's local event loop; a query asked for while one
// waits runs after it, so two never share a reply. A failed query leaves the
// list and the walk as they were and tells the page. GUI thread only.
class ZRAlarmVedioPresenter : public QObject {
    Q_OBJECT
public:
    static constexpr int kPageSize = 30;
    // One page of alarms, appended to the list; the caller owns the records.
    using Fetcher = std::function<int(const QString& devSn, qint64 startMs, qint64 endMs, const QString& alarmType,
        QList<AlarmEventModel*>& alarms, const QString& lastId)>;

    explicit ZRAlarmVedioPresenter(AlarmVedioPage* page);

    void setDeviceId(const QString& deviceId);
    void queryAlarmVideos(const QString& deviceId, qint64 startMs, qint64 endMs, int typeCode, const QString& lastId);
    void loadMore(const QString& deviceId, qint64 startMs, qint64 endMs, int typeCode, bool isDown);
    static QString alarmTypeQuery(int code);
    // The name the type list gives a platform alarm type ("MoveDetection" is "移动侦测"); unknown ones as they are.
    static QString alarmTypeName(const QString& alarmType);
    static QList<QPair<QString, int>> eventTypes();

    QStringList lastIdStack() const { return m_lastIdStack; }
    // A query asked for while another waited, still to run.
    bool hasPendingQuery() const { return m_pending.has_value(); }
    void setFetcher(Fetcher fetcher) { m_fetch = std::move(fetcher); }

private:
    struct Query {
        QString deviceId;
        qint64 startMs;
        qint64 endMs;
        int typeCode;
        QString lastId;
        // What the query does to the walk, once it has succeeded: a failed one leaves it alone.
        enum class Walk { Fresh, Down, Up } walk;
    };
    void enqueue(const Query& query);
    void run(Query query);
    void pushLastAlarmId();
    void updateLoadMoreDown();
    void updateLoadMoreUp();

    AlarmVedioPage* mpPage;
    // Ids of the last reply's records, in the order the service sent them;
    // the records themselves belong to the list rows.
    QStringList m_alarmIds;
    QStringList m_lastIdStack;
    QString mDeviceId;
    bool m_busy = false;
    std::optional<Query> m_pending;
    Fetcher m_fetch;
};
