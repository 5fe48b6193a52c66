/*
 * Drives the alarm-video page for second-platform devices. It maps the page's event-type codes to
 * platform alarm-type strings, fetches one page of alarm records through a replaceable fetcher,
 * and hands the records to the page. Every query goes through enqueue, which runs it at once or,
 * while another is running, keeps only the latest one as pending. After a successful run, the ids
 * of the shown records feed a stack of page-ending ids that loadMore uses to step down and back
 * up. The page's two load-more buttons follow the list's size and the stack's depth.
 */
#include "ZRAlarmVedioPresenter.h"

#include "AlarmVedioPage.h"
#include "cloud/ZRNetManager.h"
#include "devicerecords/AlarmEventModel.h"
#include "devicerecords/CameraInfoCache.h"
#include "provider/logbase/LogBase.h"

namespace {

constexpr char kTag[] = "Dud";
constexpr int kSecondPlatform = 3;

} // namespace

ZRAlarmVedioPresenter::ZRAlarmVedioPresenter(AlarmVedioPage* page)
    : QObject(page)
    , mpPage(page)
    , m_fetch([](const QString& devSn, qint64 startMs, qint64 endMs, const QString& alarmType,
                  QList<AlarmEventModel*>& alarms, const QString& lastId) {
        return ZRNetManager::Instance().fetchAlarmList(devSn, startMs, endMs, alarmType, alarms, lastId);
    })
{
}

QList<QPair<QString, int>> ZRAlarmVedioPresenter::eventTypes()
{
    return { { QStringLiteral("所有事件"), 1 }, { QStringLiteral("移动侦测"), 2 }, { QStringLiteral("声音告警"), 3 },
        { QStringLiteral("人脸侦测"), 4 }, { QStringLiteral("人形侦测"), 5 }, { QStringLiteral("区域入侵"), 6 },
        { QStringLiteral("门铃"), 7 } };
}

QString ZRAlarmVedioPresenter::alarmTypeQuery(int code)
{
    static const QStringList single { QStringLiteral("MoveDetection"), QStringLiteral("VOICE"), QStringLiteral("FACE"),
        QStringLiteral("PEOPLE"), QStringLiteral("ALERT"), QStringLiteral("LOCK_DOORBELL") };
    // Code 1 asks for every type at once, all six strings joined by commas. Codes 2 to 7 each give
    // one string in eventTypes order, so code 3 gives the second entry. Any other code gives an
    // empty string.
    if (code == 1)
        return single.join(QLatin1Char(','));
    if (code >= 2 && code <= 7)
        return single.at(code - 2);
    return QString();
}

QString ZRAlarmVedioPresenter::alarmTypeName(const QString& alarmType)
{
    for (const auto& [name, code] : eventTypes()) {
        // Code 1 is skipped because its query is the joined list, which never equals a single
        // type.
        if (code > 1 && alarmTypeQuery(code) == alarmType)
            return name;
    }
    return alarmType;
}

void ZRAlarmVedioPresenter::setDeviceId(const QString& deviceId)
{
    mDeviceId = deviceId;
    // A new device starts a new walk, since the previous device's page-end ids would page this one
    // wrongly.
    m_lastIdStack.clear();
    if (GetCameraFactoryType(mDeviceId) == kSecondPlatform)
        mpPage->setEventTypes(eventTypes());
}

void ZRAlarmVedioPresenter::queryAlarmVideos(
    const QString& deviceId, qint64 startMs, qint64 endMs, int typeCode, const QString& lastId)
{
    enqueue(Query { deviceId, startMs, endMs, typeCode, lastId, Query::Walk::Fresh });
}

void ZRAlarmVedioPresenter::enqueue(const Query& query)
{
    if (m_busy) {
        // Only the latest wish counts; it runs when the waiting query is done.
        m_pending = query;
        return;
    }
    run(query);
    // A pending query may be replaced again while the next one runs, so the loop goes on until a
    // run ends with nothing waiting.
    while (m_pending) {
        Query next = *m_pending;
        m_pending.reset();
        run(next);
    }
}

void ZRAlarmVedioPresenter::run(Query query)
{
    m_busy = true;
    QList<AlarmEventModel*> records;
    // While this call waits, any query asked for lands in m_pending instead of starting a second
    // request.
    const int result
        = m_fetch(query.deviceId, query.startMs, query.endMs, alarmTypeQuery(query.typeCode), records, query.lastId);
    m_busy = false;
    if (result != 0) {
        VN_LOG_WARN(kTag, "the alarm list of {} failed: {}", query.deviceId, result);
        qDeleteAll(records);
        mpPage->showZrAlarmFailure(query.deviceId);
        return;
    }
    m_alarmIds.clear();
    for (const AlarmEventModel* record : records)
        m_alarmIds << record->alarmId;
    // The page takes the records over.
    mpPage->showZrAlarmVideos(query.deviceId, records);
    // The down button shows only when the reply filled a whole page of kPageSize records; fewer
    // means the range is exhausted.
    updateLoadMoreDown();
    switch (query.walk) {
    case Query::Walk::Fresh:
        m_lastIdStack.clear();
        pushLastAlarmId();
        break;
    case Query::Walk::Down:
        pushLastAlarmId();
        break;
    case Query::Walk::Up:
        // Going up drops the top id: with [a,b,c] while page three is shown, going up leaves
        // [a,b], the state page two had. The first entry always stays, since it is the first
        // page's end id.
        if (m_lastIdStack.size() > 1)
            m_lastIdStack.removeLast();
        break;
    }
    updateLoadMoreUp();
}

void ZRAlarmVedioPresenter::loadMore(const QString& deviceId, qint64 startMs, qint64 endMs, int typeCode, bool isDown)
{
    QString lastId;
    if (isDown) {
        // Going down continues after the last record now shown.
        if (!m_alarmIds.isEmpty())
            lastId = m_alarmIds.last();
    } else {
        // The page before the shown one starts after the last id two pages back.
        const int shown = m_lastIdStack.size() > 1 ? m_lastIdStack.size() - 1 : m_lastIdStack.size();
        if (shown >= 2)
            lastId = m_lastIdStack.at(shown - 2);
    }
    enqueue(Query { deviceId, startMs, endMs, typeCode, lastId, isDown ? Query::Walk::Down : Query::Walk::Up });
}

void ZRAlarmVedioPresenter::pushLastAlarmId()
{
    if (!m_alarmIds.isEmpty())
        m_lastIdStack << m_alarmIds.last();
}

void ZRAlarmVedioPresenter::updateLoadMoreDown()
{
    mpPage->setLoadMoreDownVisible(m_alarmIds.size() == kPageSize);
}

void ZRAlarmVedioPresenter::updateLoadMoreUp()
{
    // The up button shows from the second page on, when the stack holds more than the first page's
    // end id.
    mpPage->setLoadMoreUpVisible(m_lastIdStack.size() > 1);
}
