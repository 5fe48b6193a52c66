/*
 * Exercises MgrDevThumbnail, ThumbnailTask and ThumbnailThreadPool. One group of tests gives the
 * manager capture functions and a clock of its own: every capture goes through a counting wrapper
 * that records the device id and then returns whatever `answer` yields, and every
 * signalAddThumbnail emission is kept as an Announcement. Through these the tests check how ids
 * map to files, that only stored files are loaded, that one capture per device runs at a time,
 * that SDK captures are throttled and that failed captures back off. Another group runs against a
 * MediaCloud started once per suite. A last test checks the pool's singleton and its limit on
 * concurrent tasks.
 */
#include "cloud/ZRHttpData.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/AppFolders.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/MgrDevThumbnail.h"
#include "media/ThumbnailTask.h"
#include "media/ThumbnailThreadPool.h"
#include "tests/mediaengine/MediaTestSupport.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QMutex>
#include <QSemaphore>
#include <QThreadPool>

#include <atomic>
#include <thread>
#include <vector>

using vntest::MediaCloud;
using vntest::waitUntil;

namespace {

// Encodes an 8x8 dark-green image as JPEG in memory, giving valid picture bytes both for capture
// answers and for files written into the thumbnail folder.
QByteArray jpegBytes()
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

// Puts the device into the camera cache so the manager has a CameraInfo to capture from; these
// tests use factoryType 0 for SDK devices and 3 for second-platform devices.
void cacheDevice(const QString& id, int factoryType)
{
    CameraInfo info;
    info.deviceId = id;
    info.factoryType = factoryType;
    SetCameraInfo(id, info);
}

// One emission of signalAddThumbnail; nullPicture holds picture.isNull(), so a success without a
// picture can be told apart.
struct Announcement {
    QString deviceId;
    bool success = false;
    bool nullPicture = true;
};

// A manager whose captures are counted per device and answered by `answer`.
class ThumbnailManagerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        QObject::connect(&manager, &MgrDevThumbnail::signalAddThumbnail, [this](QString id, QPixmap picture, bool ok) {
            announced.push_back({ id, ok, picture.isNull() });
        });
        // The same wrapper is given as both capture sources, so `calls` counts captures of either
        // platform in the order they ran, while the actual bytes still come from `answer`.
        auto counted = [this](const CameraInfo& device) {
            {
                QMutexLocker lock(&callsMutex);
                calls.push_back(device.deviceId);
            }
            return answer(device);
        };
        manager.setCaptureSources(counted, counted);
        // A 60000 ms backoff read from `now`, so tests move time forward by adding to `now`
        // instead of sleeping.
        manager.setFailureBackoff(60000, [this] { return now.load(); });
    }

    // Requests a capture and waits for its announcement, if one comes.
    bool captureOnce(const QString& id, int timeoutMs = 2000)
    {
        // The announcement count before the request; only a new emission makes the wait below
        // succeed.
        const size_t before = announced.size();
        manager.RequestAddSelfThumbnail(id);
        // The announcement can arrive after the task has finished, so the method then polls for up
        // to timeoutMs. It returns false when nothing is announced, which the backoff test relies
        // on for refused requests.
        manager.waitForTasks();
        return waitUntil([&] { return announced.size() > before; }, timeoutMs);
    }

    MgrDevThumbnail manager;
    // By default every capture succeeds with a valid JPEG; tests replace it before their requests.
    std::function<QByteArray(const CameraInfo&)> answer = [](const CameraInfo&) { return jpegBytes(); };
    // Captures can run on several threads at once, so each push onto `calls` takes this mutex.
    QMutex callsMutex; // captures run on up to three threads
    std::vector<QString> calls;
    std::vector<Announcement> announced;
    // Starts at 1000 and only moves forward when a test adds to it.
    std::atomic<qint64> now { 1000 };
};

} // namespace

// The cases expect separators and colons to become underscores, and a leading run of dots to
// become underscores too. For example, "../../etc/passwd" gives "___.._etc_passwd.jpg": the inner
// ".." stays, but with no separator left it can no longer climb out of the folder.
TEST(ThumbnailPath, StaysInsideTheThumbnailFolder)
{
    const QString folder = QDir::cleanPath(QString::fromStdString(GetThumbnailDir()));
    struct Case {
        QString deviceId;
        QString fileName;
    };
    const std::vector<Case> cases = {
        { "cam-0001", "cam-0001.jpg" },
        { "gb_GB_0001", "gb_GB_0001.jpg" },
        { "../../etc/passwd", "___.._etc_passwd.jpg" },
        { "/abs/path", "_abs_path.jpg" },
        { "c:\\win\\x", "c__win_x.jpg" },
        { "..", "__.jpg" },
    };
    for (const Case& c : cases) {
        const QString path = MgrDevThumbnail::thumbnailPath(c.deviceId);
        EXPECT_EQ(QFileInfo(path).absolutePath(), folder) << c.deviceId.toStdString();
        EXPECT_EQ(QFileInfo(path).fileName(), c.fileName) << c.deviceId.toStdString();
    }
    // An empty id has no path at all, rather than a path to ".jpg".
    EXPECT_TRUE(MgrDevThumbnail::thumbnailPath(QString()).isEmpty());
}

TEST_F(ThumbnailManagerTest, LoadsTheStoredFileAndNothingOutsideTheFolder)
{
    const QString id = QStringLiteral("dev_gb_0007");
    manager.RequestThumbnail(id); // no file yet: nothing, and the id is free again at once
    manager.waitForTasks();
    // Lets any announcement that was posted be delivered before the check that none came.
    QCoreApplication::processEvents();
    EXPECT_TRUE(announced.empty());

    QFile file(MgrDevThumbnail::thumbnailPath(id));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(jpegBytes());
    file.close();
    manager.RequestThumbnail(id);
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 1; }, 2000));
    EXPECT_TRUE(announced[0].success);
    EXPECT_FALSE(announced[0].nullPicture);
    // The loaded picture is also kept by the manager, not only sent with the signal.
    EXPECT_FALSE(manager.GetThumbnail(id).isNull());

    // A picture beside the folder is out of reach of a crafted id.
    QDir parent(QString::fromStdString(GetThumbnailDir()));
    parent.cdUp();
    QFile outside(parent.filePath("secret.jpg"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write(jpegBytes());
    outside.close();
    // By the mapping above this becomes "___secret.jpg" inside the folder, which does not exist,
    // so nothing is announced and the count stays at 1.
    manager.RequestThumbnail("../secret");
    manager.waitForTasks();
    QCoreApplication::processEvents();
    EXPECT_EQ(announced.size(), 1u);
    EXPECT_TRUE(manager.GetThumbnail("../secret").isNull());
    // RequestThumbnail only reads stored files; it never asks a capture source.
    EXPECT_TRUE(calls.empty());
}

TEST_F(ThumbnailManagerTest, OneCapturePerDeviceWhileOneIsPending)
{
    cacheDevice("pend-a", 0);
    cacheDevice("pend-b", 3);
    QSemaphore gate;
    // Every capture blocks on the semaphore until the test hands out a permit, so the first
    // capture of pend-a is still pending when the repeated requests arrive.
    answer = [&gate](const CameraInfo&) {
        gate.acquire();
        return jpegBytes();
    };
    manager.RequestAddSelfThumbnail("pend-a");
    manager.RequestAddSelfThumbnail("pend-a");
    manager.RequestAddSelfThumbnail("pend-b");
    manager.RequestAddSelfThumbnail("pend-a");
    // Two permits: one for the single pend-a capture and one for pend-b. The second and fourth
    // requests were dropped while pend-a was pending, so only two announcements come.
    gate.release(2);
    manager.waitForTasks();
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }, 2000));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pend-a"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pend-b"), 1);
    EXPECT_FALSE(manager.GetThumbnail("pend-a").isNull());

    // Finished: the device may be captured again.
    gate.release(1);
    // The one permit released above is taken by this capture; without it the capture would block
    // and the wait would time out.
    ASSERT_TRUE(captureOnce("pend-a"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "pend-a"), 2);
}

TEST_F(ThumbnailManagerTest, SdkThrottleCapturesSixThenSkipsEleven)
{
    cacheDevice("throttle-sdk", 0);
    for (int request = 1; request <= 18; ++request) {
        ASSERT_TRUE(captureOnce("throttle-sdk")) << request;
        // The clock never moves here, so the pattern depends only on the request count: requests 1
        // to 6 capture, 7 to 17 are skipped, and 18 captures again.
        const bool captured = request <= 6 || request == 18;
        // Worked values: request 4 expects 4 calls, request 10 expects 6, and request 18 expects
        // 7.
        EXPECT_EQ(calls.size(), size_t(request <= 6 ? request : request < 18 ? 6 : 7)) << request;
        // Skipped requests still report success, with no picture.
        EXPECT_TRUE(announced.back().success) << request;
        EXPECT_EQ(announced.back().nullPicture, !captured) << request;
    }
    // Second-platform captures are not throttled.
    cacheDevice("throttle-zr", 3);
    for (int request = 0; request < 12; ++request)
        ASSERT_TRUE(captureOnce("throttle-zr"));
    // All twelve requests reach the capture source; none are skipped as for the SDK device above.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "throttle-zr"), 12);
}

TEST_F(ThumbnailManagerTest, CaptureWithoutPictureIsNotRepeatedWithinTheBackoff)
{
    cacheDevice("dark-sdk", 0);
    cacheDevice("dark-zr", 3);
    answer = [](const CameraInfo& device) {
        // Empty bytes from the SDK device and bytes that do not decode from the other device both
        // count as a failed capture.
        return device.deviceId == "dark-sdk" ? QByteArray() : QByteArray("not a picture");
    };
    for (const QString id : { "dark-sdk", "dark-zr", "never-cached" }) {
        ASSERT_TRUE(captureOnce(id)) << id.toStdString();
        EXPECT_FALSE(announced.back().success) << id.toStdString();
        EXPECT_TRUE(manager.GetThumbnail(id).isNull());
    }
    ASSERT_EQ(calls.size(), 2u); // an id that is not cached has nothing to capture from

    // 59999 ms after the failures, both devices are still inside the 60000 ms backoff. No capture
    // runs and no announcement comes, so each wait gives up after 100 ms.
    now += 59999;
    EXPECT_FALSE(captureOnce("dark-sdk", 100));
    EXPECT_FALSE(captureOnce("dark-zr", 100));
    EXPECT_EQ(calls.size(), 2u);

    // The total advance is now exactly 60000 ms (1000 to 61000), which is enough for a capture to
    // run again.
    now += 1;
    answer = [](const CameraInfo&) { return jpegBytes(); };
    ASSERT_TRUE(captureOnce("dark-sdk"));
    EXPECT_TRUE(announced.back().success);
    EXPECT_FALSE(manager.GetThumbnail("dark-sdk").isNull());
    EXPECT_EQ(calls.size(), 3u);
}

class ThumbnailCloudTest : public ::testing::Test {
protected:
    // One cloud is started for the whole suite and deleted after its last test; a failed start
    // fails the first test of the suite.
    static void SetUpTestSuite()
    {
        media = new MediaCloud;
        QString error;
        ASSERT_TRUE(media->start(&error)) << error.toStdString();
    }
    static void TearDownTestSuite()
    {
        delete media;
        media = nullptr;
    }
    void SetUp() override
    {
        // Set before every test, since EventPicturesArriveAtTheHub leaves a wrong token behind.
        Base::CSingleton<ZRHttpData>::Instance().setSdkToken(QString::fromStdString(media->sdkToken()));
        cacheDevice(MediaCloud::kOnlineDevice, 0);
        // Cached like a real SDK device, so a capture is attempted, but the cloud has no such
        // device.
        cacheDevice("sdk-unknown-0099", 0);
    }

    static MediaCloud* media;
};

MediaCloud* ThumbnailCloudTest::media = nullptr;

TEST_F(ThumbnailCloudTest, DeviceCaptureFromTheCloud)
{
    MgrDevThumbnail manager;
    std::vector<Announcement> announced;
    QObject::connect(&manager, &MgrDevThumbnail::signalAddThumbnail, [&](QString id, QPixmap picture, bool ok) {
        announced.push_back({ id, ok, picture.isNull() });
    });
    manager.RequestAddSelfThumbnail(MediaCloud::kOnlineDevice);
    manager.RequestAddSelfThumbnail("sdk-unknown-0099");
    ASSERT_TRUE(waitUntil([&] { return announced.size() == 2; }, 10000));
    for (const Announcement& a : announced) {
        // Only the device the cloud knows yields a success and a stored picture; the unknown one
        // is announced as a failure.
        const bool known = a.deviceId == MediaCloud::kOnlineDevice;
        EXPECT_EQ(a.success, known) << a.deviceId.toStdString();
        EXPECT_EQ(manager.GetThumbnail(a.deviceId).isNull(), !known) << a.deviceId.toStdString();
    }
}

TEST_F(ThumbnailCloudTest, EventPicturesArriveAtTheHub)
{
    std::vector<std::pair<QString, bool>> pictures;
    QObject context;
    // The connection is made with `context` as its receiver, so it is removed when the test
    // returns and the lambda never writes to the destroyed `pictures`.
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalThumbnail, &context,
        [&](QString eventId, QPixmap picture) { pictures.emplace_back(eventId, picture.isNull()); });
    EventItem event;
    event.eventId = "event-0001";
    event.eventName = "motion";
    QThreadPool::globalInstance()->start(new ThumbnailTask(event, MediaCloud::kOnlineDevice));
    ASSERT_TRUE(waitUntil([&] { return !pictures.empty(); }, 10000));
    EXPECT_EQ(pictures[0].first, "event-0001");
    EXPECT_FALSE(pictures[0].second);

    // A refused picture announces nothing.
    Base::CSingleton<ZRHttpData>::Instance().setSdkToken("sdk+wrong+token");
    QThreadPool::globalInstance()->start(new ThumbnailTask(event, MediaCloud::kOnlineDevice));
    // Waits for the task to finish, then delivers any posted signal, so a picture sent by mistake
    // would be counted before the check.
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    EXPECT_EQ(pictures.size(), 1u);
}

TEST(ThumbnailThreadPoolTest, OneInstanceRunsAtMostFiveFetchesAtOnce)
{
    std::vector<ThumbnailThreadPool*> seen(8, nullptr);
    {
        std::vector<std::thread> threads;
        for (auto& slot : seen)
            threads.emplace_back([&slot] { slot = ThumbnailThreadPool::instance(); });
        for (auto& thread : threads)
            thread.join();
    }
    for (ThumbnailThreadPool* pool : seen)
        EXPECT_EQ(pool, ThumbnailThreadPool::instance());

    ThumbnailThreadPool* pool = ThumbnailThreadPool::instance();
    std::atomic<int> running { 0 };
    std::atomic<int> most { 0 };
    std::atomic<int> finished { 0 };
    QSemaphore release;
    constexpr int kTasks = 12;
    for (int i = 0; i < kTasks; ++i) {
        // Each task counts itself as running, raises `most` to the highest count it has seen, and
        // then blocks until the test releases it.
        pool->start(QRunnable::create([&] {
            const int now = ++running;
            int seenMost = most.load();
            // On failure compare_exchange_weak reloads seenMost with the current value, so the
            // loop ends once `most` is at least `now` or the store succeeds.
            while (now > seenMost && !most.compare_exchange_weak(seenMost, now)) { }
            release.acquire();
            --running;
            ++finished;
        }));
    }
    // Since no task can finish before the release, `running` stops at the pool's limit while the
    // remaining tasks wait in the queue.
    ASSERT_TRUE(waitUntil([&] { return running.load() == ThumbnailThreadPool::kMaxThreads; }, 5000));
    // One permit for every task, including those still queued, so all twelve can finish.
    release.release(kTasks);
    EXPECT_TRUE(pool->waitForDone());
    EXPECT_EQ(finished.load(), kTasks);
    // The peak reached the limit but never went past it.
    EXPECT_EQ(most.load(), ThumbnailThreadPool::kMaxThreads);
}
