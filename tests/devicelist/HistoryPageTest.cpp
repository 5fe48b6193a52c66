// The browsing history: where its cards sit, what a released card starts in
// the grid of the real media core, and how often a missing picture is asked for.
#include "cloud/ZRHttpData.h"
#include "datacore/ModelHistory.h"
#include "datacore/VnDataCore.h"
#include "devicelist/DelegateHistory.h"
#include "devicelist/WgtHistory.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/MgrDevThumbnail.h"
#include "media/VideoLiveInfo.h"
#include "media/VnCore.h"
#include "uikit/EmptyList.h"

#include <QBuffer>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

TEST(HistoryGridTest, CardsPerRowAndCardPlacesFollowThePageWidth)
{
    const struct {
        int width;
        int columns;
    } widths[] = { { 100, 1 }, { 167, 1 }, { 168, 2 }, { 199, 2 }, { 200, 2 }, { 251, 2 }, { 252, 3 }, { 500, 5 } };
    for (const auto& c : widths)
        EXPECT_EQ(DelegateHistory::columnCount(c.width), c.columns) << c.width;

    // Cards are centred as a block, 98 pixels apart, closer (and narrower) before
    // a row gives up a card; none reaches past the page's edges.
    const struct {
        int width;
        int card;
        int x;
        int cardWidth;
    } places[] = { { 160, 0, 31, 90 }, { 168, 0, 0, 76 }, { 168, 1, 84, 76 }, { 188, 1, 94, 86 }, { 200, 0, 2, 90 },
        { 200, 1, 100, 90 }, { 294, 2, 196, 90 }, { 300, 0, 3, 90 } };
    for (const auto& c : places) {
        SCOPED_TRACE(c.width * 10 + c.card);
        const QRect picture = DelegateHistory::pictureRect(c.width, c.card, 40);
        EXPECT_EQ(picture, QRect(c.x, 50, c.cardWidth, 67));
        EXPECT_EQ(DelegateHistory::labelRect(c.width, c.card, 40), QRect(c.x, 124, c.cardWidth, 17));
        EXPECT_GE(picture.left(), 0);
        EXPECT_LE(picture.right(), c.width - 1);
    }
}

CameraInfo camera(const QString& id, int factoryType, int status)
{
    CameraInfo info;
    info.deviceId = id;
    info.name = id;
    info.factoryType = factoryType;
    info.status = status;
    SetCameraInfo(id, info);
    return info;
}

// The history page over a model of its own, entries oldest last.
class HistoryPageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        Base::CSingleton<ZRHttpData>::Instance().setPhone(QString());
        ClearCameraInfo();
    }
    void showPage(const QStringList& ids, int factoryType, int status, int width)
    {
        for (auto id = ids.rbegin(); id != ids.rend(); ++id)
            model.AddHistoryRecord(camera(*id, factoryType, status));
        page.listView()->setModel(&model);
        page.resize(width, 400);
        page.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    }
    int rowWidth() const { return page.listView()->viewport()->width(); }
    // Clicks the middle of card `card` of grid row `row`.
    void clickCard(int row, int card)
    {
        const QRect rowRect = page.listView()->visualRect(model.index(row, 0));
        const QPoint at = DelegateHistory::pictureRect(rowWidth(), card, rowRect.top()).center();
        QTest::mouseClick(page.listView()->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    }

    ModelHistory model;
    WgtHistory page;
};

QStringList grid()
{
    QStringList windows;
    for (int window = 0; window < 4; ++window)
        windows << (IsLivePlaying(window) ? GetVideoLiveDeviceId(window) : QString());
    return windows;
}

TEST_F(HistoryPageTest, AReleasedCardStartsItsDeviceInTheCurrentWindowOnce)
{
    VnCore& media = Base::CSingleton<VnCore>::Instance();
    if (!media.getVideoManager(0))
        media.Initialize();
    media.SetCurrentSplitScreenMode(2);
    // Switched off by their owner: they attach without asking anyone.
    showPage({ "first", "second", "third", "fourth" }, 0, 7, 294);
    ASSERT_EQ(DelegateHistory::columnCount(rowWidth()), 3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return model.entriesPerRow() == 3; }));

    clickCard(1, 1);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return grid() == QStringList({ "second", "", "", "" });
        },
        3000))
        << grid().join(QLatin1Char(',')).toStdString();
    clickCard(2, 0);
    ASSERT_TRUE(QTest::qWaitFor(
        [] {
            return grid() == QStringList({ "second", "fourth", "", "" });
        },
        3000))
        << grid().join(QLatin1Char(',')).toStdString();
    // Playing already: refused by the media core, nothing moves.
    clickCard(1, 1);
    // Past the last entry of the row and under a card's picture: nothing.
    clickCard(2, 1);
    QTest::qWait(200);
    EXPECT_EQ(grid(), QStringList({ "second", "fourth", "", "" }));
    media.StopAll();
}

QByteArray redJpeg()
{
    QImage image(32, 24, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

TEST_F(HistoryPageTest, APictureIsAskedForOncePerDeviceAndShowsWhenItComes)
{
    MgrDevThumbnail thumbnails;
    // Without the wait between failed captures, only the page keeps the count down.
    thumbnails.setFailureBackoff(0);
    std::mutex mutex;
    std::map<QString, int> captures;
    const QByteArray picture = redJpeg();
    thumbnails.setCaptureSources({}, [&](const CameraInfo& device) {
        std::lock_guard<std::mutex> lock(mutex);
        ++captures[device.deviceId];
        return device.deviceId == QLatin1String("shows") ? picture : QByteArray();
    });
    Base::CSingleton<VnDataCore>::Instance().setThumbnailManager(&thumbnails);
    // Second-platform cameras: every capture is a cloud request.
    showPage({ "offline", "shows" }, 3, 0, 220);

    for (int round = 0; round < 5; ++round) {
        page.listView()->viewport()->repaint();
        thumbnails.waitForTasks();
        QTest::qWait(50);
    }
    {
        std::lock_guard<std::mutex> lock(mutex);
        EXPECT_EQ(captures["offline"], 1);
        EXPECT_EQ(captures["shows"], 1);
    }
    ASSERT_FALSE(thumbnails.GetThumbnail(QStringLiteral("shows")).isNull());
    const QRect row = page.listView()->visualRect(model.index(1, 0));
    const QImage shown = page.listView()->viewport()->grab().toImage();
    EXPECT_GT(shown.pixelColor(DelegateHistory::pictureRect(rowWidth(), 1, row.top()).center()).red(), 200);
    EXPECT_EQ(shown.pixelColor(DelegateHistory::pictureRect(rowWidth(), 0, row.top()).topLeft() + QPoint(10, 10)),
        QColor(QStringLiteral("#EDEDED")));
    Base::CSingleton<VnDataCore>::Instance().setThumbnailManager(nullptr);
}

} // namespace
