// Trouble with the local store reaches the user once, over the main window:
// a store that saves nothing, or one that was damaged and started afresh.
#include "mainwindow/DatabaseNotice.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "tests/support/UnwritablePath.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The texts of the notices shown while the action runs. The timer only runs
// inside a modal loop the action starts, so nothing outlives the call.
QStringList noticesDuring(const std::function<void()>& action)
{
    QStringList texts;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&texts] {
        QWidget* box = QApplication::activeModalWidget();
        if (!box)
            return;
        QStringList labels;
        for (const QLabel* label : box->findChildren<QLabel*>())
            labels << label->text();
        texts << labels.join(QLatin1Char('|'));
        static_cast<QDialog*>(box)->accept();
    });
    poll.start();
    action();
    poll.stop();
    return texts;
}

TEST(DatabaseNotice, EachKindOfTroubleIsToldOnceWhileTheWindowIsUp)
{
    QTemporaryDir dir;
    const QString damaged = dir.filePath(QStringLiteral("damaged.db"));
    {
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(4096, '\x5a'));
    }
    // A folder where the file should be: nothing can be saved.
    const QString blocked = dir.filePath(QStringLiteral("blocked.db"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    const struct {
        QString path;
        const char* told;
    } cases[] = {
        { damaged, "本地数据库已损坏" },
        { blocked, "浏览记录将不会被保存" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.told);
        VnDataBase database(c.path);
        QWidget window;
        DatabaseNotice notice(&window, database);
        EXPECT_TRUE(noticesDuring([&] { notice.check(); }).isEmpty()) << "not over a hidden window";
        window.show();
        const QStringList shown = noticesDuring([&] { notice.check(); });
        ASSERT_EQ(shown.size(), 1);
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.told))) << shown.first().toStdString();
        EXPECT_TRUE(noticesDuring([&] { notice.check(); }).isEmpty()) << "once a session";
    }

    VnDataBase healthy(dir.filePath(QStringLiteral("healthy.db")));
    QWidget window;
    window.show();
    DatabaseNotice notice(&window, healthy);
    EXPECT_TRUE(noticesDuring([&] { notice.check(); }).isEmpty());
    EXPECT_FALSE(notice.told());
}

// The stored history in a folder the user cannot write is still listed, and
// the user learns that this session's changes are not saved.
TEST(DatabaseNotice, HistoryInAFolderThatTakesNoWritesIsListedAndTheUserTold)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db/vornvms.db"));
    {
        VnDataBase database(path);
        std::vector<_StruHistoryInfo> rows(2);
        for (size_t i = 0; i < rows.size(); ++i) {
            vn::WriteFixedText(rows[i].userId, QStringLiteral("111"));
            vn::WriteFixedText(rows[i].deviceId, QStringLiteral("dev-%1").arg(i));
        }
        ASSERT_TRUE(database.InsertHistorys(rows));
    }
    const vntest::UnwritablePath file(path);
    const vntest::UnwritablePath folder(QFileInfo(path).absolutePath());
    if (!file.isSet() || !folder.isSet())
        GTEST_SKIP() << "this system cannot make a folder read-only for this user";

    VnDataBase database(path);
    std::vector<_StruHistoryInfo> listed;
    ASSERT_TRUE(database.QueryAllHistory(QStringLiteral("111"), listed));
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(vn::ReadFixedText(listed[1].deviceId), QStringLiteral("dev-1"));
    QWidget window;
    window.show();
    DatabaseNotice notice(&window, database);
    const QStringList shown = noticesDuring([&] { notice.check(); });
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown.first().contains(QStringLiteral("浏览记录将不会被保存"))) << shown.first().toStdString();
}

} // namespace
