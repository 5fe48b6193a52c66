// Recorded sections, playback address and calendar of a second-platform device.
#include "EndpointTest.h"

#include "cloud/ZRHttpData.h"
#include "provider/sharedata/HostUrl.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace {

// Paths are relative to the API root. The helpers from EndpointTest use them to queue replies and
// read recorded requests.
const QString kCreate = QStringLiteral("camera/playback/createPlayback");
const QString kChannel = QStringLiteral("camera/playback/getLiveChannel");
const QString kCalendar = QStringLiteral("camera/playback/calendar");

class PlaybackEndpointsTest : public EndpointTest { };

TEST_F(PlaybackEndpointsTest, CreatePlaybackSendsMillisecondsWhicheverUnitIsGiven)
{
    // Seconds and milliseconds must both go out as the same milliseconds: a start of 1700000000
    // given either as seconds or as 1700000000000 is sent as 1700000000000.
    const qint64 start = dayStart();
    const struct {
        qint64 start;
        qint64 end;
    } cases[] = { { start, start + 600 }, { start * 1000, (start + 600) * 1000 } };
    for (const auto& c : cases) {
        // The fixture is reset before each case, so the form read below is this case's.
        ASSERT_TRUE(cloud().resetControl());
        QString url = QStringLiteral("old");
        ASSERT_EQ(net().createPlayback(firstDevice(), c.start, c.end, url), 0);
        const Pairs form = formPairs(kCreate);
        EXPECT_EQ(valueOf(form, QStringLiteral("startTime")), QString::number(start * 1000));
        EXPECT_EQ(valueOf(form, QStringLiteral("endTime")), QString::number((start + 600) * 1000));
        // startsWith is used because the returned address may carry text after the file name.
        EXPECT_TRUE(url.startsWith(cloud().root() + QStringLiteral("media/files/zr-demo-0001.mp4")))
            << url.toStdString();
    }
}

TEST_F(PlaybackEndpointsTest, CreatePlaybackFailureKeepsAddressAndIsNotZero)
{
    QString url = QStringLiteral("kept");
    // Milliseconds the wrong way round: the platform refuses the range.
    EXPECT_EQ(net().createPlayback(firstDevice(), dayStart() + 60, dayStart(), url), 1002);
    // The next call on this path gets an HTTP error, which maps to kRequestFailed.
    queueHttpError(kCreate);
    EXPECT_EQ(net().createPlayback(firstDevice(), dayStart(), dayStart() + 60, url), ZRNetManager::kRequestFailed);
    // Neither failure, a server code or a transport error, writes the address.
    EXPECT_EQ(url, QStringLiteral("kept"));
}

TEST_F(PlaybackEndpointsTest, SectionsOfTheDayComeSortedInMilliseconds)
{
    SpecificRegionList sections;
    // The range in milliseconds goes out in seconds; the demo cloud refuses milliseconds here.
    ASSERT_EQ(net().fetchLiveChannel(firstDevice(), dayStart() * 1000, (dayStart() + 86400) * 1000, sections), 0);
    const Pairs query = queryPairs(kChannel);
    EXPECT_EQ(valueOf(query, QStringLiteral("start_time")), QString::number(dayStart()));
    EXPECT_EQ(valueOf(query, QStringLiteral("end_time")), QString::number(dayStart() + 86400));
    // The demo day yields 48 sections, the first beginning at the day start.
    ASSERT_EQ(sections.size(), 48u);
    EXPECT_EQ(sections.front()->startTime, dayStart() * 1000);
    for (size_t i = 1; i < sections.size(); ++i) {
        EXPECT_LT(sections[i - 1]->startTime, sections[i]->startTime);
        EXPECT_GT(sections[i]->endTime, sections[i]->startTime);
        // An end that is a multiple of 1000 shows that the seconds from the reply were scaled to
        // milliseconds.
        EXPECT_EQ(sections[i]->endTime % 1000, 0); // numeric texts and numbers both read as seconds
    }
}

TEST_F(PlaybackEndpointsTest, SectionRepliesAreReadAndOrdered)
{
    // Each case queues a data array and states the result and the sections expected after the
    // call. A row with start_time 0 counts as lacking its start and is dropped.
    const struct {
        const char* name;
        QJsonArray data;
        int result;
        std::vector<std::pair<qint64, qint64>> sections;
    } cases[] = {
        { "newest first is handed on oldest first",
            QJsonArray { QJsonObject { { "start_time", 30 }, { "end_time", 40 } },
                QJsonObject { { "start_time", 10 }, { "end_time", 20 } } },
            0, { { 10000, 20000 }, { 30000, 40000 } } },
        { "platform order kept sorted",
            QJsonArray { QJsonObject { { "start_time", 10 }, { "end_time", 20 } },
                QJsonObject { { "start_time", 30 }, { "end_time", 40 } } },
            0, { { 10000, 20000 }, { 30000, 40000 } } },
        { "numeric text and milliseconds",
            QJsonArray { QJsonObject { { "start_time", "1700000000" }, { "end_time", 1700000060000.0 } } }, 0,
            { { 1700000000000, 1700000060000 } } },
        { "a row without its start or its end is skipped",
            QJsonArray { QJsonObject { { "end_time", 50 } }, QJsonObject { { "start_time", 10 }, { "end_time", 20 } },
                QJsonObject { { "start_time", 30 } }, QJsonObject { { "start_time", 0 }, { "end_time", 40 } } },
            0, { { 10000, 20000 } } },
        { "empty day", QJsonArray {}, -1, { { 1, 2 } } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        queueEnvelope(kChannel, QJsonObject { { "code", 0 }, { "data", c.data } });
        // The list is pre-filled with {1, 2}. A successful call replaces the list, while the empty
        // day returns -1 and keeps this entry, as that case's expected sections show.
        SpecificRegionList sections { std::make_shared<SPECIFIC_REGION>() };
        sections.front()->startTime = 1;
        sections.front()->endTime = 2;
        ASSERT_EQ(net().fetchLiveChannel(firstDevice(), dayStart(), dayStart() + 60, sections), c.result);
        ASSERT_EQ(sections.size(), c.sections.size());
        for (size_t i = 0; i < sections.size(); ++i) {
            EXPECT_EQ(sections[i]->startTime, c.sections[i].first);
            EXPECT_EQ(sections[i]->endTime, c.sections[i].second);
        }
    }
}

// Every reply that does not list the day fails, and never as the empty day's -1.
TEST_F(PlaybackEndpointsTest, SectionFailuresLeaveTheListAlone)
{
    // Neither row gives a usable pair: one has no start, and the other's start is not numeric
    // text. With no row left, the call fails instead of reporting an empty day.
    const QJsonArray noTimes { QJsonObject { { "end_time", 50 } }, QJsonObject { { "start_time", "soon" } } };
    const struct {
        const char* name;
        QJsonObject envelope; // empty: HTTP 500
        int result;
    } cases[] = {
        { "HTTP 500", {}, ZRNetManager::kRequestFailed },
        { "an error code", QJsonObject { { "code", 500001 }, { "msg", "busy" } }, 500001 },
        { "data an object", QJsonObject { { "code", 0 }, { "data", QJsonObject { { "list", QJsonArray() } } } },
            ZRNetManager::kRequestFailed },
        { "data missing", QJsonObject { { "code", 0 } }, ZRNetManager::kRequestFailed },
        { "rows without their times", QJsonObject { { "code", 0 }, { "data", noTimes } },
            ZRNetManager::kRequestFailed },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The list holds one element before each case, and every failure must leave that single
        // element in place.
        SpecificRegionList sections { std::make_shared<SPECIFIC_REGION>() };
        queueEnvelopeOrError(kChannel, c.envelope);
        EXPECT_EQ(net().fetchLiveChannel(firstDevice(), dayStart(), dayStart() + 60, sections), c.result);
        EXPECT_EQ(sections.size(), 1u);
    }
    SpecificRegionList sections { std::make_shared<SPECIFIC_REGION>() };
    // An id outside the fixture's devices gets the server code 3001, and the list is again left
    // alone.
    EXPECT_EQ(net().fetchLiveChannel(QStringLiteral("not-mine"), dayStart(), dayStart() + 60, sections), 3001);
    EXPECT_EQ(sections.size(), 1u);
}

TEST_F(PlaybackEndpointsTest, CalendarAsksInMillisecondsWithDeviceTokenAndKeepsDays)
{
    // This success leaves days as passed. The test checks only what the request carried.
    QStringList days { QStringLiteral("untouched") };
    ASSERT_EQ(net().fetchCalendar(firstDevice(), dayStart(), dayStart() + 86400, days), 0);
    EXPECT_EQ(days, QStringList { QStringLiteral("untouched") });
    const QJsonObject request = onlyRequest(kCalendar);
    const Pairs query = wirePairs(queryOf(request));
    EXPECT_EQ(valueOf(query, QStringLiteral("user_id")), demoPhone());
    // Unlike fetchLiveChannel, which sends seconds, the calendar request sends its start in
    // milliseconds.
    EXPECT_EQ(valueOf(query, QStringLiteral("start_time")), QString::number(dayStart() * 1000));
    EXPECT_FALSE(request.value("headers").toObject().value("AuthorizationJwtoken").toString().isEmpty());

    // A server error code in the envelope comes back as the result.
    queueEnvelope(kCalendar, QJsonObject { { "code", 3010 }, { "msg", "closed" } });
    EXPECT_EQ(net().fetchCalendar(firstDevice(), dayStart(), dayStart() + 86400, days), 3010);
}

TEST_F(PlaybackEndpointsTest, PlaybackSnapshotSendsTimeAsGiven)
{
    // The time goes out exactly as given, as snaptime, with no unit scaling.
    ASSERT_EQ(net().fetchPlaybackSnapshot(firstDevice(), 1700000123, QString()), 0);
    const Pairs query = queryPairs(QStringLiteral("camera/playback/v2/snapshot"));
    EXPECT_EQ(valueOf(query, QStringLiteral("macid")), firstDevice());
    EXPECT_EQ(valueOf(query, QStringLiteral("snaptime")), QStringLiteral("1700000123"));
}

TEST_F(PlaybackEndpointsTest, PlayListUrlCarriesAVerifiableSignature)
{
    // The token has '+' and '/' so that both the escaping in the URL and the raw value in the
    // signature can be checked.
    Base::CSingleton<ZRHttpData>::Instance().setToken(QStringLiteral("tok+en/1"));
    // The start is passed in milliseconds and the end in seconds, and both appear in the URL as
    // seconds.
    const QString url = net().buildPlayListUrl(firstDevice(), dayStart() * 1000, dayStart() + 60);
    const QString prefix = vn::GetHostUrl(vn::HOST_STORE_PLAYLIST) + QStringLiteral("camera/playback/postPlayListS?");
    ASSERT_TRUE(url.startsWith(prefix)) << url.toStdString();
    const Pairs query = wirePairs(url.mid(prefix.size()).toUtf8());
    // The parameters appear in the order the builder appends them, not sorted.
    EXPECT_EQ(keysOf(query),
        QStringList({ "mac_id", "start_time", "end_time", "AuthorizationToken", "AppName", "DeviceId", "sign", "nonce",
            "time" }));
    EXPECT_TRUE(url.contains(QStringLiteral("tok%2Ben%2F1")));
    EXPECT_EQ(valueOf(query, QStringLiteral("start_time")), QString::number(dayStart()));
    // The signing text puts keys in byte order, each followed by its raw unescaped value, then the
    // path and the fixture's secret. Its MD5 hex must equal sign.
    const QString text = QStringLiteral("AppName") + valueOf(query, "AppName") + "AuthorizationToken" + "tok+en/1"
        + "DeviceId" + valueOf(query, "DeviceId") + "end_time" + QString::number(dayStart() + 60) + "mac_id"
        + firstDevice() + "nonce" + valueOf(query, "nonce") + "start_time" + QString::number(dayStart()) + "time"
        + valueOf(query, "time") + "/camera/playback/postPlayListS"
        + cloud().fixtureData().value("playbackSignSecret").toString();
    EXPECT_EQ(valueOf(query, QStringLiteral("sign")),
        QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex()));
    // The nonce must stay a four-digit number from 1000 to 9999.
    const int nonce = valueOf(query, QStringLiteral("nonce")).toInt();
    EXPECT_GE(nonce, 1000);
    EXPECT_LE(nonce, 9999);
}

} // namespace
