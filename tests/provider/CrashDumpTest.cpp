/*
 * Starts dump capture, raises SIGSEGV inside EXPECT_DEATH so that only the death-test child dies,
 * then in the parent requires exactly one crash_*.txt file in the log folder. That file must name
 * the signal, hold a backtrace and name the test executable.
 */
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/CaptureDump.h"

#include <csignal>

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

TEST(CrashDumpDeathTest, CrashLeavesReadableBacktraceInLogFolder)
{
    auto& dump = Base::CSingleton<Base::CCaptureDump>::Instance();
    // The empty pattern accepts any message on the way out; only the death itself is required.
    EXPECT_DEATH(
        {
            dump.StartGenerateMiniDump();
            std::raise(SIGSEGV);
        },
        "");

    const QStringList crashes = QDir(Base::GetLogPath()).entryList({QStringLiteral("crash_*.txt")}, QDir::Files);
    ASSERT_EQ(crashes.size(), 1);
    QFile file(QDir(Base::GetLogPath()).filePath(crashes.first()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("Segmentation fault")) << text.constData();
    EXPECT_TRUE(text.contains("backtrace:")) << text.constData();
    EXPECT_TRUE(text.contains("test_provider")) << "frames name the executable";
}
