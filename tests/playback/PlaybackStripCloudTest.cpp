// The strip over the playback cell against the demo cloud: a camera's recorded
// day arrives, a drag seeks through the real media core, and the cell paints
// the recording from the new time while the strip follows it.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "videocell/WgtVideoItem.h"
#include "media/PlaybackVedioSDKManager.h"
#include "media/VnCore.h"
#include "playback/WgtPlaybackControl.h"
#include "tests/media/DemoLogin.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSlider>
#include <QStackedWidget>
#include <QTest>
#include <QThreadPool>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using vntest::waitUntil;

const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
// A full hour of the demo's SDK day: every hour holds a five-minute section from its start.
constexpr qint64 kHour = 1700002800000;
constexpr qint64 kHourMs = 3600000;

class PlaybackStripCloudTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    void TearDown() override
    {
        core().StopPlayback();
        waitUntil([] { return core().singleTaskPool()->activeThreadCount() == 0; }, 10000);
        core().setPlaybackClock(nullptr);
        core().playbackSdkManager()->setClock(nullptr);
        Base::CSingleton<VnDataCore>::Instance().Logout();
        ClearCameraInfo();
    }

    // The "start" of each stream the SDK endpoint handed out, oldest first.
    QList<qint64> streamStarts()
    {
        QList<qint64> starts;
        for (const QJsonValue& entry : media->cloud().requests()) {
            const QJsonObject request = entry.toObject();
            const QString target = request.value(QStringLiteral("target")).toString();
            if (!target.contains(QStringLiteral("/sdk/v1/stream")))
                continue;
            QUrlQuery query(target.mid(target.indexOf('?') + 1));
            if (!query.hasQueryItem(QStringLiteral("start")))
                query = QUrlQuery(request.value(QStringLiteral("body")).toString());
            starts << query.queryItemValue(QStringLiteral("start")).toLongLong();
        }
        return starts;
    }

    int page() const { return cell.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(); }

    WgtVideoItem cell { nullptr, VnCore::kPlaybackWindow };
};

TEST_F(PlaybackStripCloudTest, DragOnTheStripPlaysTheRecordingFromTheNewTime)
{
    prepare(kSdkDevice, QSize(64, 36));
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
        return FindCameraInfo(kSdkDevice, &info) && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
    }));
    const qint64 now = kHour + 120000;
    core().setPlaybackClock([now] { return now; });
    core().playbackSdkManager()->setClock([now] { return now; });

    cell.resize(640, 360);
    auto* strip = new WgtPlaybackControl(&cell);
    strip->setGeometry(0, cell.height() - WgtPlaybackControl::kHeight, cell.width(), WgtPlaybackControl::kHeight);
    strip->setClock([now] { return now; });
    cell.show();
    core().attachPlaybackWindow(cell.videoWinId());
    core().attachPlaybackZrWindow(cell.zrVideoWinId());
    cell.bindVideoMgr(core().getPlaybackVideoManager(), core().getPlaybackZrVideoManager());

    core().setPlaybackDevice(kSdkDevice, QStringLiteral("Gate"), 1);
    // The day arrives: the strip may show and stands at the start of the last section.
    ASSERT_TRUE(waitUntil([&] { return strip->isShowEnabled(); }, 20000));
    EXPECT_EQ(strip->currentTime(), kHour);
    strip->showIfEnabled();
    EXPECT_TRUE(strip->isVisible());
    ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::SdkVideoPage; }, 20000)) << page();

    // Two hours a tick; 20 px to the right is 59 minutes earlier, into the section of the hour before.
    strip->findChild<QSlider*>(QStringLiteral("sld_TimeSpan"))->setValue(4);
    ASSERT_EQ(strip->width(), 640);
    const int centreX = (strip->width() - 154) / 2 + 13;
    QTest::mousePress(strip, Qt::LeftButton, Qt::NoModifier, QPoint(centreX, 20));
    QMouseEvent move(QEvent::MouseMove, QPointF(centreX + 20, 20), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(strip, &move);
    QTest::mouseRelease(strip, Qt::LeftButton, Qt::NoModifier, QPoint(centreX + 20, 20));
    const qint64 target = kHour - (20 * 720000 / (strip->width() - 154)) * 120;
    ASSERT_GT(target, kHour - kHourMs);
    ASSERT_LT(target, kHour - kHourMs + 300000);

    ASSERT_TRUE(waitUntil([&] { return !streamStarts().isEmpty() && streamStarts().last() == target; }, 20000))
        << "the player did not ask for the recording at the dragged time";
    ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::SdkVideoPage; }, 20000)) << page();
    // The cell paints frames and the strip follows the playing time from there.
    QImage first;
    ASSERT_TRUE(waitUntil(
        [&] {
            first = cell.grab(QRect(0, 0, cell.width(), cell.height() - WgtPlaybackControl::kHeight)).toImage();
            return first.pixel(first.width() / 2, first.height() / 2) != first.pixel(1, 1);
        },
        10000))
        << "no frame was painted";
    EXPECT_TRUE(waitUntil(
        [&] {
            return cell.grab(QRect(0, 0, cell.width(), cell.height() - WgtPlaybackControl::kHeight)).toImage() != first;
        },
        5000))
        << "the picture stands still";
    EXPECT_TRUE(
        waitUntil([&] { return strip->currentTime() > target && strip->currentTime() < target + 300000; }, 10000))
        << strip->currentTime();
}

} // namespace
