/*
 * Tests VnDataBase, the SQLite store for user, history and play-cell rows, on files in a temporary
 * folder. Helpers build fixed-field rows and read history back as device ids, and a SHA-256 of the
 * file shows when a test left it untouched. Beyond round trips, the tests cover files the store
 * cannot use: a newer schema, damage, a folder in the file's place, and read-only files and
 * folders. They also cover a failing write, many threads, and exit() while a thread writes, which
 * runs this binary again as a child process.
 */
#include "provider/database/VnDataBase.h"
#include "provider/database/FixedText.h"
#include "provider/logbase/AppPaths.h"
#include "tests/support/LogCapture.h"
#include "tests/support/UnwritablePath.h"

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <thread>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

namespace {

// Fills the fixed char fields with vn::WriteFixedText; an empty share leaves that field empty.
_StruHistoryInfo historyRow(const QString& user, const QString& name, const QString& id, const QString& share = {})
{
    _StruHistoryInfo row;
    vn::WriteFixedText(row.userId, user);
    vn::WriteFixedText(row.name, name);
    vn::WriteFixedText(row.deviceId, id);
    vn::WriteFixedText(row.shareId, share);
    return row;
}

// splitMode and restoreSplitMode start equal, so a later split-mode update can be checked on both.
StruPlayDeviceInfo playRow(int cell, const QString& id, int factoryType, int mode)
{
    StruPlayDeviceInfo row;
    row.cell = cell;
    vn::WriteFixedText(row.deviceId, id);
    row.factoryType = factoryType;
    row.splitMode = mode;
    row.restoreSplitMode = mode;
    return row;
}

QStringList historyIds(VnDataBase& db, const QString& user)
{
    std::vector<_StruHistoryInfo> rows;
    EXPECT_TRUE(db.QueryAllHistory(user, rows));
    QStringList ids;
    for (const auto& row : rows)
        ids << vn::ReadFixedText(row.deviceId);
    return ids;
}

// A SHA-256 of the whole file, compared before and after to show the file is byte for byte as it
// was.
QByteArray fileDigest(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

class VnDataBaseTest : public ::testing::Test {
protected:
    // The db subfolder does not exist beforehand, yet the tests expect a persistent store on this
    // path.
    QString dbPath() const { return QDir(m_dir.path()).filePath(QStringLiteral("db/test.db")); }
    QTemporaryDir m_dir;
};

TEST_F(VnDataBaseTest, UserRowRoundTripsAndKeepsNoPassword)
{
    {
        VnDataBase db(dbPath());
        // IsPersistent tells whether rows reach the file; when it is false the store runs in
        // memory for this run.
        ASSERT_TRUE(db.IsPersistent());
        _StruUserInfo info;
        vn::WriteFixedText(info.userId, QStringLiteral("13800000001"));
        vn::WriteFixedText(info.password, QStringLiteral("secret-pass"));
        info.rememberPassword = 1;
        info.onlinePlatform = 1;
        EXPECT_TRUE(db.InsertUserInfo(info));
        // A second insert replaces the one user row.
        vn::WriteFixedText(info.userId, QStringLiteral("13800000002"));
        EXPECT_TRUE(db.InsertUserInfo(info));
    }
    // A fresh object on the same path reads what the first one wrote before it was destroyed.
    VnDataBase reopened(dbPath());
    _StruUserInfo back;
    ASSERT_TRUE(reopened.QueryUserInfo(back));
    EXPECT_EQ(vn::ReadFixedText(back.userId), QStringLiteral("13800000002"));
    EXPECT_EQ(back.rememberPassword, 1);
    EXPECT_EQ(back.onlinePlatform, 1);
    // The caller sets a password, but it comes back empty, and the raw file bytes lack it too.
    EXPECT_EQ(vn::ReadFixedText(back.password), QString());

    QFile raw(dbPath());
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    EXPECT_FALSE(raw.readAll().contains("secret-pass"));

    EXPECT_TRUE(reopened.DeleteUserTable());
    // Filling back with 0x7f shows that a failed query clears the fields rather than leaving what
    // was there.
    std::memset(static_cast<void*>(&back), 0x7f, sizeof back);
    EXPECT_FALSE(reopened.QueryUserInfo(back));
    EXPECT_EQ(vn::ReadFixedText(back.userId), QString());
    EXPECT_EQ(back.onlinePlatform, 0);
}

TEST_F(VnDataBaseTest, HistoryKeepsOrderAndUsersApart)
{
    VnDataBase db(dbPath());
    // Quotes, SQL text, non-ASCII text and a four-byte character must come back unchanged and
    // leave the table in place.
    const QString tricky = QStringLiteral("Bob's \"front\" door'); DROP TABLE history;-- 前门 \U0001F600");
    ASSERT_TRUE(db.InsertHistorys({ historyRow("111", tricky, "dev-c", "share-c"), historyRow("111", "B", "dev-a"),
        historyRow("222", "Other", "dev-x") }));
    // A later insert appends, so the order follows insertion across calls: dev-b comes after dev-c
    // and dev-a.
    EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "late", "dev-b") }));

    std::vector<_StruHistoryInfo> rows;
    ASSERT_TRUE(db.QueryAllHistory(QStringLiteral("111"), rows));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(vn::ReadFixedText(rows[0].name), tricky);
    EXPECT_EQ(vn::ReadFixedText(rows[0].shareId), QStringLiteral("share-c"));
    EXPECT_EQ(vn::ReadFixedText(rows[0].userId), QStringLiteral("111"));
    EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-c", "dev-a", "dev-b" }));
    EXPECT_EQ(historyIds(db, "222"), QStringList({ "dev-x" }));
    // An unknown user gives an empty list, and the query still succeeds.
    EXPECT_EQ(historyIds(db, "333"), QStringList());

    // Deleting by user leaves the other user's rows; DeleteAllHistoryData then clears every user.
    EXPECT_TRUE(db.DeleteHistoryDataByUserId(QStringLiteral("111")));
    EXPECT_EQ(historyIds(db, "111"), QStringList());
    EXPECT_EQ(historyIds(db, "222"), QStringList({ "dev-x" }));
    EXPECT_TRUE(db.DeleteAllHistoryData());
    EXPECT_EQ(historyIds(db, "222"), QStringList());
}

TEST_F(VnDataBaseTest, PlayDeviceRowsBelongToTheirUser)
{
    VnDataBase db(dbPath());
    EXPECT_TRUE(db.InsertPlayDeviceInfo(playRow(3, "dev-3", 3, 2), "111"));
    EXPECT_TRUE(db.InsertPlayDeviceInfo(playRow(0, "dev-0", 0, 2), "111"));
    // Cell 0 of a different user is a separate row.
    EXPECT_TRUE(db.InsertPlayDeviceInfo(playRow(0, "other-0", 0, 4), "222"));
    // The same cell again replaces the earlier device.
    EXPECT_TRUE(db.InsertPlayDeviceInfo(playRow(3, "dev-3b", 3, 2), "111"));

    std::vector<StruPlayDeviceInfo> rows;
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("111", rows));
    // Rows come back ordered by cell, 0 before 3, though 3 was inserted first; the replaced cell 3
    // now holds dev-3b.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].cell, 0);
    EXPECT_EQ(vn::ReadFixedText(rows[0].deviceId), QStringLiteral("dev-0"));
    EXPECT_EQ(rows[1].cell, 3);
    EXPECT_EQ(vn::ReadFixedText(rows[1].deviceId), QStringLiteral("dev-3b"));
    EXPECT_EQ(rows[1].factoryType, 3);
    // playRow never sets reserved, yet it reads back as -1.
    EXPECT_EQ(rows[1].reserved, -1);

    // The new mode goes to both split fields of every row of user 111 only; user 222 keeps 4.
    EXPECT_TRUE(db.UpdateSplitScreenMode(3, "111"));
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("111", rows));
    for (const auto& row : rows) {
        EXPECT_EQ(row.splitMode, 3);
        EXPECT_EQ(row.restoreSplitMode, 3);
    }
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("222", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].restoreSplitMode, 4);

    // Deleting a cell touches only that user's row in it.
    EXPECT_TRUE(db.DeletePlayDeviceInfo(0, "111"));
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("111", rows));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].cell, 3);
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("222", rows));
    EXPECT_EQ(rows.size(), 1u);

    EXPECT_TRUE(db.DeletePlayDeviceInfos("111"));
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("111", rows));
    EXPECT_TRUE(rows.empty());
    ASSERT_TRUE(db.QueryAllPlayDeviceInfos("222", rows));
    EXPECT_EQ(rows.size(), 1u);
}

TEST_F(VnDataBaseTest, NewerSchemaIsLeftUntouched)
{
    // The folder is made by hand because a plain SQLite connection does not create folders.
    QDir().mkpath(QFileInfo(dbPath()).absolutePath());
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("newer"));
        raw.setDatabaseName(dbPath());
        ASSERT_TRUE(raw.open());
        QSqlQuery query(raw);
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TABLE future (x INTEGER)")));
        // A user_version one above kSchemaVersion marks the file as written with a newer schema.
        ASSERT_TRUE(query.exec(QStringLiteral("PRAGMA user_version = %1").arg(VnDataBase::kSchemaVersion + 1)));
        query.finish();
        raw.close();
    }
    // removeDatabase needs every QSqlDatabase of that connection out of scope first, hence the
    // inner block.
    QSqlDatabase::removeDatabase(QStringLiteral("newer"));
    const QByteArray before = fileDigest(dbPath());

    {
        VnDataBase db(dbPath());
        EXPECT_FALSE(db.IsPersistent());
        // The store in memory still works for this run.
        EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "A", "dev-a") }));
        EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-a" }));
    }
    EXPECT_EQ(fileDigest(dbPath()), before);
}

TEST_F(VnDataBaseTest, DamagedFilesAreMovedAsideAndStartedFresh)
{
    // A file that is no database at all, and a database whose pages are overwritten.
    const auto garbage = [this] {
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 4096 bytes of one repeated value, which carries no SQLite header.
        file.write(QByteArray(4096, '\x5a'));
    };
    const auto brokenPages = [this] {
        {
            VnDataBase db(dbPath());
            std::vector<_StruHistoryInfo> rows;
            // 200 rows make the file larger than 8192 bytes, so bytes 4096 to 8191 lie inside the
            // database when they are overwritten.
            for (int i = 0; i < 200; ++i)
                rows.push_back(historyRow("111", QStringLiteral("name-%1").arg(i), QStringLiteral("dev-%1").arg(i)));
            ASSERT_TRUE(db.InsertHistorys(rows));
        }
        QFile file(dbPath());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 8192);
        file.seek(4096);
        file.write(QByteArray(4096, '\x5a'));
    };
    for (const auto& damage : { std::function<void()>(garbage), std::function<void()>(brokenPages) }) {
        // The folder is emptied on each pass, so exactly one moved-aside file is expected.
        QDir(QFileInfo(dbPath()).absolutePath()).removeRecursively();
        QDir().mkpath(QFileInfo(dbPath()).absolutePath());
        damage();
        const QByteArray before = fileDigest(dbPath());
        VnDataBase db(dbPath());
        // A damaged file is replaced by a fresh file that persists, rather than falling back to
        // memory.
        EXPECT_TRUE(db.IsPersistent());
        EXPECT_EQ(db.CurrentTrouble(), VnDataBase::Trouble::StartedAfresh) << "the user is to be told";
        EXPECT_TRUE(historyIds(db, "111").isEmpty());
        EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "A", "dev-a") }));
        const QStringList aside
            = QDir(QFileInfo(dbPath()).absolutePath()).entryList({ QStringLiteral("test.db.corrupt-*") }, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << "the damaged file is kept for the user";
        // The moved file keeps the damaged bytes exactly: its digest equals the one taken before
        // opening.
        EXPECT_EQ(fileDigest(QDir(QFileInfo(dbPath()).absolutePath()).filePath(aside.first())), before);
    }
}

TEST_F(VnDataBaseTest, AFolderInPlaceOfTheFileFallsBackToMemory)
{
    const QString folder = QDir(m_dir.path()).filePath(QStringLiteral("folder.db"));
    QDir().mkpath(folder);
    // A folder at the file path cannot be opened as a database, so the store runs in memory.
    VnDataBase db(folder);
    EXPECT_FALSE(db.IsPersistent());
    EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "A", "dev-a") }));
    EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-a" }));
}

// The history replace is all or nothing: a write that fails half-way leaves the old list.
TEST_F(VnDataBaseTest, AFailedHistoryReplaceLeavesTheStoredListAsItWas)
{
    {
        VnDataBase db(dbPath());
        ASSERT_TRUE(db.ReplaceHistory("111", { historyRow("111", "A", "dev-a"), historyRow("111", "B", "dev-b") }));
    }
    {
        QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("trigger"));
        raw.setDatabaseName(dbPath());
        ASSERT_TRUE(raw.open());
        QSqlQuery query(raw);
        // The trigger aborts any insert of dev-bad, so the second of the three rows fails in the
        // middle of the replace.
        ASSERT_TRUE(query.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON history WHEN NEW.device_id = "
                                              "'dev-bad' BEGIN SELECT RAISE(ABORT, 'no room'); END")));
        query.finish();
        raw.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("trigger"));

    // LogCapture collects the log so the database's error text can be searched for.
    vntest::LogCapture capture;
    VnDataBase db(dbPath());
    EXPECT_FALSE(db.ReplaceHistory("111",
        { historyRow("111", "C", "dev-c"), historyRow("111", "X", "dev-bad"), historyRow("111", "D", "dev-d") }));
    // dev-c was inserted before the failure yet is gone: the replace was undone as a whole.
    EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-a", "dev-b" }));
    EXPECT_NE(capture.text().find("no room"), std::string::npos) << "the database error is logged";
    // The store stays usable after the failed replace.
    EXPECT_TRUE(db.ReplaceHistory("111", { historyRow("111", "C", "dev-c") }));
    EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-c" }));
}

TEST_F(VnDataBaseTest, AFileThatTakesNoWritesIsReportedNotPersistent)
{
    {
        VnDataBase db(dbPath());
        EXPECT_EQ(db.CurrentTrouble(), VnDataBase::Trouble::None);
        ASSERT_TRUE(db.InsertHistorys({ historyRow("111", "A", "dev-a") }));
    }
    // UnwritablePath makes the path read-only; isSet is false where the system does not allow
    // that, and the test is then skipped.
    vntest::UnwritablePath readOnly(dbPath());
    if (!readOnly.isSet())
        GTEST_SKIP() << "this system cannot make a file read-only for this user";
    const QByteArray before = fileDigest(dbPath());
    {
        vntest::LogCapture capture;
        VnDataBase db(dbPath());
        EXPECT_FALSE(db.IsPersistent());
        EXPECT_EQ(db.CurrentTrouble(), VnDataBase::Trouble::NotSaved);
        EXPECT_NE(capture.text().find("cannot be written"), std::string::npos) << capture.text();
        // Reads still come from the file's rows while writes go to memory, and the file is
        // unchanged afterwards.
        EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-a" })) << "the stored history is still shown";
        EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "B", "dev-b") })) << "the session goes on in memory";
    }
    readOnly.release();
    EXPECT_EQ(fileDigest(dbPath()), before);

    // A file that stops taking writes while in use: commits go to the write-ahead log first,
    // so the log refuses them too.
    VnDataBase db(dbPath());
    ASSERT_TRUE(db.IsPersistent());
    const QString log = dbPath() + QStringLiteral("-wal");
    // The write-ahead log file exists once the store is open, so it can be made read-only as well.
    ASSERT_TRUE(QFileInfo::exists(log));
    const vntest::UnwritablePath readOnlyAgain(dbPath());
    const vntest::UnwritablePath readOnlyLog(log);
    ASSERT_TRUE(readOnlyAgain.isSet() && readOnlyLog.isSet());
    vntest::LogCapture capture;
    std::atomic<int> told { 0 };
    // told is declared after db and is destroyed first, so the listener that captures it is
    // cleared before the end.
    db.SetTroubleListener([&told] { ++told; });
    // Once the store is in use, failed writes return false rather than going on in memory.
    EXPECT_FALSE(db.ReplaceHistory("111", { historyRow("111", "C", "dev-c") }));
    EXPECT_FALSE(db.InsertHistorys({ historyRow("111", "D", "dev-d") }));
    EXPECT_FALSE(db.IsPersistent());
    EXPECT_EQ(db.CurrentTrouble(), VnDataBase::Trouble::NotSaved);
    // Two failing writes give one notice.
    EXPECT_EQ(told.load(), 1) << "once, when the writes stop";
    db.SetTroubleListener(nullptr);
    EXPECT_NE(capture.text().find("no longer persistent"), std::string::npos) << capture.text();
}

// The file is kept with a write-ahead log, whose side files a folder the user
// cannot write cannot hold: the stored rows are read all the same, and the
// file is left as it was.
TEST_F(VnDataBaseTest, AFolderThatTakesNoWritesStillShowsTheStoredRows)
{
    const QString folder = QFileInfo(dbPath()).absolutePath();
    for (const bool fileToo : { false, true }) {
        // Pass one makes only the folder read-only, pass two the file as well; the guards of the
        // previous pass are gone by then, so the folder can be removed.
        SCOPED_TRACE(fileToo ? "folder and file" : "folder");
        QDir(folder).removeRecursively();
        {
            VnDataBase db(dbPath());
            ASSERT_TRUE(db.IsPersistent());
            // Rows written to the file before the folder is locked.
            ASSERT_TRUE(db.InsertHistorys({ historyRow("111", "A", "dev-a"), historyRow("111", "B", "dev-b") }));
            ASSERT_TRUE(db.InsertPlayDeviceInfo(playRow(2, "dev-b", 3, 4), "111"));
        }
        const QByteArray before = fileDigest(dbPath());
        std::unique_ptr<vntest::UnwritablePath> file;
        if (fileToo)
            file = std::make_unique<vntest::UnwritablePath>(dbPath());
        const vntest::UnwritablePath unwritable(folder);
        if (!unwritable.isSet() || (file && !file->isSet()))
            GTEST_SKIP() << "this system cannot make a folder read-only for this user";
        {
            VnDataBase db(dbPath());
            EXPECT_FALSE(db.IsPersistent());
            EXPECT_EQ(db.CurrentTrouble(), VnDataBase::Trouble::NotSaved) << "the user is to be told";
            EXPECT_EQ(historyIds(db, "111"), QStringList({ "dev-a", "dev-b" })) << "the stored history is shown";
            std::vector<StruPlayDeviceInfo> cells;
            ASSERT_TRUE(db.QueryAllPlayDeviceInfos("111", cells));
            ASSERT_EQ(cells.size(), 1u);
            EXPECT_EQ(vn::ReadFixedText(cells[0].deviceId), QStringLiteral("dev-b"));
            EXPECT_TRUE(db.InsertHistorys({ historyRow("111", "C", "dev-c") })) << "the session goes on in memory";
        }
        EXPECT_EQ(fileDigest(dbPath()), before);
        EXPECT_EQ(QDir(folder).entryList(QDir::Files), QStringList({ "test.db" })) << "no side file was made";
    }
}

TEST_F(VnDataBaseTest, CallsFromManyThreadsAllLand)
{
    VnDataBase db(dbPath());
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // Each of 4 threads writes 25 history rows and 25 play cells under its own play user.
        threads.emplace_back([&db, t] {
            for (int i = 0; i < 25; ++i) {
                const QString id = QStringLiteral("dev-%1-%2").arg(t).arg(i);
                db.InsertHistorys({ historyRow("111", id, id) });
                // i % 16 over 25 calls hits cells 0 to 15, nine of them twice, so each user ends
                // with 16 rows, the repeats replacing earlier ones.
                db.InsertPlayDeviceInfo(playRow(i % 16, id, 0, 4), QStringLiteral("u%1").arg(t));
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    // All 4 × 25 = 100 history rows land, so no write is lost to concurrent calls.
    EXPECT_EQ(historyIds(db, "111").size(), 100);
    for (int t = 0; t < 4; ++t) {
        std::vector<StruPlayDeviceInfo> rows;
        ASSERT_TRUE(db.QueryAllPlayDeviceInfos(QStringLiteral("u%1").arg(t), rows));
        EXPECT_EQ(rows.size(), 16u);
    }
}

TEST(VnDataBaseDefault, LivesInTheDataFolder)
{
    // DefaultFilePath lies in the db folder under the target app path.
    EXPECT_TRUE(VnDataBase::DefaultFilePath().startsWith(QDir(Base::GetTargetAppPath()).filePath("db/")));
}

// A library may end the process with exit() while the database thread runs and
// another thread still writes: the thread stops before static objects go, what
// was written stays, and later calls fail instead of waiting for a gone thread.
TEST(VnDataBaseDefault, AnExitWhileWritingEndsCleanlyAndKeepsTheWrites)
{
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The child gets this process's home path, so its default database is the file this test reads
    // afterwards.
    env.insert(QStringLiteral("VORNVMS_TEST_SHARED_HOME"), Base::GetHomePath());
    child.setProcessEnvironment(env);
    // Runs this same binary, selecting only the disabled child test and allowing disabled tests to
    // run.
    child.start(QCoreApplication::applicationFilePath(),
        { QStringLiteral("--gtest_filter=VnDataBaseChild.DISABLED_ExitsWhileAThreadWrites"),
            QStringLiteral("--gtest_also_run_disabled_tests") });
    // 30 seconds bounds a hang, for instance an exit that waits for a stopped database thread.
    ASSERT_TRUE(child.waitForFinished(30000));
    const QString out = QString::fromUtf8(child.readAllStandardOutput() + child.readAllStandardError());
    ASSERT_EQ(child.exitStatus(), QProcess::NormalExit) << out.toStdString();
    // A normal exit with code 7 means the child reached std::exit(7) and finished without a crash.
    EXPECT_EQ(child.exitCode(), 7) << out.toStdString();

    VnDataBase db(VnDataBase::DefaultFilePath());
    const QStringList ids = historyIds(db, QStringLiteral("exit"));
    // The three before- rows were written before the exit; rows from the writing thread may or may
    // not be there.
    EXPECT_GE(ids.size(), 3) << "the writes made before the exit";
    EXPECT_TRUE(ids.contains(QStringLiteral("before-2")));
}

// Runs only as the child of the exit test, which names it explicitly.
TEST(VnDataBaseChild, DISABLED_ExitsWhileAThreadWrites)
{
    // The singleton uses the default path, the file the parent test opens afterwards.
    auto& db = Base::CSingleton<VnDataBase>::Instance();
    for (int i = 0; i < 3; ++i) {
        const QString id = QStringLiteral("before-%1").arg(i);
        ASSERT_TRUE(db.InsertHistorys({ historyRow("exit", id, id) }));
    }
    std::atomic<int> landed { 0 };
    // Writes until the database refuses, which it does once the exit has stopped it.
    std::thread([&db, &landed] {
        for (int i = 0; db.InsertHistorys({ historyRow("exit", QString::number(i), QString::number(i)) }); ++i)
            ++landed;
    }).detach();
    // Waiting for 5 landed writes makes sure the thread is writing when the exit comes.
    while (landed.load() < 5)
        std::this_thread::yield();
    std::exit(7);
}

} // namespace
