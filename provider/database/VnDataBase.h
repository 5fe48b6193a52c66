#pragma once

#include "DbRecords.h"
#include "provider/logbase/CSingleton.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include <QString>

class QSqlDatabase;
class QThread;
class VnDataBaseWorker;

// The local database: the user row, the browsing history and the devices
// playing in the grid, each row kept with the user it belongs to.
// Every call may come from any thread; all of them run one after another on
// the database's own thread, which owns the connection.
class VnDataBase : public Base::CSingleton<VnDataBase> {
public:
    static constexpr int kSchemaVersion = 1;

    // Opens (or creates) the database file. A damaged file is moved aside
    // (".corrupt-<time>") and a fresh one started. A file that cannot be
    // written (read-only, or in a folder the user cannot write) is left
    // untouched and read into a store in memory, which keeps nothing after the
    // program ends; one that cannot be read, or was written by another
    // version, gives an empty store in memory.
    explicit VnDataBase(const QString& filePath);
    ~VnDataBase();

    VnDataBase(const VnDataBase&) = delete;
    VnDataBase& operator=(const VnDataBase&) = delete;

    // The file behind the store takes the writes; false when the store fell
    // back to memory, and from the first write the file refused (disk full,
    // read-only, damaged). Every failed statement is logged.
    bool IsPersistent() const { return m_persistent.load(); }

    // What the user must learn about the store: nothing; that nothing is saved
    // any more; or that a damaged file was replaced by an empty one.
    enum class Trouble { None, NotSaved, StartedAfresh };
    Trouble CurrentTrouble() const;
    // Called on the database thread when the file stops taking writes while in use.
    void SetTroubleListener(std::function<void()> listener);
    static QString DefaultFilePath();

    bool DeleteUserTable();
    // Stores the record as the one user row. The saved-password field is
    // never written to disk.
    bool InsertUserInfo(_StruUserInfo& info);
    // Fills the record from the user row; false (record zeroed) when none.
    bool QueryUserInfo(_StruUserInfo& info);

    // The user's rows in the order they were inserted.
    bool QueryAllHistory(const QString& userId, std::vector<_StruHistoryInfo>& rows);
    bool DeleteAllHistoryData();
    bool DeleteHistoryDataByUserId(const QString& userId);
    // Each row goes to the user named in it.
    bool InsertHistorys(const std::vector<_StruHistoryInfo>& rows);
    // The user's rows replaced by these, in one transaction: on any failure
    // the stored rows stay as they were.
    bool ReplaceHistory(const QString& userId, const std::vector<_StruHistoryInfo>& rows);

    // Replaces what was stored for that user's cell.
    bool InsertPlayDeviceInfo(const StruPlayDeviceInfo& row, const QString& userId);
    bool DeletePlayDeviceInfo(int cell, const QString& userId);
    bool DeletePlayDeviceInfos(const QString& userId);
    bool UpdateSplitScreenMode(int mode, const QString& userId);
    // The user's rows by cell.
    bool QueryAllPlayDeviceInfos(const QString& userId, std::vector<StruPlayDeviceInfo>& rows);

private:
    friend class Base::CSingleton<VnDataBase>;
    VnDataBase();

    bool Run(const std::function<bool(QSqlDatabase&)>& job);

    // Runs the calls already made, closes the file and stops the database
    // thread; every later call fails. The end of the process does this for
    // every open database before static objects go.
    void Stop();
    static void ShutdownAll();

    std::unique_ptr<QThread> m_thread;
    VnDataBaseWorker* m_worker = nullptr;
    std::atomic<bool> m_persistent { false };
    // Held by callers from other threads while their call runs, and by Stop.
    std::mutex m_gate;
    bool m_stopped = false;
    std::atomic<bool> m_startedAfresh { false };
    std::mutex m_listenerMutex;
    std::function<void()> m_troubleListener;
};

// The end of the process stops it, and a late call then fails instead of reaching a freed object.
template <> struct Base::KeptPastExit<VnDataBase> : std::true_type {
};
