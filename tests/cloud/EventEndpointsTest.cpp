// Event pages of a day and alarm pages of a device.
#include "EndpointTest.h"

#include "devicerecords/AlarmEventModel.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <memory>

namespace {

const QString kEvents = QStringLiteral("camera/tessaline/v3/bi/get_event_list");
const QString kAlarms = QStringLiteral("alarm/alarms/listFusion");
const QString kAllTypes = QStringLiteral("MoveDetection,VOICE,FACE,PEOPLE,ALERT,LOCK_DOORBELL");

class EventEndpointsTest : public EndpointTest {
protected:
    // Frees every model that fetchAlarmList or parseAlarmList appended to alarms, because the list
    // holds raw owning pointers.
    void TearDown() override
    {
        qDeleteAll(alarms);
        EndpointTest::TearDown();
    }

    // Rows start one second apart and each spans 30 seconds; a page with exactly kEventPageSize
    // rows counts as full for paging.
    static QJsonArray fullPage()
    {
        QJsonArray page;
        for (int i = 0; i < ZRNetManager::kEventPageSize; ++i)
            page.append(QJsonObject {
                { "data", QJsonObject { { "event_start", 1700000000 + i }, { "event_end", 1700000030 + i } } } });
        return page;
    }

    QList<AlarmEventModel*> alarms;
};

TEST_F(EventEndpointsTest, EventPageParameters)
{
    // kind maps to the sent type: 1 gives ALARM and both 0 and 2 give VOICE; a page or number
    // below 1 is sent as 1, for example -3 becomes "1".
    const struct {
        int kind;
        int page;
        int number;
        const char* type;
        const char* sentPage;
        const char* sentNumber;
    } cases[] = {
        { 1, 2, 10, "ALARM", "2", "10" },
        { 0, 0, 0, "VOICE", "1", "1" },
        { 2, -3, 5, "VOICE", "1", "5" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        // A reset before each case means queryPairs sees only this case's single request.
        ASSERT_TRUE(cloud().resetControl());
        SpecificRegionList events;
        // Only the outgoing query matters here, so the result is ignored.
        net().fetchEventList(firstDevice(), c.kind, dayStart(), c.page, c.number, events);
        const Pairs query = queryPairs(kEvents);
        EXPECT_EQ(valueOf(query, "type"), QLatin1String(c.type));
        EXPECT_EQ(valueOf(query, "page"), QLatin1String(c.sentPage));
        EXPECT_EQ(valueOf(query, "number"), QLatin1String(c.sentNumber));
        EXPECT_EQ(valueOf(query, "start_time"), QString::number(dayStart()));
        // The window is the whole day in seconds, from dayStart to dayStart + 86400.
        EXPECT_EQ(valueOf(query, "end_time"), QString::number(dayStart() + 86400));
    }
}

QJsonObject eventRow(const QJsonObject& times)
{
    return QJsonObject { { "type", "ALARM" }, { "data", times } };
}

TEST_F(EventEndpointsTest, EventTimesBecomeMillisecondsAndCarryTheKind)
{
    // Row one gives seconds, row two gives milliseconds as a string and as a double, and row three
    // has no end.
    queueEnvelope(kEvents,
        QJsonObject { { "code", 0 },
            { "data",
                QJsonArray { eventRow({ { "event_start", 1700000000 }, { "event_end", 1700000060 } }),
                    eventRow({ { "event_start", "1700000100000" }, { "event_end", 1700000160000.0 } }),
                    eventRow({ { "event_start", 1700000200 } }) } } });
    // The prefilled entry shows that fetchEventList appends, which is why the parsed rows start at
    // index 1.
    SpecificRegionList events { std::make_shared<SPECIFIC_REGION>() };
    ASSERT_EQ(net().fetchEventList(firstDevice(), 1, dayStart(), 1, 35, events), 0);
    ASSERT_EQ(events.size(), 3u); // appended to what was there; the row without its end skipped
    // Times in seconds are scaled by 1000, so 1700000000 becomes 1700000000000, while values
    // already in milliseconds are kept.
    EXPECT_EQ(events[1]->startTime, 1700000000000);
    EXPECT_EQ(events[1]->endTime, 1700000060000);
    EXPECT_EQ(events[2]->startTime, 1700000100000);
    EXPECT_EQ(events[2]->endTime, 1700000160000);
    for (size_t i = 1; i < events.size(); ++i) {
        // extra carries the requested kind (1 here), and eventType stays 0.
        EXPECT_EQ(events[i]->extra, 1);
        EXPECT_EQ(events[i]->eventType, 0);
    }
}

// Rows without their times are never marks at 1970: a page of only such rows is a failed answer.
TEST_F(EventEndpointsTest, APageWhoseRowsAllLackTheirTimesFails)
{
    // Each page holds only unusable rows: no times at all, one time missing per row, or a zero
    // start with an empty-string end next to a row without data.
    const QJsonArray pages[] = {
        { eventRow({}) },
        { eventRow({ { "event_start", 1700000000 } }), eventRow({ { "event_end", 1700000060 } }) },
        { eventRow({ { "event_start", 0 }, { "event_end", "" } }), QJsonObject { { "type", "ALARM" } } },
    };
    for (const QJsonArray& rows : pages) {
        SCOPED_TRACE(QJsonDocument(rows).toJson().toStdString());
        queueEnvelope(kEvents, QJsonObject { { "code", 0 }, { "data", rows } });
        SpecificRegionList events;
        EXPECT_EQ(net().fetchAllEvents(firstDevice(), 1, dayStart(), events), ZRNetManager::kRequestFailed);
        EXPECT_TRUE(events.empty());
    }
}

// A full page stays full for paging when some of its rows were skipped.
TEST_F(EventEndpointsTest, AFullPageWithASkippedRowStillLeadsToTheNext)
{
    // The first row loses its end, so the page has kEventPageSize rows but one fewer usable event.
    QJsonArray page = fullPage();
    page[0] = eventRow({ { "event_start", 1700000000 } });
    // This reply sets code and data as fields of the queued entry instead of as a serialized body.
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { "path", api(kEvents) }, { "code", 0 }, { "data", page } }));
    queueEnvelope(kEvents,
        QJsonObject { { "code", 0 },
            { "data", QJsonArray { eventRow({ { "event_start", 1700001000 }, { "event_end", 1700001030 } }) } } });
    SpecificRegionList events;
    EXPECT_EQ(net().fetchAllEvents(firstDevice(), 1, dayStart(), events), 0);
    EXPECT_EQ(countRequests(api(kEvents)), 2);
    // With kEventPageSize rows in total, (kEventPageSize - 1) from the first page plus 1 from the
    // second, a second request must have been made.
    EXPECT_EQ(events.size(), size_t(ZRNetManager::kEventPageSize));
}

TEST_F(EventEndpointsTest, AllEventsOfADayPageByPage)
{
    const struct {
        QString device;
        int kind;
        size_t events;
        int requests;
        int result;
    } cases[] = {
        { firstDevice(), 1, 70, 3, -1 }, // the third page is empty
        { secondDevice(), 1, 12, 1, 0 }, { firstDevice(), 0, 40, 2, 0 }, // sound events come in milliseconds
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.events);
        ASSERT_TRUE(cloud().resetControl());
        // The list starts with one placeholder, yet the expected sizes and the range check on
        // index 0 count only fixture events, so fetchAllEvents must not keep earlier contents.
        SpecificRegionList events { std::make_shared<SPECIFIC_REGION>() };
        EXPECT_EQ(net().fetchAllEvents(c.device, c.kind, dayStart(), events), c.result);
        ASSERT_EQ(events.size(), c.events);
        EXPECT_EQ(countRequests(api(kEvents)), c.requests);
        for (size_t i = 0; i < events.size(); ++i) {
            EXPECT_GE(events[i]->startTime, dayStart() * 1000);
            EXPECT_LT(events[i]->startTime, (dayStart() + 86400) * 1000);
            // Every fixture event spans 30000 ms, including sound events, which the fixture
            // already gives in milliseconds.
            EXPECT_EQ(events[i]->endTime - events[i]->startTime, 30000);
            if (i > 0) {
                EXPECT_LT(events[i - 1]->startTime, events[i]->startTime);
            }
        }
        QStringList pages;
        // Pages are requested in order, 1 up to the request count, with no gaps or repeats.
        for (const QJsonValue& request : cloud().requests(api(kEvents)))
            pages << valueOf(wirePairs(queryOf(request.toObject())), "page");
        QStringList expected;
        for (int page = 1; page <= c.requests; ++page)
            expected << QString::number(page);
        EXPECT_EQ(pages, expected);
    }
}

TEST_F(EventEndpointsTest, ServerThatKeepsSendingFullPagesIsStopped)
{
    // The same full page is queued for 20 more answers than the cap, so only the page limit can
    // end the loop.
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { "path", api(kEvents) }, { "code", 0 }, { "data", fullPage() },
        { "times", ZRNetManager::kMaxEventPages + 20 } }));
    SpecificRegionList events;
    // Reaching the cap counts as success and keeps every row fetched.
    EXPECT_EQ(net().fetchAllEvents(firstDevice(), 1, dayStart(), events), 0);
    EXPECT_EQ(countRequests(api(kEvents)), ZRNetManager::kMaxEventPages);
    EXPECT_EQ(events.size(), size_t(ZRNetManager::kMaxEventPages * ZRNetManager::kEventPageSize));
}

TEST_F(EventEndpointsTest, FailedEventPageEndsTheDay)
{
    // One full page is answered and then an HTTP error, so the rows from the first page stay in
    // the list while the result is a failure.
    ASSERT_TRUE(cloud().queueReply(
        QJsonObject { { "path", api(kEvents) }, { "code", 0 }, { "data", fullPage() }, { "times", 1 } }));
    queueHttpError(kEvents);
    SpecificRegionList events;
    EXPECT_EQ(net().fetchAllEvents(firstDevice(), 1, dayStart(), events), ZRNetManager::kRequestFailed);
    EXPECT_EQ(events.size(), size_t(ZRNetManager::kEventPageSize));
    EXPECT_EQ(countRequests(api(kEvents)), 2);
}

TEST_F(EventEndpointsTest, AnEventListThatIsNoListFailsAndNeverReadsAsAnEmptyDay)
{
    // data as an object, missing, or as a string must not be read as a day without events.
    for (const QJsonObject& envelope : { QJsonObject { { "code", 0 }, { "data", QJsonObject() } },
             QJsonObject { { "code", 0 } }, QJsonObject { { "code", 0 }, { "data", "none" } } }) {
        SCOPED_TRACE(QJsonDocument(envelope).toJson().toStdString());
        queueEnvelope(kEvents, envelope);
        SpecificRegionList events;
        EXPECT_EQ(net().fetchAllEvents(firstDevice(), 1, dayStart(), events), ZRNetManager::kRequestFailed);
        EXPECT_TRUE(events.empty());
    }
}

TEST_F(EventEndpointsTest, AlarmPagesFollowTheLastId)
{
    const qint64 from = dayStart() * 1000;
    const qint64 to = (dayStart() + 86400) * 1000;
    ASSERT_EQ(net().fetchAlarmList(firstDevice(), from, to, kAllTypes, alarms, QString()), 0);
    ASSERT_EQ(alarms.size(), 30);
    Pairs query = queryPairs(kAlarms);
    // The first page sends no lastId key at all, rather than an empty one.
    EXPECT_FALSE(keysOf(query).contains(QStringLiteral("lastId")));
    EXPECT_EQ(valueOf(query, "number"), QStringLiteral("30"));
    EXPECT_EQ(valueOf(query, "user_id"), demoPhone());
    // Alarm times are sent in milliseconds, unlike the event list's seconds.
    EXPECT_EQ(valueOf(query, "startTime"), QString::number(from));

    // 67 alarms of four kinds on the first device: 30 + 30 + 7.
    int pages = 1;
    // Fetching goes on while the last page filled the list to a multiple of 30: 30, 60, then 67
    // stops after three pages, and 5 pages bound the loop.
    while (alarms.size() % 30 == 0 && pages < 5) {
        ASSERT_TRUE(cloud().resetControl());
        // Each next page is keyed by the id of the last alarm collected so far.
        const QString lastId = alarms.last()->alarmId;
        ASSERT_EQ(net().fetchAlarmList(firstDevice(), from, to, kAllTypes, alarms, lastId), 0);
        EXPECT_EQ(valueOf(queryPairs(kAlarms), "lastId"), lastId);
        ++pages;
    }
    EXPECT_EQ(pages, 3);
    ASSERT_EQ(alarms.size(), 67);
    QSet<QString> ids;
    QSet<QString> kinds;
    for (const AlarmEventModel* alarm : alarms) {
        ids.insert(alarm->alarmId);
        kinds.insert(alarm->alarmType);
        EXPECT_EQ(alarm->devSn, firstDevice());
        EXPECT_EQ(alarm->deviceSn, firstDevice());
        EXPECT_GE(alarm->alarmTime, std::uint64_t(from));
        // Every alarm's clip spans 15000 ms.
        EXPECT_EQ(alarm->vEndTime - alarm->vStartTime, 15000u);
        EXPECT_FALSE(alarm->imageUrl.isEmpty());
    }
    EXPECT_EQ(ids.size(), 67);
    EXPECT_EQ(kinds.size(), 4);

    // These are deleted and cleared by hand so that TearDown does not free them a second time.
    for (AlarmEventModel* alarm : alarms)
        delete alarm;
    alarms.clear();
    // A type filter of FACE alone narrows the same day to 9 alarms.
    ASSERT_EQ(net().fetchAlarmList(firstDevice(), from, to, QStringLiteral("FACE"), alarms, QString()), 0);
    EXPECT_EQ(alarms.size(), 9);
}

TEST_F(EventEndpointsTest, AlarmElementsAreParsedStrictlyAndMalformedRowsSkipped)
{
    const QJsonObject reply { { "code", 0 },
        { "data",
            QJsonArray { 3, QJsonValue(), QJsonArray {}, "x",
                QJsonObject { { "alarmId", "A1" }, { "alarmTime", 1700000000123.0 }, { "cloudFlag", 1 },
                    { "alarmType", "FACE" }, { "type", "t" }, { "imageUrl", "u" } },
                QJsonObject { { "alarmId", 7 }, { "alarmTime", 1700000000123.0 } },
                QJsonObject { { "alarmId", "A3" }, { "alarmTime", "1700000000123" } },
                QJsonObject { { "alarmId", "A4" }, { "alarmTime", 1700000000999.0 }, { "cloudFlag", 2 },
                    { "vStartTime", -5 } } } } };
    // parseAlarmList is static and stamps the given serial ("sn") as devSn on each alarm.
    ASSERT_EQ(ZRNetManager::parseAlarmList(QStringLiteral("sn"), reply, alarms), 0);
    ASSERT_EQ(alarms.size(), 2) << "rows without a text id and a numeric time are never shown as zeros";
    EXPECT_EQ(alarms[0]->alarmId, QStringLiteral("A1"));
    EXPECT_EQ(alarms[0]->alarmTime, 1700000000123u);
    EXPECT_TRUE(alarms[0]->cloudFlag);
    EXPECT_EQ(alarms[0]->alarmType, QStringLiteral("FACE"));
    EXPECT_EQ(alarms[1]->alarmId, QStringLiteral("A4"));
    EXPECT_FALSE(alarms[1]->cloudFlag);
    EXPECT_EQ(alarms[1]->vStartTime, 0u);
    for (const AlarmEventModel* alarm : alarms)
        EXPECT_EQ(alarm->devSn, QStringLiteral("sn"));

    // A nonzero code is returned unchanged, here 3001, and nothing is appended.
    EXPECT_EQ(ZRNetManager::parseAlarmList(QStringLiteral("sn"), QJsonObject { { "code", 3001 } }, alarms), 3001);
    // Rows that are all unusable are no time without alarms.
    const QJsonArray allBad { 3, QJsonValue(), QJsonObject { { "alarmId", "A5" } },
        QJsonObject { { "alarmTime", 1700000000123.0 } } };
    // Each case fails: a string, a missing value, an object, and an array with no usable row.
    for (const QJsonValue& data : { QJsonValue("nope"), QJsonValue(), QJsonValue(QJsonObject {}), QJsonValue(allBad) })
        EXPECT_EQ(
            ZRNetManager::parseAlarmList(QStringLiteral("sn"), QJsonObject { { "code", 0 }, { "data", data } }, alarms),
            ZRNetManager::kRequestFailed);
    // The failed parses appended nothing, so only the two alarms from the first parse remain.
    EXPECT_EQ(alarms.size(), 2);
}

TEST_F(EventEndpointsTest, AlarmFailuresAppendNothing)
{
    // For alarms, an empty array is a success with no rows, unlike an event page with no usable
    // rows.
    queueEnvelope(kAlarms, QJsonObject { { "code", 0 }, { "data", QJsonArray {} } });
    EXPECT_EQ(net().fetchAlarmList(firstDevice(), 0, 1, kAllTypes, alarms, QString()), 0);
    queueHttpError(kAlarms);
    EXPECT_EQ(net().fetchAlarmList(firstDevice(), 0, 1, kAllTypes, alarms, QString()), ZRNetManager::kRequestFailed);
    // The demo cloud answers an unknown lastId with code 1002, which is passed through.
    EXPECT_EQ(net().fetchAlarmList(firstDevice(), 0, 1, kAllTypes, alarms, QStringLiteral("no-such-id")), 1002);
    EXPECT_TRUE(alarms.isEmpty());
}

} // namespace
