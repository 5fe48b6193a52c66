// The saved-file toasts: how long they stay, the preview of a picture that is
// still on its way, the fall-back picture and the "Open" button.
#include "liveview/WgtAlreadySave.h"
#include "liveview/WgtDownloadAlreadySave.h"
#include "platform/RecordingFileManager.h"

#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <memory>

namespace {

// Each test gets a fresh temporary folder for its pictures and a recording file manager installed
// in the platform layer, so the toasts' open requests can be read back through calls().
class SavedToastsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Every picture path is built inside this folder, so the test stops here if it could not
        // be created.
        ASSERT_TRUE(folder.isValid());
        // The platform layer and the fixture share the same manager, so what the toasts ask of it
        // shows up in files->calls().
        platform::setFileManager(files);
    }
    // Cleared so a later test never records into this fixture's manager.
    void TearDown() override { platform::setFileManager(nullptr); }

    // Saves a solid-colour RGB32 picture of the given size in the temporary folder and returns its
    // full path. A failed save is reported with EXPECT rather than ASSERT, so the test goes on and
    // its later checks show the effect.
    QString writePicture(const QString& name, QSize size, QColor colour)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(colour);
        const QString path = folder.filePath(name);
        EXPECT_TRUE(image.save(path));
        return path;
    }

    // grab() renders the widget off-screen, so a painted pixel can be read without depending on
    // the window system. Points are widget-local: (120, 75) is the centre of the 240x150 toast.
    static QColor pixel(QWidget& widget, QPoint point) { return widget.grab().toImage().pixelColor(point); }

    QTemporaryDir folder;
    std::shared_ptr<platform::RecordingFileManager> files = std::make_shared<platform::RecordingFileManager>();
};

TEST_F(SavedToastsTest, SnapshotToastStaysFiveSecondsFromItsLastNotice)
{
    WgtAlreadySave toast;
    EXPECT_EQ(toast.size(), QSize(240, 150));
    EXPECT_EQ(toast.hideTimer()->interval(), 5000);
    toast.hideTimer()->setTimerType(Qt::PreciseTimer); // so that the time left reads exactly
    toast.ShowToast();
    EXPECT_TRUE(toast.isVisible());
    // After 300 ms an unrestarted timer would have about 4700 ms left, below the 4900 checked
    // next, so this wait tells a restart from a carried-on countdown.
    QTest::qWait(300);
    toast.ShowToast(); // a second notice starts the time over
    EXPECT_TRUE(toast.isVisible());
    EXPECT_GT(toast.hideTimer()->remainingTime(), 4900);
    // The new 10 ms interval only takes effect at the next start, which is why ShowToast is called
    // again before waiting for the hide.
    toast.hideTimer()->setInterval(10);
    toast.ShowToast();
    QTRY_VERIFY_WITH_TIMEOUT(!toast.isVisible(), 2000);

    // The interval goes back to 5 s so the close click is not racing the timer; the click must
    // both hide the toast and stop its timer.
    toast.hideTimer()->setInterval(5000);
    toast.ShowToast();
    toast.findChild<QPushButton*>(QStringLiteral("pBtn_Close"))->click();
    EXPECT_FALSE(toast.isVisible());
    EXPECT_FALSE(toast.hideTimer()->isActive());
}

TEST_F(SavedToastsTest, PreviewWaitsForAPictureWithoutBlocking)
{
    WgtAlreadySave toast;
    toast.setPictureWait(5, 400);
    // The preview is told apart from the fallback by size, since every picture this test writes
    // has a size of its own.
    const QPixmap fallback(QStringLiteral(":/Oravin/Assets/Image/ico_log_tp.png"));
    ASSERT_FALSE(fallback.isNull());

    const QString late = folder.filePath(QStringLiteral("late.jpg"));
    toast.SetPicImage(late); // returns at once although the file is not there
    // While the file is missing the preview holds the fallback.
    EXPECT_EQ(toast.preview().size(), fallback.size());
    writePicture(QStringLiteral("late.jpg"), QSize(100, 60), Qt::red);
    // QTRY_COMPARE processes events while it polls, so the toast's wait can run and pick up the
    // file written after SetPicImage returned; 100x60 shows the real picture replaced the
    // fallback.
    QTRY_COMPARE_WITH_TIMEOUT(toast.preview().size(), QSize(100, 60), 2000);

    toast.setPictureWait(1, 3);
    // This file is never written, so after the short wait the preview must still be the fallback.
    toast.SetPicImage(folder.filePath(QStringLiteral("never.jpg")));
    QTest::qWait(50);
    EXPECT_EQ(toast.preview().size(), fallback.size());
}

TEST_F(SavedToastsTest, SmallPictureIsCentredAndWideOneFillsTheCard)
{
    WgtAlreadySave toast;
    toast.SetPicImage(writePicture(QStringLiteral("small.png"), QSize(40, 20), Qt::blue));
    // The 40x20 picture centred at (120, 75) spans x 100..139, so its centre reads blue.
    EXPECT_EQ(pixel(toast, QPoint(120, 75)).rgb(), QColor(Qt::blue).rgb());
    // x 60 lies left of the small picture, so it reads the card's own background colour.
    EXPECT_EQ(pixel(toast, QPoint(60, 75)).rgb(), QColor(0xED, 0xED, 0xED).rgb());

    // A 640x360 picture is wider than the card, so it is scaled to cover it across: pixels near
    // both edges (x 10 and x 229) read green.
    toast.SetPicImage(writePicture(QStringLiteral("wide.png"), QSize(640, 360), Qt::green));
    EXPECT_EQ(pixel(toast, QPoint(10, 75)).rgb(), QColor(Qt::green).rgb());
    EXPECT_EQ(pixel(toast, QPoint(229, 75)).rgb(), QColor(Qt::green).rgb());
}

TEST_F(SavedToastsTest, OpenShowsTheStoredPath)
{
    WgtAlreadySave toast;
    const QString picture = writePicture(QStringLiteral("shot.jpg"), QSize(8, 8), Qt::red);
    // The save toast is given a folder, so its Open button is expected to record "folder <path>",
    // while the strip below is given a file and records "file <path>".
    toast.SetPic(folder.path());
    toast.findChild<QPushButton*>(QStringLiteral("pBtn_Open"))->click();

    WgtDownloadAlreadySave strip;
    strip.SetFilePath(picture);
    strip.findChild<QPushButton*>(QStringLiteral("pBtn_Open"))->click();
    // Polling for up to 2 s lets the check hold whether the open requests are made at once or
    // later from the event loop.
    QTRY_COMPARE_WITH_TIMEOUT(files->calls().size(), 2, 2000);
    EXPECT_TRUE(files->calls().contains(QStringLiteral("folder ") + folder.path()));
    EXPECT_TRUE(files->calls().contains(QStringLiteral("file ") + picture));

    // Nothing to open does nothing.
    WgtDownloadAlreadySave empty;
    // This strip never got a path.
    empty.findChild<QPushButton*>(QStringLiteral("pBtn_Open"))->click();
    // The 50 ms wait gives a deferred request time to appear before the count is checked.
    QTest::qWait(50);
    EXPECT_EQ(files->calls().size(), 2);
}

TEST_F(SavedToastsTest, DownloadStripIsItsTextPlus100AndStaysEightSeconds)
{
    WgtDownloadAlreadySave strip;
    const auto* desc = strip.findChild<QLabel*>(QStringLiteral("lab_Desc"));
    EXPECT_EQ(desc->text(), QStringLiteral("已保存到本地相册"));
    // The width comes from the label's own font metrics, so the check holds for whatever font the
    // platform gives.
    EXPECT_EQ(strip.width(), desc->fontMetrics().horizontalAdvance(desc->text()) + 100);
    EXPECT_EQ(strip.height(), 48);
    EXPECT_EQ(strip.hideTimer()->interval(), 8000);
    strip.ShowToast();
    EXPECT_TRUE(strip.isVisible());
    EXPECT_TRUE(strip.hideTimer()->isActive());
    strip.hideTimer()->setInterval(10);
    strip.ShowToast();
    QTRY_VERIFY_WITH_TIMEOUT(!strip.isVisible(), 2000);
}

} // namespace
