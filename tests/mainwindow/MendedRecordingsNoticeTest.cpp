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
    EXPECT_TRUE(shown.contains(QStringLiteral("已录下的内容已保存为"))) << shown.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("/rec/门-1.mp4\n/rec/door-2.mp4"))) << shown.toStdString();
    notice.check();
    EXPECT_EQ(notices.texts.size(), 1) << "told once";

    QStringList many;
    for (int i = 0; i < 8; ++i)
        many << QStringLiteral("/rec/%1.mp4").arg(i);
    const QString text = MendedRecordingsNotice::text(many);
    EXPECT_TRUE(text.contains(QStringLiteral("/rec/4.mp4")));
    EXPECT_FALSE(text.contains(QStringLiteral("/rec/5.mp4")));
    EXPECT_TRUE(text.contains(QStringLiteral("等另外 3 个文件")));
}

} // namespace
