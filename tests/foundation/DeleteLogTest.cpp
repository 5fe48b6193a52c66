/*
 * Tests the log cleaner singleton. DeleteOldFiles removes files older than a number of days from a
 * folder tree. DeleteFiles runs a first scan on the global thread pool and then rescans on a
 * timer. DeleteLogFiles uses the log folder and the configured days. The fixture injects a fixed
 * clock and a file-time function that reads each file's age in days from its content, so ages are
 * exact whatever the file system records. The cleaner is a singleton, so TearDown clears its hooks
 * and resets its rescan interval before later tests.
 */
#include "foundation/VnDeleteLog.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/TempHome.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QThreadPool>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

const QDateTime kNow(QDate(2026, 3, 10), QTime(12, 0));

// Files whose age the test chooses: the age in days is written into each file.
class DeleteLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto& cleaner = Base::CSingleton<VnDeleteLog>::Instance();
        cleaner.setClock([] { return kNow; });
        // A file containing "8" dates from kNow minus 8 days.
        cleaner.setFileTime([](const QFileInfo& info) {
            QFile file(info.absoluteFilePath());
            file.open(QIODevice::ReadOnly);
            return kNow.addDays(-file.readAll().toInt());
        });
        root = QDir(home.path()).filePath("logs");
        QDir().mkpath(root);
    }
    // The cleaner outlives each test, so the injected hooks are cleared and the rescan interval
    // goes back to one day.
    void TearDown() override
    {
        auto& cleaner = Base::CSingleton<VnDeleteLog>::Instance();
        cleaner.setClock({});
        cleaner.setFileTime({});
        cleaner.setRescanIntervalMs(24 * 60 * 60 * 1000);
    }

    QString makeFile(const QString& relative, int ageDays)
    {
        const QString path = QDir(root).filePath(relative);
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray::number(ageDays));
        return path;
    }

    vntest::TempHome home;
    QString root;
};

} // namespace

TEST_F(DeleteLogTest, DeletesFilesOlderThanTheDaysInEveryFolderAndKeepsFolders)
{
    // With 7 days, the 8-day files go and the 6-day files stay, at both depths. The empty folder
    // checks that only files are removed.
    const QString old = makeFile("a.log", 8);
    const QString young = makeFile("b.log", 6);
    const QString oldNested = makeFile("sub/c.log", 8);
    const QString youngNested = makeFile("sub/d.log", 6);
    QDir().mkpath(QDir(root).filePath("empty"));

    EXPECT_TRUE(Base::CSingleton<VnDeleteLog>::Instance().DeleteOldFiles(root, 7));

    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(young));
    EXPECT_FALSE(QFile::exists(oldNested));
    EXPECT_TRUE(QFile::exists(youngNested));
    EXPECT_TRUE(QDir(QDir(root).filePath("empty")).exists());
    EXPECT_TRUE(QDir(QDir(root).filePath("sub")).exists());
}

TEST_F(DeleteLogTest, MissingFolderFails)
{
    EXPECT_FALSE(Base::CSingleton<VnDeleteLog>::Instance().DeleteOldFiles(QDir(root).filePath("none"), 7));
}

// Runs in the process's own home, so that the logger's folder outlives the test.
TEST(DeleteLogActiveFile, TheLogFileBeingWrittenIsNeverDeleted)
{
    VnLogInitialize("vornVms");
    VN_LOG_INFO("VnDataCore", "a line so that the file exists");
    const QString active = VnDeleteLog::activeLogFile();
    ASSERT_FALSE(active.isEmpty());
    ASSERT_TRUE(QFile::exists(active));
    const QString folder = QFileInfo(active).absolutePath();
    QFile old(QDir(folder).filePath("vornVms_2020-01-01.log"));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.close();

    // Every file counts as 30 days old, the active log included.
    auto& cleaner = Base::CSingleton<VnDeleteLog>::Instance();
    // With 0 days and every file aged 30 days, the active log would be deleted unless it is
    // exempt. The old file's removal shows the scan did run.
    cleaner.setFileTime([](const QFileInfo&) { return QDateTime::currentDateTime().addDays(-30); });
    const bool scanned = cleaner.DeleteOldFiles(folder, 0);
    // The hook is cleared before the checks, so a failed expectation still leaves the real file
    // time in place.
    cleaner.setFileTime({});

    EXPECT_TRUE(scanned);
    EXPECT_TRUE(QFile::exists(active));
    EXPECT_FALSE(old.exists());
}

TEST_F(DeleteLogTest, AgeIsTheCreationTimeWhereKnownElseTheLastChange)
{
    // The content age of 0 plays no part here: fileCreationTime is called directly, not through
    // the injected hook.
    const QString path = makeFile("x.log", 0);
    const QDateTime longAgo = QDateTime::currentDateTime().addDays(-40);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(longAgo, QFileDevice::FileModificationTime));
    file.close();

    const QFileInfo info(path);
    const QDateTime age = VnDeleteLog::fileCreationTime(info);
    // Birth time is valid only where the file system records it. Otherwise the modification time
    // set 40 days back must be used.
    if (info.birthTime().isValid())
        EXPECT_EQ(age, info.birthTime());
    else
        EXPECT_EQ(age.toSecsSinceEpoch(), longAgo.toSecsSinceEpoch());
}

TEST_F(DeleteLogTest, FirstScanOnThePoolThenRescansOnTheTimer)
{
    auto& cleaner = Base::CSingleton<VnDeleteLog>::Instance();
    cleaner.setRescanIntervalMs(20);
    const QString first = makeFile("first.log", 9);

    // The missing second folder must not stop the first one from being cleaned.
    cleaner.DeleteFiles({ root, QDir(root).filePath("missing") }, 7);
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_FALSE(QFile::exists(first));
    // One round of events runs before the rescan timer is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cleaner.isRescanning());

    // A file that turns old later is caught by a timed rescan.
    const QString later = makeFile("later.log", 10);
    // Waits at most 200 rounds of up to about 15 ms each for the 20 ms rescan to remove the
    // 10-day-old file.
    for (int i = 0; i < 200 && QFile::exists(later); ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(5);
    }
    EXPECT_FALSE(QFile::exists(later));
}

TEST_F(DeleteLogTest, TheLogFolderIsCleanedWithTheConfiguredDays)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // With 3 days kept, the 4-day file goes and the 2-day file stays. The setting is cleared again
    // afterwards.
    config.SetValue(QStringLiteral("logSaveDays"), 3);
    // makeFile writes under root, so pointing root at the log folder puts both files where
    // DeleteLogFiles looks.
    root = Base::GetLogPath();
    QDir().mkpath(root);
    const QString old = makeFile("vornVms_2026-03-06.log", 4);
    const QString young = makeFile("vornVms_2026-03-08.log", 2);

    Base::CSingleton<VnDeleteLog>::Instance().DeleteLogFiles();
    QThreadPool::globalInstance()->waitForDone();
    config.SetValue(QStringLiteral("logSaveDays"), QJsonValue());
    EXPECT_FALSE(QFile::exists(old));
    EXPECT_TRUE(QFile::exists(young));
}
