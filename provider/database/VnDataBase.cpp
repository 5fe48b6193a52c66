#include "VnDataBase.h"

#include "FixedText.h"
#include "VnDataBaseWorker.h"
#include "provider/logbase/AppPaths.h"

#include <functional>

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QThread>
#include <QVariant>

namespace {

bool execBound(QSqlDatabase& db, const QString& sql, const QVariantList& values)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

bool forEachRow(QSqlDatabase& db, const QString& sql, const QVariantList& values,
    const std::function<void(const QSqlQuery&)>& onRow)
{
    QSqlQuery query(db);
    if (!query.prepare(sql))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    while (query.next())
        onRow(query);
    return true;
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
    m_worker = new VnDataBaseWorker(QStringLiteral("vn_database_%1").arg(quintptr(this), 0, 16), kSchemaVersion);
    m_worker->moveToThread(m_thread.get());
    QObject::connect(m_thread.get(), &QThread::finished, m_worker, &QObject::deleteLater);
    m_thread->start();
    QMetaObject::invokeMethod(
        m_worker, [this, filePath] { m_persistent = m_worker->Open(filePath); }, Qt::BlockingQueuedConnection);
}

VnDataBase::~VnDataBase()
{
    QMetaObject::invokeMethod(
        m_worker, [this] { m_worker->Close(); }, Qt::BlockingQueuedConnection);
    m_thread->quit();
    m_thread->wait();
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
        result = db.isOpen() && job(db);
    };
    if (QThread::currentThread() == m_thread.get())
        call();
    else
        QMetaObject::invokeMethod(m_worker, call, Qt::BlockingQueuedConnection);
    return result;
}

bool VnDataBase::DeleteUserTable()
{
    return Run([](QSqlDatabase& db) { return execBound(db, QStringLiteral("DELETE FROM user_info"), {}); });
}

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
    rows.clear();
    return Run([&](QSqlDatabase& db) {
        return forEachRow(db,
            QStringLiteral(
                "SELECT user_id, name, device_id, text, share_id FROM history WHERE user_id = ? ORDER BY id"),
            { userId }, [&rows](const QSqlQuery& query) {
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
    return Run([&rows](QSqlDatabase& db) {
        if (!db.transaction())
            return false;
        for (const _StruHistoryInfo& row : rows) {
            const bool inserted = execBound(db,
                QStringLiteral("INSERT INTO history (user_id, name, device_id, text, share_id) VALUES (?, ?, ?, ?, ?)"),
                { vn::ReadFixedText(row.userId), vn::ReadFixedText(row.name), vn::ReadFixedText(row.deviceId),
                    vn::ReadFixedText(row.text), vn::ReadFixedText(row.shareId) });
            if (!inserted) {
                db.rollback();
                return false;
            }
        }
        return db.commit();
    });
}

bool VnDataBase::InsertPlayDeviceInfo(const StruPlayDeviceInfo& row, const QString& userId)
{
    return Run([&](QSqlDatabase& db) {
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
