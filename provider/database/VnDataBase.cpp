/*
 * Keeps the client's local SQL store behind one dedicated thread: a VnDataBaseWorker moved onto
 * m_thread owns the connection, and each public call hands its statements as a job to Run, which
 * executes it there and blocks the caller until it returns. Helpers bind values in order, record a
 * failed statement in thread-local slots and wrap multi-step writes in a transaction. Run logs
 * failures and, when the file takes no more writes, drops m_persistent and calls the trouble
 * listener. Instances are listed process-wide so ShutdownAll, registered for process end, can stop
 * their threads.
 */
#include "VnDataBase.h"

#include "FixedText.h"
#include "VnDataBaseWorker.h"
#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/ProcessEnd.h"

#include <functional>
#include <set>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

constexpr const char* kTag = "VnDataBase";

// The failed statement of the job running on the database thread, for its report.
thread_local QString t_failedStatement;
// Reset together with t_failedStatement by Run before each job.
thread_local QSqlError t_failure;

// Returns false so a caller can end with it directly or after ||; within one job the last recorded
// failure is the one reported.
bool noteFailure(const QString& sql, const QSqlError& error)
{
    t_failedStatement = sql;
    t_failure = error;
    return false;
}

// Values are bound in order to the ? placeholders; an empty list runs the statement as it is.
bool execBound(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return noteFailure(sql, query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    // noteFailure runs only when exec fails, and its false becomes the result.
    return query.exec() || noteFailure(sql, query.lastError());
}

bool forEachRow(QSqlDatabase& db, const QString& sql, const QVariantList& values,
    const std::function<void(const QSqlQuery&)>& onRow)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return noteFailure(sql, query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return noteFailure(sql, query.lastError());
    // Each row is handed to onRow while the query sits on it; a statement with no rows still
    // succeeds.
    while (query.next())
        onRow(query);
    return true;
}

// Inserts the rows inside the caller's transaction.
bool insertHistoryRows(QSqlDatabase& db, const std::vector<_StruHistoryInfo>& rows)
{
    // Stops at the first failing row; rows already inserted are undone only by the enclosing
    // transaction's rollback.
    for (const _StruHistoryInfo& row : rows) {
        if (!execBound(db,
                QStringLiteral("INSERT INTO history (user_id, name, device_id, text, share_id) VALUES (?, ?, ?, ?, ?)"),
                { vn::ReadFixedText(row.userId), vn::ReadFixedText(row.name), vn::ReadFixedText(row.deviceId),
                    vn::ReadFixedText(row.text), vn::ReadFixedText(row.shareId) }))
            return false;
    }
    return true;
}

// Runs the job in one transaction; nothing of it stays when any step fails.
bool inTransaction(QSqlDatabase& db, const std::function<bool()>& job)
{
    // BEGIN and COMMIT failures are recorded under those names, which fileRefusesWrites looks for.
    if (!db.transaction())
        return noteFailure(QStringLiteral("BEGIN"), db.lastError());
    if (!job()) {
        // The failing step has already recorded itself; the rollback's own result is ignored so
        // that record stays.
        db.rollback();
        return false;
    }
    return db.commit() || noteFailure(QStringLiteral("COMMIT"), db.lastError());
}

// Databases not yet shut down; never destroyed, since exit() reads it after other static objects went.
std::mutex& openMutex()
{
    static auto* mutex = new std::mutex();
    return *mutex;
}

std::set<VnDataBase*>& openDatabases()
{
    static auto* open = new std::set<VnDataBase*>();
    return *open;
}

// A commit that did not land, or SQLite's result codes of a file that takes no more writes.
bool fileRefusesWrites(const QString& statement, const QSqlError& error)
{
    static const QStringList codes { QStringLiteral("8"), QStringLiteral("10"), QStringLiteral("11"),
        QStringLiteral("13"), QStringLiteral("26") }; // read-only, I/O error, damaged, full, not a database
    // A COMMIT failure counts whatever its code; any other statement counts only with one of the
    // listed native codes, compared as strings.
    return statement == QLatin1String("COMMIT") || codes.contains(error.nativeErrorCode());
}

} // namespace

VnDataBase::VnDataBase()
    : VnDataBase(DefaultFilePath())
{
}

VnDataBase::VnDataBase(const QString& filePath)
    : m_thread(std::make_unique<QThread>())
{
    m_thread->setObjectName(QStringLiteral("VnDataBase"));
    // The connection name carries this object's address in hex, so live instances get distinct
    // connection names.
    m_worker = new VnDataBaseWorker(QStringLiteral("vn_database_%1").arg(quintptr(this), 0, 16), kSchemaVersion);
    m_worker->moveToThread(m_thread.get());
    // The worker is scheduled for deletion once the thread finishes, on its own thread.
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    // Blocks until the file is opened on the worker's thread, so m_persistent and m_startedAfresh
    // are set before the constructor goes on.
    QMetaObject::invokeMethod(
        m_worker,
        [this, filePath] {
            m_persistent = m_worker->Open(filePath);
            m_startedAfresh = m_worker->StartedAfresh();
        },
        Qt::BlockingQueuedConnection);
    if (!m_persistent)
        VN_LOG_ERROR(kTag, "the local database is not persistent: nothing stored now is kept after the program ends");
    std::lock_guard<std::mutex> lock(openMutex());
    // Listed only after the open, so ShutdownAll never stops an instance whose worker has not
    // opened yet.
    openDatabases().insert(this);
    // Registered once the SQL driver's own static state exists, so that an exit() stops the thread before it goes.
    static const bool registered = (Base::AtProcessEnd(&VnDataBase::ShutdownAll), true);
    (void)registered;
}

VnDataBase::~VnDataBase()
{
    {
        std::lock_guard<std::mutex> lock(openMutex());
        // Removed under the lock, so a running ShutdownAll finishes its pass before this instance
        // leaves the set.
        openDatabases().erase(this);
    }
    Stop();
}

void VnDataBase::Stop()
{
    // m_gate orders Stop against Run's cross-thread calls: a job handed over first completes, and
    // one arriving afterwards sees m_stopped and is refused.
    std::lock_guard<std::mutex> gate(m_gate);
    // Repeat calls, from the destructor after ShutdownAll or the other way round, return here.
    if (m_stopped)
        return;
    m_stopped = true;
    if (QThread::currentThread() == m_thread.get()) {
        // Ended from a job of its own: the thread cannot wait for itself.
        m_worker->Close();
        m_thread->quit();
        return;
    }
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->Close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    // From any other thread the close completes on the worker thread before quit, then this waits
    // for the thread to end.
    m_thread->wait();
}

void VnDataBase::ShutdownAll()
{
    std::lock_guard<std::mutex> lock(openMutex());
    // openMutex is held for the whole loop, so no instance leaves the set midway; each Stop also
    // takes that instance's own gate.
    for (VnDataBase* database : openDatabases())
        database->Stop();
    openDatabases().clear();
}

VnDataBase::Trouble VnDataBase::CurrentTrouble() const
{
    // NotSaved outranks StartedAfresh: a store that is not persistent reports only that.
    if (!m_persistent.load())
        return Trouble::NotSaved;
    return m_startedAfresh.load() ? Trouble::StartedAfresh : Trouble::None;
}

void VnDataBase::SetTroubleListener(std::function<void()> listener)
{
    std::lock_guard<std::mutex> lock(m_listenerMutex);
    // The listener is called from Run on the database thread while m_listenerMutex is held.
    m_troubleListener = std::move(listener);
}

QString VnDataBase::DefaultFilePath()
{
    return QDir(QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("db"))).filePath(QStringLiteral("vornvms.db"));
}

bool VnDataBase::Run(const std::function<bool(QSqlDatabase&)>& job)
{
    bool result = false;
    auto call = [this, &job, &result] {
        QSqlDatabase db = m_worker->Database();
        t_failedStatement.clear();
        t_failure = QSqlError();
        // A closed connection fails the job without running it and records nothing, so nothing is
        // logged for it.
        result = db.isOpen() && job(db);
        if (result || t_failedStatement.isEmpty())
            return;
        VN_LOG_ERROR(
            kTag, "\"{}\" failed: {} (code {})", t_failedStatement, t_failure.text(), t_failure.nativeErrorCode());
        // The exchange lets only the first job that finds the file refusing writes see true, so
        // the listener is called once per instance.
        if (fileRefusesWrites(t_failedStatement, t_failure) && m_persistent.exchange(false)) {
            VN_LOG_ERROR(kTag, "the database file takes no more writes; the store is no longer persistent");
            std::lock_guard<std::mutex> lock(m_listenerMutex);
            if (m_troubleListener)
                m_troubleListener();
        }
    };
    // A job started from the database thread itself runs inline, since a blocking queued call into
    // one's own thread would deadlock; the stopped check is skipped there.
    if (QThread::currentThread() == m_thread.get()) {
        call();
        return result;
    }
    std::lock_guard<std::mutex> gate(m_gate);
    if (m_stopped) {
        VN_LOG_WARN(kTag, "the database is shut down; a call is refused");
        return false;
    }
    // The gate stays held while the job runs, so calls from several threads run one after another
    // and Stop waits for the current one.
    QMetaObject::invokeMethod(m_worker, call, Qt::BlockingQueuedConnection);
    return result;
}

bool VnDataBase::DeleteUserTable()
{
    return Run([](QSqlDatabase& db) { return execBound(db, QStringLiteral("DELETE FROM user_info"), {}); });
}

// The values are copied out before Run; only the user id and the two flags are written, never the
// password or unused bytes.
bool VnDataBase::InsertUserInfo(_StruUserInfo& info)
{
    const QString userId = vn::ReadFixedText(info.userId);
    const int remember = info.rememberPassword;
    const int online = info.onlinePlatform;
    return Run([&](QSqlDatabase& db) {
        return execBound(db,
            QStringLiteral("INSERT OR REPLACE INTO user_info (id, user_id, remember_password,"
                           " online_platform) VALUES (1, ?, ?, ?)"),
            { userId, remember, online });
    });
}

bool VnDataBase::QueryUserInfo(_StruUserInfo& info)
{
    // Cleared first, so a miss leaves a zeroed row; with several rows the last one read wins, and
    // a query that finds no row still returns false.
    info = _StruUserInfo {};
    return Run([&info](QSqlDatabase& db) {
        bool found = false;
        const bool read
            = forEachRow(db, QStringLiteral("SELECT user_id, remember_password, online_platform FROM user_info"), {},
                [&info, &found](const QSqlQuery& query) {
                    vn::WriteFixedText(info.userId, query.value(0).toString());
                    info.rememberPassword = query.value(1).toInt();
                    info.onlinePlatform = query.value(2).toInt();
                    found = true;
                });
        return read && found;
    });
}

bool VnDataBase::QueryAllHistory(const QString& userId, std::vector<_StruHistoryInfo>& rows)
{
    // Cleared first; a query that matches nothing succeeds with an empty list.
    rows.clear();
    return Run([&](QSqlDatabase& db) {
        return forEachRow(db,
            QStringLiteral(
                "SELECT user_id, name, device_id, text, share_id FROM history WHERE user_id = ? ORDER BY id"),
            { userId }, [&rows](const QSqlQuery& query) {
                // Longer database text is cut by WriteFixedText; a 300-byte share id keeps 255
                // bytes of its 256-byte field.
                _StruHistoryInfo row;
                vn::WriteFixedText(row.userId, query.value(0).toString());
                vn::WriteFixedText(row.name, query.value(1).toString());
                vn::WriteFixedText(row.deviceId, query.value(2).toString());
                vn::WriteFixedText(row.text, query.value(3).toString());
                vn::WriteFixedText(row.shareId, query.value(4).toString());
                rows.push_back(row);
            });
    });
}

bool VnDataBase::DeleteAllHistoryData()
{
    return Run([](QSqlDatabase& db) { return execBound(db, QStringLiteral("DELETE FROM history"), {}); });
}

bool VnDataBase::DeleteHistoryDataByUserId(const QString& userId)
{
    return Run([&userId](QSqlDatabase& db) {
        return execBound(db, QStringLiteral("DELETE FROM history WHERE user_id = ?"), { userId });
    });
}

bool VnDataBase::InsertHistorys(const std::vector<_StruHistoryInfo>& rows)
{
    // The rows go in inside one transaction: all of them or none.
    return Run([&rows](QSqlDatabase& db) { return inTransaction(db, [&] { return insertHistoryRows(db, rows); }); });
}

bool VnDataBase::ReplaceHistory(const QString& userId, const std::vector<_StruHistoryInfo>& rows)
{
    return Run([&](QSqlDatabase& db) {
        return inTransaction(db, [&] {
            // Delete and insert share one transaction, so a failed insert leaves the user's old
            // history in place.
            return execBound(db, QStringLiteral("DELETE FROM history WHERE user_id = ?"), { userId })
                && insertHistoryRows(db, rows);
        });
    });
}

bool VnDataBase::InsertPlayDeviceInfo(const StruPlayDeviceInfo& row, const QString& userId)
{
    return Run([&](QSqlDatabase& db) {
        // Text fields are bound up to their first zero byte; integer fields are bound as stored,
        // including the -1 defaults.
        return execBound(db,
            QStringLiteral("INSERT OR REPLACE INTO play_device (user_id, cell, device_id, extra_text1, extra_text2,"
                           " factory_type, split_mode, restore_split_mode, reserved)"
                           " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            { userId, row.cell, vn::ReadFixedText(row.deviceId), vn::ReadFixedText(row.extraText1),
                vn::ReadFixedText(row.extraText2), row.factoryType, row.splitMode, row.restoreSplitMode,
                row.reserved });
    });
}

bool VnDataBase::DeletePlayDeviceInfo(int cell, const QString& userId)
{
    return Run([&](QSqlDatabase& db) {
        return execBound(
            db, QStringLiteral("DELETE FROM play_device WHERE user_id = ? AND cell = ?"), { userId, cell });
    });
}

bool VnDataBase::DeletePlayDeviceInfos(const QString& userId)
{
    return Run([&userId](QSqlDatabase& db) {
        return execBound(db, QStringLiteral("DELETE FROM play_device WHERE user_id = ?"), { userId });
    });
}

bool VnDataBase::UpdateSplitScreenMode(int mode, const QString& userId)
{
    // The split mode and the restore mode get the same value on every row of the user.
    return Run([&](QSqlDatabase& db) {
        return execBound(db,
            QStringLiteral("UPDATE play_device SET split_mode = ?, restore_split_mode = ? WHERE user_id = ?"),
            { mode, mode, userId });
    });
}

bool VnDataBase::QueryAllPlayDeviceInfos(const QString& userId, std::vector<StruPlayDeviceInfo>& rows)
{
    rows.clear();
    return Run([&](QSqlDatabase& db) {
        return forEachRow(db,
            QStringLiteral("SELECT cell, device_id, extra_text1, extra_text2, factory_type, split_mode,"
                           " restore_split_mode, reserved FROM play_device WHERE user_id = ? ORDER BY cell"),
            { userId }, [&rows](const QSqlQuery& query) {
                // Starts from the struct defaults, then every field is overwritten from the row.
                StruPlayDeviceInfo row;
                row.cell = query.value(0).toInt();
                vn::WriteFixedText(row.deviceId, query.value(1).toString());
                vn::WriteFixedText(row.extraText1, query.value(2).toString());
                vn::WriteFixedText(row.extraText2, query.value(3).toString());
                row.factoryType = query.value(4).toInt();
                row.splitMode = query.value(5).toInt();
                row.restoreSplitMode = query.value(6).toInt();
                row.reserved = query.value(7).toInt();
                rows.push_back(row);
            });
    });
}
