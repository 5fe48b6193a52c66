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

const QString kSdkCamera = QStringLiteral("sdk-demo-0001");
const QString kZrCamera = QStringLiteral("zr-demo-0001");

class AlarmVideosCloudTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    void SetUp() override
    {
        prepare(kSdkCamera, QSize(64, 36));
        if (!core().getVideoManager(0))
            core().Initialize();
        const QString phone = media->cloud()
                                  .fixtureData()
                                  .value(QStringLiteral("accounts"))
                                  .toArray()
                                  .first()
                                  .toObject()
                                  .value(QStringLiteral("phone"))
                                  .toString();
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
        page->onUpdateDateTime(page->endDateTime().addDays(-6));
    }
    void TearDown() override
    {
        if (page)
            page->closePlayback();
        page.reset();
        waitUntil([] { return QThreadPool::globalInstance()->activeThreadCount() == 0; }, 10000);
        Base::CSingleton<VnDataCore>::Instance().Logout();
        ClearCameraInfo();
    }

    QList<AlarmVideoItemWidget*> rows() const { return page->list()->rows(); }
    // Every row shows a picture of its own, not the default one.
    bool thumbnailsShown() const
    {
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
            const qint64 t = row->record() ? qint64(row->record()->alarmTime) : row->item().startTime;
            newest = std::max(newest, t);
            oldest = std::min(oldest, t);
        }
        return { newest, oldest };
    }
    bool listed(int count) const
    {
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
        reply.insert(QStringLiteral("path"), path);
        if (!media->cloud().queueReply(reply))
            return QString();
        QString told;
        vntest::whenModal([&](QWidget* tip) {
            told = tip->findChild<QLabel*>(QStringLiteral("lab_Desc"))->text();
            static_cast<QDialog*>(tip)->accept();
        });
        asking->click();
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
    ASSERT_TRUE(waitUntil([&] { return !list->loadMoreDown()->isHidden(); }, 5000));
    EXPECT_TRUE(list->loadMoreUp()->isHidden());

    list->loadMoreDown()->click();
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 30 && span().first < first.second; }, 20000));
    ASSERT_TRUE(waitUntil([&] { return !list->loadMoreUp()->isHidden(); }, 5000));
    list->loadMoreUp()->click();
    ASSERT_TRUE(waitUntil([&] { return span() == first; }, 20000));

    AlarmVideoItemWidget* row = rows().first();
    QTest::mousePress(row->picture(), Qt::LeftButton);
    WgtPlayBack* player = list->player();
    ASSERT_TRUE(player->isVisible());
    WgtVideoItem* cell = player->videoCell();
    auto page1 = [cell] { return cell->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(); };
    ASSERT_TRUE(waitUntil([&] { return page1() == WgtVideoItem::SdkVideoPage; }, 20000)) << page1();
    QImage frame;
    EXPECT_TRUE(waitUntil(
        [&] {
            frame = cell->grab().toImage();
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
    ASSERT_TRUE(listed(30));
    EXPECT_LT(span().first, first.second);
    EXPECT_FALSE(list->loadMoreUp()->isHidden());
    list->loadMoreUp()->click();
    ASSERT_TRUE(listed(30));
    EXPECT_EQ(span(), first);
    EXPECT_TRUE(list->loadMoreUp()->isHidden());
}

TEST_F(AlarmVideosCloudTest, FailedSecondPlatformQueriesAreToldAndKeepTheListShown)
{
    page->setDeviceId(kZrCamera);
    ASSERT_TRUE(listed(30));
    const auto first = span();
    const QString path = QStringLiteral("/api/alarm/alarms/listFusion");
    std::vector<FailedReply> failures = commonFailures();
    failures.push_back({ "truncated", { { "body", R"({"code":0,"data":[{"alarmId":"x1","alarmTi)" } }, true });
    failures.push_back({ "data no list", { { "body", R"({"code":0,"data":"nope"})" } }, false });
    AlarmVediosSubPage* list = page->list();
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        const QStringList stack = page->presenter()->lastIdStack();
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
    for (const FailedReply& failure : commonFailures()) {
        SCOPED_TRACE(failure.name);
        EXPECT_EQ(failedQueryTip(QStringLiteral("/sdk/v1/events"), failure.reply, failure.down), kFailureTip);
        EXPECT_EQ(page->currentSubPage(), AlarmVedioPage::ListPage) << "never the empty page";
        EXPECT_EQ(span(), first) << "the rows shown before stay";
        EXPECT_EQ(page->pageRanges().size(), 1u) << "the paging stays where it was";
        EXPECT_TRUE(page->findChild<QPushButton*>(QStringLiteral("btnSearch"))->isEnabled());
    }
    list->loadMoreDown()->click();
    ASSERT_TRUE(waitUntil([&] { return rows().size() == 30 && span().first < first.second; }, 20000));
}

} // namespace
