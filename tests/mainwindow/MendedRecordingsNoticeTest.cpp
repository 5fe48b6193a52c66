// Recordings a crash cut short and the start mended are told once, over the
// main window, naming the files they were kept as.
#include "mainwindow/MendedRecordingsNotice.h"

#include "foundation/CSignalCtrlMsg.h"

#include "NoticeWatcher.h"

#include <QWidget>

#include <gtest/gtest.h>

#include <utility>

namespace {

TEST(MendedRecordingsNotice, MendedRecordingsAreToldOnceWithTheirFilesOnceTheWindowIsUp)
{
    QStringList mended { QStringLiteral("/rec/门-1.mp4"), QStringLiteral("/rec/door-2.mp4") };
    QWidget window;
    MendedRecordingsNotice notice(&window, [&mended] { return std::exchange(mended, QStringList()); });
    NoticeWatcher notices;
    notice.check();
    EXPECT_TRUE(notices.texts.isEmpty()) << "not over a hidden window";
    window.show();
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalRecordingsMended();
    ASSERT_EQ(notices.texts.size(), 1);
    const QString shown = notices.texts.first();
    EXPECT_EQ(shown, QStringLiteral("客户端上次在录像时意外退出，已录下的内容已保存在 /rec：门-1.mp4 等另外 1 个文件"));
    notice.check();
    EXPECT_EQ(notices.texts.size(), 1) << "told once";

    EXPECT_EQ(MendedRecordingsNotice::text({ QStringLiteral("/rec/门-1.mp4") }),
        QStringLiteral("客户端上次在录像时意外退出，已录下的内容已保存为 /rec/门-1.mp4"));
}

} // namespace
