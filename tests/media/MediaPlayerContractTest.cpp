/*
 * Contract tests for the player, timeline and thumbnail interfaces against the demo media cloud of
 * vntest::MediaCloudTest. CallbackLog records every player callback in arrival order and notes
 * whether any ran on the GUI thread. PartLog swaps in a fresh log for one part of a test and
 * restores the fixture's log on exit. Init runs once per suite. Each test then prepares the online
 * demo device, creates a player, attaches a window and installs the log before calling Play. The
 * checks cover callback order and thread, error codes as mapped by MapPlayerError, play time,
 * snapshot, recording, and how the timeline reports sections, events and failures.
 */
#include "media/PlayAppCode.h"
#include "provider/player/IMediaPlayer.h"
#include "provider/player/ITimeline.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <QWidget>

#include <mutex>
#include <string>
#include <vector>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// Records the callbacks in arrival order and whether any came on the GUI thread.
class CallbackLog : public pel::IMediaPlayerCallback {
public:
    // Each callback appends a string to the log. The record progress entry includes its seconds,
    // so a test can wait for "record 1".
    void Onloading() override { add("loading"); }
    void OnPlaying() override { add("playing"); }
    void OnPlayComplete() override { add("complete"); }
    void OnRecordProcess(int seconds) override { add("record " + std::to_string(seconds)); }
    // The code is kept in addition to the "error" event, so tests can compare it and feed it to
    // MapPlayerError.
    void OnError(int code) override
    {
        add("error");
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lastError = code;
    }

    // Returns a copy taken under the lock, so callers can iterate while callbacks keep arriving on
    // other threads.
    std::vector<std::string> events()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    // Searches a snapshot rather than the live vector, so the lock is held only while copying.
    bool has(const std::string& event)
    {
        const auto all = events();
        return std::find(all.begin(), all.end(), event) != all.end();
    }
    int lastError()
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_lastError;
    }
    // Atomic, so it can be read without the mutex. Once set it never resets.
    bool sawGuiThread() const { return m_onGui.load(); }

private:
    void add(const std::string& event)
    {
        // The thread check happens before locking and sets the flag permanently if any single
        // callback ran on the application's main thread.
        if (QThread::currentThread() == QCoreApplication::instance()->thread())
            m_onGui = true;
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(event);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_events;
    int m_lastError = 0;
    // Atomic because add() runs on the player's callback threads while the test reads the flag.
    std::atomic<bool> m_onGui { false };
};

// A log for part of a test: when the part ends, however it ends, the player is stopped and handed
// back the test's own log, so that no callback reaches this one once it is gone.
class PartLog : public CallbackLog {
public:
    // Installs itself at once, so every callback after construction goes to this part's log.
    PartLog(pel::IMediaPlayer& player, CallbackLog& after)
        : m_player(player)
        , m_after(after)
    {
        m_player.SetCallback(this);
    }
    // Runs on every exit from the part, including an ASSERT that returns early from a loop
    // iteration.
    ~PartLog() override
    {
        m_player.Stop();
        m_player.SetCallback(&m_after);
    }

private:
    pel::IMediaPlayer& m_player;
    CallbackLog& m_after;
};

class MediaPlayerContractTest : public vntest::MediaCloudTest {
protected:
    static void SetUpTestSuite()
    {
        MediaCloudTest::SetUpTestSuite();
        // Credentials and a configuration directory that does not exist. The suite requires Init
        // to return 0 anyway, and later tests rely on this state.
        ASSERT_EQ(pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/"), 0);
    }
    void SetUp() override
    {
        prepare(MediaCloud::kOnlineDevice, QSize(320, 180));
        // The argument 3 is passed through as given. The tests depend on no particular value of
        // it.
        player = pel::IMediaPlayer::CreatePlayer(3);
        player->AttachWindow(&window);
        player->SetCallback(&log);
    }
    // Stopping here keeps callbacks from reaching `log` after the fixture is destroyed.
    void TearDown() override { player->Stop(); }

    // A zero fourth field requests live play. The playback test puts a start time there instead.
    pel::_PlayerInfo info(const std::string& deviceId, const std::string& token) const
    {
        return pel::_PlayerInfo { deviceId, token, "", 0 };
    }
    // Stops waiting at whichever outcome arrives first, success or failure.
    bool finished() { return log.has("playing") || log.has("error"); }

    std::shared_ptr<pel::IMediaPlayer> player;
    CallbackLog log;
};

TEST_F(MediaPlayerContractTest, LivePlayGivesLoadingThenPlayingOffTheGuiThread)
{
    pel::_PlayerInfo live = info(MediaCloud::kOnlineDevice, media->sdkToken());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // Play returns 0 at once. The outcome arrives only through callbacks, so the test polls for up
    // to 8 s.
    ASSERT_EQ(player->Play(&live), 0);
    ASSERT_TRUE(waitUntil([&] { return finished(); }, 8000));
    const auto events = log.events();
    ASSERT_GE(events.size(), 2u);
    EXPECT_EQ(events[0], "loading");
    EXPECT_EQ(events[1], "playing");
    EXPECT_FALSE(log.sawGuiThread());

    // Live play time is wall-clock time.
    const std::int64_t t0 = player->GetPlayTime();
    // Bounded by the wall clock before Play and by the current time plus 1 s of slack.
    EXPECT_GE(t0, before);
    EXPECT_LE(t0, QDateTime::currentMSecsSinceEpoch() + 1000);
    // Waits for the clock to advance by at least 300 ms, within 2 s, to show it moves with real
    // time.
    waitUntil([&] { return player->GetPlayTime() >= t0 + 300; }, 2000);
    EXPECT_GE(player->GetPlayTime(), t0 + 300);

    QTemporaryDir dir;
    const QByteArray shot = QFile::encodeName(dir.filePath("shot.jpg"));
    // The file counts as a snapshot only if QImage can decode it.
    EXPECT_EQ(player->Snapshot(shot.constData(), 1, 1), 0);
    EXPECT_FALSE(QImage(QString::fromLocal8Bit(shot)).isNull());
    // Live play refuses a speed change with -1. Playback accepts SetSpeed(4).
    EXPECT_EQ(player->SetSpeed(0), -1);
    player->Stop();
    EXPECT_EQ(player->StartTalk(), pel::PLAYER_TALK_FAILED) << "talk goes with a live picture";
}

TEST_F(MediaPlayerContractTest, FailuresReachOnErrorWithTheMappedCodes)
{
    // Without a successful Init nothing is resolved.
    ASSERT_EQ(pel::IMediaPlayer::Init("", "", ""), pel::PLAYER_ERROR_NOT_INITIALISED);
    pel::_PlayerInfo early = info(MediaCloud::kOnlineDevice, media->sdkToken());
    ASSERT_EQ(player->Play(&early), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("error"); }, 8000));
    EXPECT_EQ(MapPlayerError(log.lastError()).detail, PLAY_APP_CODE_INIT_FAILED);
    player->Stop();
    // Init is process-wide, so it is restored for the remaining cases and for the tests that
    // follow.
    ASSERT_EQ(pel::IMediaPlayer::Init("demoAppId001", "demoAppKey0000000001", "/nonexistent/etc/"), 0);

    struct Case {
        const char* deviceId;
        std::string token;
        int error;
        int appCode;
    };
    // Wrong token gives 5, offline device gives 9, unknown device gives 8. In the PlayAppCode
    // table these codes map to details 518, 521 and 523.
    const Case cases[] = {
        { MediaCloud::kOnlineDevice, "sdk+wrong+token", 5, PLAY_APP_CODE_DEVICE_INFO_FAILED },
        { MediaCloud::kOfflineDevice, media->sdkToken(), 9, PLAY_APP_CODE_DEVICE_OFFLINE },
        { "sdk-no-such-device", media->sdkToken(), 8, PLAY_APP_CODE_DEVICE_REMOVED },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deviceId);
        // A fresh log per case keeps one case's events out of the next. Its destructor stops the
        // player at the end of each iteration.
        PartLog events(*player, log);
        pel::_PlayerInfo request = info(c.deviceId, c.token);
        ASSERT_EQ(player->Play(&request), 0);
        ASSERT_TRUE(waitUntil([&] { return events.has("error"); }, 8000));
        // Exactly loading then error: a failed resolution never reports playing.
        EXPECT_EQ(events.events(), (std::vector<std::string> { "loading", "error" }));
        EXPECT_EQ(events.lastError(), c.error);
        EXPECT_EQ(MapPlayerError(events.lastError()).detail, c.appCode);
        EXPECT_FALSE(events.sawGuiThread());
    }
}

TEST_F(MediaPlayerContractTest, RefusedAndCutStreamsAreErrors)
{
    // In "refuse" mode the stream is never delivered, so the player goes from loading straight to
    // error.
    ASSERT_TRUE(media->setStreamMode(MediaCloud::kOnlineDevice, "refuse"));
    pel::_PlayerInfo live = info(MediaCloud::kOnlineDevice, media->sdkToken());
    ASSERT_EQ(player->Play(&live), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("error"); }, 8000));
    EXPECT_EQ(log.lastError(), 1); // 516: no stream
    player->Stop();

    // The part log is created before the mode changes, so everything from this second Play onwards
    // lands in `cut` and not in `log`.
    PartLog cut(*player, log);
    ASSERT_TRUE(media->setStreamMode(MediaCloud::kOnlineDevice, "cut", 600));
    // In "cut" mode the stream first plays and then breaks, so playing comes before error.
    ASSERT_EQ(player->Play(&live), 0);
    ASSERT_TRUE(waitUntil([&] { return cut.has("error"); }, 8000));
    EXPECT_EQ(cut.events(), (std::vector<std::string> { "loading", "playing", "error" }));
    EXPECT_EQ(cut.lastError(), 4); // 530: pulling the stream failed
}

TEST_F(MediaPlayerContractTest, PlaybackTimeStartsAtTheRequestedMoment)
{
    // One hour before now. A nonzero fourth field makes this a playback request.
    const std::int64_t start = QDateTime::currentMSecsSinceEpoch() - 3600 * 1000;
    pel::_PlayerInfo playback { MediaCloud::kOnlineDevice, media->sdkToken(), "", start };
    // Unlike live play, a speed set before Play is accepted.
    ASSERT_EQ(player->SetSpeed(4), 0);
    ASSERT_EQ(player->Play(&playback), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("playing"); }, 8000));
    const std::int64_t t = player->GetPlayTime();
    // Play time starts at the requested moment, with less than 2 s of drift by the time playing
    // arrives.
    EXPECT_GE(t, start);
    EXPECT_LT(t, start + 2000);

    QTemporaryDir dir;
    const QByteArray path = QFile::encodeName(dir.filePath("rec.mp4"));
    // Recording counts as working once OnRecordProcess reports 1 second. The file must exist after
    // StopRecord.
    ASSERT_EQ(player->StartRecord(path.constData(), 1), 0);
    ASSERT_TRUE(waitUntil([&] { return log.has("record 1"); }, 5000));
    EXPECT_EQ(player->StopRecord(), 0);
    EXPECT_TRUE(QFile::exists(QString::fromLocal8Bit(path)));
    EXPECT_TRUE(waitUntil([&] { return log.has("complete"); }, 8000));
}

// One section request's callback, as it came.
struct SectionAnswer {
    std::mutex mutex;
    int calls = 0;
    bool onGui = false;
    SectionList sections;
    EventList events;
    pel::ITimeline::SectionReport report;
};

// Asks for the day before `now` and waits for the answer; the request keeps its timeline alive.
std::shared_ptr<SectionAnswer> requestSections(const std::string& token, int storage, std::int64_t now)
{
    // Shared ownership lets the callback's copy keep the answer alive even after this function
    // returns.
    auto answer = std::make_shared<SectionAnswer>();
    auto timeline = pel::ITimeline::CreateTimeline({ MediaCloud::kOnlineDevice, token, "", "" });
    EXPECT_TRUE(timeline);
    timeline->SetSectionCallback(
        [answer](const SectionList& s, const EventList& e, const pel::ITimeline::SectionReport& report) {
            std::lock_guard<std::mutex> lock(answer->mutex);
            ++answer->calls;
            answer->onGui = QThread::currentThread() == QCoreApplication::instance()->thread();
            answer->sections = s;
            answer->events = e;
            answer->report = report;
        });
    // Asks for [now - 24 h, now]. `storage` is passed through: 0 is the cloud and 1 the card in
    // the test below.
    EXPECT_EQ(timeline->RequestSections(now - 86400000, now, storage), 0);
    // The caller's handle is dropped at once. If the pending request did not hold the timeline,
    // the callback would never arrive and the wait would time out.
    timeline.reset();
    EXPECT_TRUE(waitUntil(
        [&] {
            std::lock_guard<std::mutex> l(answer->mutex);
            return answer->calls > 0;
        },
        5000));
    // Gives a second, unwanted callback 50 ms to arrive and be counted before the answer is
    // returned.
    QThread::msleep(50);
    return answer;
}

TEST_F(MediaPlayerContractTest, TimelineAnswersEachRequestOnceOnAnotherThread)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    // Every request shares one `now`, so all windows end at the same instant.
    auto request = [&](const std::string& token, int storage) { return requestSections(token, storage, now); };

    auto cloud = request(media->sdkToken(), 0);
    // One callback per request, off the GUI thread, with every section inside the requested day
    // and start before end.
    EXPECT_EQ(cloud->calls, 1);
    EXPECT_FALSE(cloud->onGui);
    ASSERT_FALSE(cloud->sections.empty());
    for (const SectionItem& s : cloud->sections) {
        EXPECT_GE(s.startTime, now - 86400000);
        EXPECT_LE(s.endTime, now);
        EXPECT_LT(s.startTime, s.endTime);
    }
    // The demo data has one event per section, which is why the sizes must match.
    EXPECT_EQ(cloud->events.size(), cloud->sections.size());
    EXPECT_EQ(cloud->report.sectionsError, 0);
    EXPECT_TRUE(cloud->report.eventsListed);

    // An empty card is a successful answer (sectionsError 0). A wrong token is a failure even
    // though its lists are empty too.
    auto card = request(media->sdkToken(), 1);
    EXPECT_TRUE(card->sections.empty()); // nothing on the card, which is an answer
    EXPECT_EQ(card->report.sectionsError, 0);
    auto refused = request("sdk+wrong+token", 0);
    EXPECT_EQ(refused->calls, 1);
    EXPECT_TRUE(refused->sections.empty());
    EXPECT_NE(refused->report.sectionsError, 0) << "a refusal is no empty day";

    // A timeline with an empty device id is never created.
    EXPECT_FALSE(pel::ITimeline::CreateTimeline({ "", media->sdkToken(), "", "" }));

    std::string bytes;
    // EventThumbnail returns 200 on success and fills `bytes` with a decodable JPG. A bad token
    // gives any other value.
    EXPECT_EQ(pel::ITimeline::EventThumbnail(
                  { MediaCloud::kOnlineDevice, media->sdkToken(), "", "" }, cloud->events.front(), bytes),
        200);
    EXPECT_FALSE(QImage::fromData(QByteArray::fromStdString(bytes), "JPG").isNull());
    EXPECT_NE(
        pel::ITimeline::EventThumbnail({ MediaCloud::kOnlineDevice, "bad", "", "" }, cloud->events.front(), bytes),
        200);

    std::string picture;
    // Capture returns 0 and fills `picture`. On a bad token it returns nonzero and leaves
    // `picture` empty, even though it held the previous image.
    auto thumbnail = pel::IThumbnail::CreateThumbnail();
    EXPECT_EQ(thumbnail->Capture(info(MediaCloud::kOnlineDevice, media->sdkToken()), picture), 0);
    EXPECT_FALSE(picture.empty());
    EXPECT_NE(thumbnail->Capture(info(MediaCloud::kOnlineDevice, "bad"), picture), 0);
    EXPECT_TRUE(picture.empty());
}

// Every reply that does not list the day reports a failure with empty lists,
// never the empty day that a well-formed empty list (or "no recording") is.
TEST_F(MediaPlayerContractTest, TimelineTellsAFailedSectionReplyFromAnEmptyDay)
{
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    // A good section from two hours to one hour before now. Its id 7 and its start are checked
    // when a case keeps one section.
    const QJsonObject row { { "id", 7 }, { "start", double(now - 7200000) }, { "end", double(now - 3600000) } };
    // A row without its start, which must be dropped.
    const QJsonObject noStart { { "id", 8 }, { "end", double(now - 3600000) } };
    const QJsonObject event { { "eventId", "ev-1" }, { "start", double(now - 7200000) },
        { "end", double(now - 7190000) } };
    // Builds the reply's data object. An undefined `events` leaves the key out, which gives the
    // "events missing" case.
    auto data = [](const QJsonValue& sections, const QJsonValue& events) {
        QJsonObject object { { "sections", sections } };
        if (!events.isUndefined())
            object.insert("events", events);
        return object;
    };
    // Failures are HTTP 500, the refusal codes, malformed or non-JSON data, and rows that are all
    // unusable. "no recording" and an empty list are empty days. Bad events keep the sections but
    // clear eventsListed.
    const struct {
        const char* what;
        QJsonObject reply; // path, status, code, data or body for the demo cloud's queue
        bool failed;
        size_t sections;
        bool eventsListed;
    } cases[] = {
        { "HTTP 500", { { "httpStatus", 500 } }, true, 0, true },
        { "refused", { { "code", 40300 } }, true, 0, true },
        { "bad token", { { "code", 40100 } }, true, 0, true },
        { "sections missing", { { "data", QJsonObject { { "events", QJsonArray() } } } }, true, 0, true },
        { "sections an object", { { "data", data(QJsonObject(), QJsonArray()) } }, true, 0, true },
        { "data an array", { { "data", QJsonArray { row } } }, true, 0, true },
        { "not JSON", { { "body", "<html>busy</html>" } }, true, 0, true },
        { "rows without their times", { { "data", data(QJsonArray { noStart, QJsonObject() }, QJsonArray()) } }, true,
            0, true },
        { "no recording", { { "code", 40410 } }, false, 0, true },
        { "an empty list", { { "data", data(QJsonArray(), QJsonArray()) } }, false, 0, true },
        { "a row without its start beside a good one",
            { { "data", data(QJsonArray { noStart, row }, QJsonArray { event }) } }, false, 1, true },
        { "events an object", { { "data", data(QJsonArray { row }, QJsonObject()) } }, false, 1, false },
        { "events missing", { { "data", data(QJsonArray { row }, QJsonValue::Undefined) } }, false, 1, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QJsonObject queued = c.reply;
        // Every queued reply is routed to the sections path and queued just before the request it
        // should answer.
        queued.insert("path", "/sdk/v1/sections");
        ASSERT_TRUE(media->cloud().queueReply(queued));
        const auto answer = requestSections(media->sdkToken(), 0, now);
        EXPECT_EQ(answer->calls, 1);
        // Only the failure flag is compared, not the code, since several kinds of failure share
        // the expectation.
        EXPECT_EQ(answer->report.sectionsError != 0, c.failed);
        ASSERT_EQ(answer->sections.size(), c.sections);
        if (c.sections > 0) {
            EXPECT_EQ(answer->sections.front().id, 7);
            EXPECT_EQ(answer->sections.front().startTime, qint64(now - 7200000));
        }
        EXPECT_EQ(answer->report.eventsListed, c.eventsListed);
        // When the reply failed or its events were not listed, the events list must come back
        // empty.
        if (!c.eventsListed || c.failed) {
            EXPECT_TRUE(answer->events.empty());
        }
    }
}

TEST_F(MediaPlayerContractTest, StopDuringResolutionSilencesThePlayer)
{
    pel::_PlayerInfo live = info(MediaCloud::kOnlineDevice, media->sdkToken());
    ASSERT_EQ(player->Play(&live), 0);
    // Stop comes straight after Play, while the device is still being resolved.
    player->Stop();
    // 300 ms plus processEvents lets any late or queued callback arrive, so both its absences are
    // meaningful.
    QThread::msleep(300);
    QCoreApplication::processEvents();
    EXPECT_FALSE(log.has("playing"));
    EXPECT_FALSE(log.has("error"));
}

} // namespace
