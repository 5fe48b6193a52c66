/*
 * Tests how remote pictures reach a QLabel or a MemberInfoModel through ZRWebImage and
 * ZRWebImageManager, with the demo cloud serving the pictures and delaying or emptying replies.
 * loadToLabel returns at once and the picture lands later, so tests poll with waitFor while the
 * event loop runs and count the requests the cloud recorded. Downloads are cached on disk by URL;
 * SetUp removes the cached copies of the four pictures used, so each test starts with a real
 * fetch. The cases cover the cache, late answers, timeouts, a reply size cap and refusal of
 * non-https addresses.
 */
#include "tests/cloud/DemoCloudTest.h"

#include "provider/sharedata/VnLocalConfig.h"
#include "webimage/MemberInfoModel.h"
#include "webimage/ZRWebImage.h"
#include "webimage/ZRWebImageManager.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

#include <functional>

namespace {

class WebImageTest : public DemoCloudTest {
protected:
    void SetUp() override
    {
        DemoCloudTest::SetUp();
        for (const char* name : { "snap-0001.png", "person-0001.png", "snap-0002.png", "person-0002.png" })
            QFile::remove(ZRWebImageManager::cachePath(pictureUrl(name)));
    }
    void TearDown() override
    {
        // The wait is a static setting shared by all tests; the tests that shorten it rely on this
        // reset.
        ZRWebImageManager::setWaitMs(ZRWebImageManager::kDefaultWaitMs);
        DemoCloudTest::TearDown();
    }
    // An absolute address on the demo cloud; root() already ends with a slash.
    static QString pictureUrl(const char* name)
    {
        return cloud().root() + QStringLiteral("gw/pictures/") + QLatin1String(name);
    }
    // The form the cloud records requests under, with a leading slash, as passed to countRequests.
    static QString picturePath(const char* name) { return QStringLiteral("/gw/pictures/") + QLatin1String(name); }

    // Turns the event loop until the condition holds or 5 s pass.
    static bool waitFor(const std::function<bool()>& condition)
    {
        // The loop polls every 10 ms for up to 5000 ms; the final check lets a condition that
        // turns true right at the deadline still count.
        QDeadlineTimer deadline(5000);
        while (!condition() && !deadline.hasExpired())
            QTest::qWait(10);
        return condition();
    }
    static bool hasPicture(const QLabel& label) { return label.pixmap(Qt::ReturnByValue).isNull() == false; }
};

TEST_F(WebImageTest, LoadsIntoLabelThenReusesTheCachedFile)
{
    QLabel label;
    label.resize(16, 16);
    // The picture is scaled to the label's 16×16 size, ignoring aspect ratio.
    ASSERT_EQ(ZRWebImage::loadToLabel(pictureUrl("snap-0001.png"), &label, Qt::IgnoreAspectRatio, true), 0);
    ASSERT_TRUE(waitFor([&] { return hasPicture(label); }));
    const QImage shown = label.pixmap(Qt::ReturnByValue).toImage();
    EXPECT_EQ(shown.size(), QSize(16, 16));
    // Pixel (3, 3) holds the red of snap-0001.png.
    EXPECT_EQ(QColor(shown.pixel(3, 3)), QColor(200, 30, 30));
    EXPECT_EQ(countRequests(picturePath("snap-0001.png")), 1);

    // Cached now: shown before the call returns, and nothing is fetched.
    QLabel second;
    second.resize(8, 8);
    ASSERT_EQ(ZRWebImage::loadToLabel(pictureUrl("snap-0001.png"), &second, Qt::IgnoreAspectRatio, false), 0);
    // No waitFor here: a cached picture is set before loadToLabel returns.
    EXPECT_TRUE(hasPicture(second));
    // The short wait lets any stray request reach the cloud before the count is checked.
    QTest::qWait(100);
    EXPECT_EQ(countRequests(picturePath("snap-0001.png")), 1);
}

TEST_F(WebImageTest, LabelDeletedDuringDownloadIsLeftAlone)
{
    // The answer is held for 600 ms, so the label can be deleted before it arrives.
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), picturePath("person-0001.png") },
        { QStringLiteral("httpStatus"), 200 }, { QStringLiteral("delayMs"), 600 }, { QStringLiteral("code"), 0 } }));
    auto* label = new QLabel;
    label->resize(16, 16);
    ASSERT_EQ(ZRWebImage::loadToLabel(pictureUrl("person-0001.png"), label, Qt::IgnoreAspectRatio, true), 0);
    // The call returned while the server still holds the answer.
    EXPECT_FALSE(hasPicture(*label));
    // The label is deleted while its download is pending; the loader must not touch it when the
    // reply comes.
    delete label;
    EXPECT_TRUE(waitFor([] { return countRequests(picturePath("person-0001.png")) == 1; }));
    // 900 ms is past the 600 ms delay, so the late reply has been handled before the next load
    // starts.
    QTest::qWait(900);
    // The other picture still loads: the loader survived the lost label.
    QLabel next;
    next.resize(4, 4);
    ZRWebImage::loadToLabel(pictureUrl("snap-0002.png"), &next, Qt::IgnoreAspectRatio, true);
    EXPECT_TRUE(waitFor([&] { return hasPicture(next); }));
}

TEST_F(WebImageTest, AnEarlierAddressThatAnswersLateDoesNotReplaceTheLatest)
{
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), picturePath("snap-0001.png") },
        { QStringLiteral("delayMs"), 600 }, { QStringLiteral("code"), 0 } }));
    QLabel label;
    label.resize(8, 8);
    ZRWebImage::loadToLabel(pictureUrl("snap-0001.png"), &label, Qt::IgnoreAspectRatio, true);
    // The same label gets a new address while the first download is still held back, so the second
    // load supersedes the first.
    ZRWebImage::loadToLabel(pictureUrl("person-0002.png"), &label, Qt::IgnoreAspectRatio, true);
    ASSERT_TRUE(waitFor([&] { return hasPicture(label); }));
    // The first answer (no picture at all) comes after the second picture.
    EXPECT_TRUE(waitFor([] { return countRequests(picturePath("snap-0001.png")) == 1; }));
    QTest::qWait(900);
    ASSERT_TRUE(hasPicture(label));
    // The label still shows the blue of person-0002.png; the late, empty first answer did not
    // clear it.
    EXPECT_EQ(QColor(label.pixmap(Qt::ReturnByValue).toImage().pixel(3, 3)), QColor(30, 30, 200));
}

TEST_F(WebImageTest, TimeOutGivesAnEmptyPicture)
{
    // A 200 ms wait against the 1000 ms delay queued below.
    ZRWebImageManager::setWaitMs(200);
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { QStringLiteral("path"), picturePath("snap-0002.png") },
        { QStringLiteral("delayMs"), 1000 }, { QStringLiteral("code"), 0 } }));
    QLabel label;
    label.resize(8, 8);
    // A green pixmap set beforehand shows that the timeout clears the label rather than leaving
    // the old picture.
    QPixmap old(8, 8);
    old.fill(Qt::green);
    label.setPixmap(old);
    ZRWebImage::loadToLabel(pictureUrl("snap-0002.png"), &label, Qt::IgnoreAspectRatio, true);
    EXPECT_TRUE(waitFor([&] { return !hasPicture(label); }));
    // A timed-out download writes no cache file.
    EXPECT_FALSE(QFile::exists(ZRWebImageManager::cachePath(pictureUrl("snap-0002.png"))));
}

TEST_F(WebImageTest, APictureLargerThanTheReplyCapIsDropped)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    QByteArray bytes;
    // Without a cap, the picture is larger than 64 bytes.
    ZRWebImageManager::downloadImage(pictureUrl("snap-0001.png"), bytes);
    ASSERT_GT(bytes.size(), 64);
    config.SetValue(QStringLiteral("replyMaxBytes"), 64);
    ZRWebImageManager::downloadImage(pictureUrl("snap-0001.png"), bytes);
    // The cap is removed before the expectation, so a failure does not leave it set for later
    // tests.
    config.SetValue(QStringLiteral("replyMaxBytes"), QJsonValue());
    EXPECT_TRUE(bytes.isEmpty());
}

TEST_F(WebImageTest, OnlyHttpsAddressesAreFetched)
{
    // Where the plain address points: anything that connects here fetched in the clear.
    QTcpServer listener;
    // Port 0 lets the system pick a free port for the plain-http address.
    ASSERT_TRUE(listener.listen(QHostAddress::LocalHost, 0));
    ZRWebImageManager::setWaitMs(500);
    QLabel label;
    for (const QString& url : { QStringLiteral("http://127.0.0.1:%1/x.png").arg(listener.serverPort()),
             QStringLiteral("file:///etc/hostname"), QStringLiteral("ftp://127.0.0.1/x.png"), QStringLiteral("not a url"),
             QString() }) {
        // Each non-https address is refused with -1, and downloadImage empties the buffer preset
        // to "stale" instead of leaving the old bytes.
        EXPECT_EQ(ZRWebImage::loadToLabel(url, &label, Qt::IgnoreAspectRatio, true), -1) << url.toStdString();
        QByteArray bytes = "stale";
        ZRWebImageManager::downloadImage(url, bytes);
        EXPECT_TRUE(bytes.isEmpty());
    }
    // Allows up to 5 s for a connection to arrive; none may.
    waitFor([&] { return listener.hasPendingConnections(); });
    EXPECT_FALSE(listener.hasPendingConnections());
    EXPECT_FALSE(hasPicture(label));
    // The cache file name is 64 lower-case hex digits directly under cacheImgs.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("/cacheImgs/[0-9a-f]{64}$"))
                    .match(ZRWebImageManager::cachePath(QStringLiteral("https://example.invalid/a.png")))
                    .hasMatch());
}

TEST_F(WebImageTest, MemberRecordLoadsBothPictures)
{
    MemberInfoModel member;
    QSignalSpy picture(&member, &MemberInfoModel::pictureLoaded);
    QSignalSpy person(&member, &MemberInfoModel::personPictureLoaded);
    member.setPicUrl(pictureUrl("snap-0001.png"));
    member.setPersonPicUrl(pictureUrl("person-0002.png"));
    // Each setter starts its own download, and each signal fires exactly once.
    ASSERT_TRUE(waitFor([&] { return picture.count() == 1 && person.count() == 1; }));
    EXPECT_EQ(QColor(member.picture.toImage().pixel(0, 0)), QColor(200, 30, 30));
    EXPECT_EQ(QColor(member.personPicture.toImage().pixel(0, 0)), QColor(30, 30, 200));
}

} // namespace
