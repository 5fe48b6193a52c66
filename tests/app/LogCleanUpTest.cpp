/*
 * Checks that building the login dialog starts the log cleaner. A log file is made to look 30 days
 * old through setFileTime. After the dialog is built and the thread pool's work is done, the
 * cleaner must be rescanning and the file must be gone.
 */
#include "foundation/VnDeleteLog.h"
#include "mainwindow/WgtLogin.h"
#include "provider/logbase/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QTest>
#include <QThreadPool>
#include <gtest/gtest.h>

// The login dialog starts the clean-up of old logs, which then repeats on its timer.
TEST(LogCleanUp, TheLoginDialogSchedulesIt)
{
    auto& cleaner = VnDeleteLog::Instance();
    ASSERT_FALSE(cleaner.isRescanning());
    QDir().mkpath(Base::GetLogPath());
    const QString old = QDir(Base::GetLogPath()).filePath(QStringLiteral("vornVms_2020-01-01.log"));
    QFile file(old);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    cleaner.setFileTime([](const QFileInfo&) { return QDateTime::currentDateTime().addDays(-30); });

    WgtLogin login;
    QThreadPool::globalInstance()->waitForDone();
    EXPECT_TRUE(QTest::qWaitFor([&] { return cleaner.isRescanning(); }, 2000));
    EXPECT_FALSE(QFile::exists(old));
    // Clears the injected age function so that later tests are not affected by it.
    cleaner.setFileTime({});
}
