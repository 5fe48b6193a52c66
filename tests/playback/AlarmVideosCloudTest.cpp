// The alarm page against the demo cloud through the real media core: a
// camera's last days of alarms of both platforms, page by page with their
// thumbnails, and an SDK event's clip painted in the pop-up player.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/AlarmEventModel.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/VnCore.h"
#include "playback/AlarmVedioPage.h"
#include "playback/AlarmVediosSubPage.h"
#include "playback/AlarmVideoItemWidget.h"
#include "playback/WgtPlayBack.h"
#include "playback/ZRAlarmVedioPresenter.h"
#include "tests/media/DemoLogin.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/TipWatcher.h"
#include "tests/uikit/UiTestHelpers.h"
#include "uikit/QThumbnailLabel.h"
#include "videocell/WgtVideoItem.h"

#include <QDialog>
#include <QJsonArray>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <vector>

namespace {

using vntest::waitUntil;

// Both ids must be in the demo account, since SetUp waits until the camera cache holds each of
// them.
const QString kSdkCamera = QStringLiteral("sdk-demo-0001");
const QString kZrCamera = QStringLiteral("zr-demo-0001");

class AlarmVideosCloudTest : public vntest::MediaCloudTest {
protected:
    // The media core is a process-wide singleton shared by every test here.
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    void SetUp() override
    {
        prepare(kSdkCamera, QSize(64, 36));
        // Initialized only when video manager 0 is absent, so a later SetUp skips it.
        if (!core().getVideoManager(0))
            core().Initialize();
        // The login phone is taken from the first account in the demo cloud's fixture data.
        const QString phone = media->cloud()
                                  .fixtureData()
                                  .value(QStringLiteral("accounts"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value(QStringLiteral("phone"))
                                  .toString();
        // Login counts as done once both cameras are cached and the SDK token is non-empty.
        ASSERT_TRUE(logInToDemo(media->cloud(), phone, [] {
            CameraInfo info;
            return FindCameraInfo(kSdkCamera, &info) && FindCameraInfo(kZrCamera, &info)
                && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
        }));
        page = std::make_unique<AlarmVedioPage>();
        page->resize(1700, 1000);
        page->show();
        // The last six days and today so far.
        page->onStartTime(true);
        // The start is moved six days back from the end, which keeps the range under the page's
        // seven-day limit.
        page->onUpdateDateTime(page->endDateTime().addDays(-6));
    }
    void TearDown() override
    {
        // The player is closed before the page is destroyed.
        if (page)
            page->closePlayback();
        page.reset();
        // Waits up to 10 s for pooled queries to finish, so none runs after the page and session
        // are gone.
        waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000);
        // Logs out so the next SetUp logs in afresh.
        Base::CSingleton<VnDataCore>::Instance().Logout();
        ClearCameraInfo();
    }

    QList<AlarmVideoItemWidget*> rows() const { return page->list()->rows(); }
    // Every row shows a picture of its own, not the default one.
    bool thumbnailsShown() const
    {
        // False while no rows are shown; a picture of 39 × 48 counts as the default one.
        const auto all = rows();
        return !all.isEmpty() && std::all_of(all.begin(), all.end(), [](AlarmVideoItemWidget* row) {
            const QPixmap shown = row->picture()->pixmap(Qt::ReturnByValue);
            return !shown.isNull() && shown.size() != QSize(39, 48);
        });
    }
    // Newest and oldest start (or alarm time) on the page.
    std::pair<qint64, qint64> span() const
    {
        qint64 newest = 0;
        qint64 oldest = std::numeric_limits<qint64>::max();
        for (AlarmVideoItemWidget* row : rows()) {
            // Second-platform rows carry a record and use its alarm time, while SDK rows use their
            // event's start.
            const qint64 t = row->record() ? qint64(row->record()->alarmTime) : row->item().startTime;
            newest = std::max(newest, t);
            oldest = std::min(oldest, t);
        }
        // With no rows the pair is (0, max qint64).
        return { newest, oldest };
    }
    bool listed(int count) const
    {
        // Waits up to 20 s for the list page with exactly `count` rows.
        return waitUntil(
            [&] { return page->currentSubPage() == AlarmVedioPage::ListPage && rows().size() == count; }, 20000);
    }
    // A failed answer, and whether the next page (else a new search) asks for it.
    struct FailedReply {
        const char* name;
        QJsonObject reply;
        bool down;
    };
    static std::vector<FailedReply> commonFailures()
    {
        // The flags mix next-page and new-search requests, so both ways of asking meet a failure.
        return {
            { "HTTP 500", { { "httpStatus", 500 }, { "body", "server error" } }, false },
            { "not JSON", { { "body", "<html>busy</html>" } }, true },
            { "unknown code", { { "body", R"({"code":9999})" } }, false },
        };
    }
    // Queues `reply` for `path`, asks again (the next page with `down`, else a new search) and
    // gives the tip that tells of it, or "" when none showed.
    QString failedQueryTip(const QString& path, QJsonObject reply, bool down)
    {
        return failedQueryTip(path, std::move(reply),
            down ? page->list()->loadMoreDown() : page->findChild<QPushButton*>(QStringLiteral("btnSearch")));
    }
    // The same, asked by a click on `asking`.
    QString failedQueryTip(const QString& path, QJsonObject reply, QPushButton* asking)
    {
        // The path ties the queued reply to that request; if the cloud refuses it, the empty
        // result fails the caller's check.
        reply.insert(QStringLiteral("path"), path);
        if (!media->cloud().queueReply(reply))
            return QString();
        QString told;
        // Registered before the click so the modal tip is read and accepted instead of blocking.
        vntest::whenModal([&](QWidget* tip) {
            told = tip->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
            static_cast<QDialog*>(tip)->accept();
        });
        asking->click();
        // Waits up to 20 s; on timeout told stays empty.
        waitUntil([&] { return !told.isEmpty(); }, 20000);
        return told;
    }

    const QString kFailureTip = QStringLiteral("获取告警信息失败，请检查网络后重新搜索");
    std::unique_ptr<AlarmVedioPage> page;
};

TEST_F(AlarmVideosCloudTest, AnSdkCamerasWeekPagesWithThumbnailsAndPlaysAClip)
{
    page->setDeviceId(kSdkCamera);
    ASSERT_TRUE(listed(30));
    EXPECT_TRUE(waitUntil([&] { return thumbnailsShown(); }, 20000)) << "no thumbnails";
    const auto first = span();
    AlarmVediosSubPage* list = page->list();
    // Down appears once the reply says older events remain; up stays hidden on the first page.
    ASSERT_TRUE(waitUntil([&] { return !list->loadMoreDown()->isHidden(); }, 5000));
    EXPECT_TRUE(list->loadMoreUp()->isHidden());

    list->loadMoreDown()->click();
    // The next page is older: its newest entry precedes the first page's oldest.
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 30 && span().first < first.second; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !list->loadMoreUp()->isHidden(); }, 5000));
    list->loadMoreUp()->click();
    // Going back up restores exactly the first page's span.
    ASSERT_TRUE(waitUntil([&] { return span() == first; }, 20000));

    AlarmVideoItemWidget* row = rows().first();
    QTest::mousePress(row->picture(), Qt::LeftButton);
    WgtPlayBack* player = list->player();
    ASSERT_TRUE(player->isVisible());
    WgtVideoItem* cell = player->videoCell();
    auto page1 = [cell] { return cell->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(); };
    // The player cell switches to its SDK video page once the clip starts.
    ASSERT_TRUE(waitUntil([&] { return page1() == WgtVideoItem::SdkVideoPage; }, 20000)) << page1();
    QImage frame;
    EXPECT_TRUE(waitUntil(
        [&] {
            frame = cell->grab().toImage();
            // A uniform cell has equal pixels at centre and corner, so a difference means a frame
            // was drawn.
            return frame.pixel(frame.width() / 2, frame.height() / 2) != frame.pixel(1, 1);
        },
        15000))
        << "no frame was painted";
    player->on_pBtnClose_clicked();
    EXPECT_FALSE(player->isVisible());
}

TEST_F(AlarmVideosCloudTest, ASecondPlatformCamerasWeekPagesByAlarmIdWithThumbnails)
{
    page->setDeviceId(kZrCamera);
    ASSERT_TRUE(listed(30));
    EXPECT_TRUE(waitUntil([&] { return thumbnailsShown(); }, 20000)) << "no thumbnails";
    const auto first = span();
    AlarmVediosSubPage* list = page->list();
    EXPECT_FALSE(list->loadMoreDown()->isHidden());
    list->loadMoreDown()->click();
    // Second-platform pages step by alarm id, but each page still holds 30 rows and is older than
    // the one before.
    ASSERT_TRUE(listed(30));
    EXPECT_LT(span().first, first.second);
    EXPECT_FALSE(list->loadMoreUp()->isHidden());
    list->loadMoreUp()->click();
    ASSERT_TRUE(listed(30));
    EXPECT_EQ(span(), first);
    // Back on the first page, up hides again.
    EXPECT_TRUE(list->loadMoreUp()->isHidden());
}

TEST_F(AlarmVideosCloudTest, FailedSecondPlatformQueriesAreToldAndKeepTheListShown)
{
    page->setDeviceId(kZrCamera);
    ASSERT_TRUE(listed(30));
    const auto first = span();
    const QString path = QStringLiteral("/api/alarm/alarms/listFusion");
    std::vector<FailedReply> failures = commonFailures();
    // Truncated JSON, a non-list data field, and a list whose rows all lack an id or a numeric
    // alarm time are failures too, not empty results.
    failures.push_back({ "truncated", { { "body", R"({"code":0,"data":[{"alarmId":"x1","alarmTi)" } }, true });
    failures.push_back({ "data no list", { { "body", R"({"code":0,"data":"nope"})" } }, false });
    failures.push_back({ "rows all unusable",
        { { "body", R"({"code":0,"data":[3,null,{"alarmId":"x1"},{"alarmId":"x2","alarmTime":"1700000000000"}]})" } },
        true });
    AlarmVediosSubPage* list = page->list();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        const QStringList stack = page->presenter()->lastIdStack();
        // Each failure tip leaves the page, rows, id stack and button as they were.
        EXPECT_EQ(failedQueryTip(path, failure.reply, failure.down), kFailureTip);
        EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage) << "never the empty page";
        EXPECT_EQ(span(), first) << "the rows shown before stay";
        EXPECT_EQ(page->presenter()->lastIdStack(), stack) << "the walk stays where it was";
        EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("btnSearch"))->isEnabled());
    }
    // The next answer is used again.
    list->loadMoreDown()->click();
    ASSERT_TRUE(listed(30));
    const auto second = span();
    EXPECT_LT(second.first, first.second);
    // A failed step back keeps the second page and the way back to the first.
    const QStringList stack = page->presenter()->lastIdStack();
    ASSERT_FALSE(list->loadMoreUp()->isHidden());
    // A failed step up keeps the second page and its stack, so the following up still returns to
    // the first page.
    EXPECT_EQ(failedQueryTip(path, commonFailures().front().reply, list->loadMoreUp()), kFailureTip);
    EXPECT_EQ(span(), second);
    EXPECT_EQ(page->presenter()->lastIdStack(), stack);
    list->loadMoreUp()->click();
    ASSERT_TRUE(waitUntil([&] { return span() == first; }, 20000));
    EXPECT_TRUE(list->loadMoreUp()->isHidden());
}

// The SDK library hands an empty list also for a failed request; its result code tells the two apart.
TEST_F(AlarmVideosCloudTest, FailedSdkQueriesAreToldAndKeepTheListShown)
{
    page->setDeviceId(kSdkCamera);
    ASSERT_TRUE(listed(30));
    const auto first = span();
    AlarmVediosSubPage* list = page->list();
    ASSERT_TRUE(waitUntil([&] { return !list->loadMoreDown()->isHidden(); }, 5000));
    std::vector<FailedReply> failures = commonFailures();
    const auto sdkBody = [](const char* body) { return QJsonObject { { "body", body } }; };
    // Besides the shared failures, SDK replies count as failures when they lack data or events,
    // have non-object data or non-array events, hold only unusable rows, give times as strings, or
    // carry a non-boolean more flag.
    failures.push_back({ "no data", sdkBody(R"({"code":0})"), true });
    failures.push_back({ "data no object", sdkBody(R"({"code":0,"data":"nope"})"), false });
    failures.push_back({ "no list", sdkBody(R"({"code":0,"data":{"more":false}})"), true });
    failures.push_back({ "list no array", sdkBody(R"({"code":0,"data":{"events":"x"}})"), false });
    failures.push_back({ "rows all unusable", sdkBody(R"({"code":0,"data":{"events":[3,null,{"time":"x"}]}})"), true });
    failures.push_back({ "times as texts",
        sdkBody(R"({"code":0,"data":{"events":[{"eventId":"e1","start":"1700000000000","end":"1700000010000"}]}})"),
        false });
    failures.push_back(
        { "more no flag", sdkBody(R"({"code":0,"data":{"more":"yes","events":[{"eventId":"e1","start":1700000000000,
            "end":1700000010000}]}})"),
            true });
    for (const FailedReply& failure : failures) {
        SCOPED_TRACE(failure.name);
        EXPECT_EQ(failedQueryTip(QStringLiteral("/sdk/v1/events"), failure.reply, failure.down), kFailureTip);
        EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage) << "never the empty page";
        EXPECT_EQ(span(), first) << "the rows shown before stay";
        // A failed request adds no paging range.
        EXPECT_EQ(page->pageRanges().size(), 1u) << "the paging stays where it was";
        EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("btnSearch"))->isEnabled());
    }
    // After the failures, the next real reply pages down as usual.
    list->loadMoreDown()->click();
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 30 && span().first < first.second; }, 20000));
}

// The neighbours of those failures: the usable rows of a partly bad answer are
// shown, and a well-formed empty list is a time without alarms; neither is a failure.
TEST_F(AlarmVideosCloudTest, UsableRowsOfAPartlyBadAnswerAreShownAndAnEmptyListIsNoAlarms)
{
    // The partly bad bodies keep only rows with a non-empty id and numeric times, and on the SDK
    // side an end not before the start. That leaves e2 and e1, or a2 and a1, spanning
    // 1700000600000 to 1700000000000.
    const struct {
        QString deviceId;
        QString path;
        const char* partlyBad;
        const char* empty;
    } platforms[] = {
        { kSdkCamera, QStringLiteral("/sdk/v1/events"),
            R"({"code":0,"data":{"more":false,"events":[{"eventId":"e2","start":1700000600000,"end":1700000610000},
                3,null,{"eventId":"e9","start":"x"},{"eventId":"","start":1700000300000,"end":1700000310000},
                {"eventId":"e8","start":1700000300000,"end":1700000200000},
                {"eventId":"e1","start":1700000000000,"end":1700000010000}]}})",
            R"({"code":0,"data":{"events":[],"more":false}})" },
        { kZrCamera, QStringLiteral("/api/alarm/alarms/listFusion"),
            R"({"code":0,"data":[{"alarmId":"a2","alarmTime":1700000600000},3,null,{"alarmId":"a9"},
                {"alarmTime":1700000300000},{"alarmId":"a1","alarmTime":1700000000000}]})",
            R"({"code":0,"data":[]})" },
    };
    vntest::TipWatcher tips;
    for (const auto& platform : platforms) {
        SCOPED_TRACE(platform.path.toStdString());
        page->setDeviceId(platform.deviceId);
        // The device's real week shows first; the queued bodies then answer the next two searches.
        ASSERT_TRUE(listed(30));
        QPushButton* search = page->findChild<QPushButton*>(QStringLiteral("btnSearch"));

        ASSERT_TRUE(media->cloud().queueReply({ { "path", platform.path }, { "body", platform.partlyBad } }));
        search->click();
        // Only the two usable rows appear.
        ASSERT_TRUE(listed(2));
        EXPECT_EQ(span(), std::make_pair(qint64(1700000600000), qint64(1700000000000)));

        ASSERT_TRUE(media->cloud().queueReply({ { "path", platform.path }, { "body", platform.empty } }));
        search->click();
        // A well-formed empty list shows no alarms and frees the button.
        ASSERT_TRUE(waitUntil([&] { return page->currentSubPage() == AlarmVedioPage::NoAlarmPage; }, 20000));
        ASSERT_TRUE(waitUntil([&] { return search->isEnabled(); }, 5000));
    }
    // TipWatcher records every tip shown, and neither answer may raise one.
    EXPECT_TRUE(tips.texts.isEmpty()) << tips.texts.join(QLatin1Char('|')).toStdString();
}

} // namespace
