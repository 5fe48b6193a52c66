#pragma once

#include <QObject>
#include <QString>

class QSqlDatabase;
class QSqlQuery;

// Owns the database connection on the database thread: opens the file,
// brings its schema up to date, starts afresh from a damaged one, or falls
// back to a store in memory.
class VnDataBaseWorker : public QObject {
    Q_OBJECT
public:
    VnDataBaseWorker(QString connectionName, int schemaVersion);

    // True when the file is in use, false when the memory store took over; a
    // file that takes no writes hands its rows to the memory store.
    bool Open(const QString& filePath);
    // Open found the file damaged and started a fresh one.
    bool StartedAfresh() const { return m_startedAfresh; }
    void Close();
    QSqlDatabase Database() const;

private:
    enum class FileState { InUse, Damaged, ReadOnly, Unusable };
    FileState OpenFile(const QString& filePath);
    void MoveAside(const QString& filePath);
    bool OpenMemory();
    void CopyStored(const QString& filePath);
    // Attaches the file as "stored" for reading; false, attaching nothing, when it cannot be
    // read or holds another schema version.
    bool AttachReadOnly(QSqlQuery& query, const QString& filePath);
    bool Migrate(QSqlDatabase& db, int fromVersion);

    QString m_connectionName;
    int m_schemaVersion;
    bool m_startedAfresh = false;
};
