#include "VnDataBaseWorker.h"

#include "provider/logbase/LogBase.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QUrl>
#include <QVariant>
#include <QVector>

namespace {

constexpr const char* kTag = "VnDataBase";

// Statements that take the schema from version n to n + 1, at index n.
const QVector<QStringList>& schemaSteps()
{
    static const QVector<QStringList> steps = {
        {
            QStringLiteral("CREATE TABLE user_info (id INTEGER PRIMARY KEY CHECK (id = 1), user_id TEXT NOT NULL,"
                           " remember_password INTEGER NOT NULL, online_platform INTEGER NOT NULL)"),
            QStringLiteral("CREATE TABLE history (id INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL,"
                           " name TEXT NOT NULL, device_id TEXT NOT NULL, text TEXT NOT NULL, share_id TEXT NOT NULL)"),
            QStringLiteral("CREATE INDEX history_user ON history (user_id, id)"),
            QStringLiteral("CREATE TABLE play_device (user_id TEXT NOT NULL, cell INTEGER NOT NULL,"
                           " device_id TEXT NOT NULL, extra_text1 TEXT NOT NULL, extra_text2 TEXT NOT NULL,"
                           " factory_type INTEGER NOT NULL, split_mode INTEGER NOT NULL,"
                           " restore_split_mode INTEGER NOT NULL, reserved INTEGER NOT NULL,"
                           " PRIMARY KEY (user_id, cell))"),
        },
    };
    return steps;
}

// SQLite's result codes of a file that is no sound database: damaged, not a database.
bool isDamage(const QSqlError& error)
{
    return error.nativeErrorCode() == QLatin1String("11") || error.nativeErrorCode() == QLatin1String("26");
}

} // namespace

VnDataBaseWorker::VnDataBaseWorker(QString connectionName, int schemaVersion)
    : m_connectionName(std::move(connectionName))
    , m_schemaVersion(schemaVersion)
{
    Q_ASSERT(schemaSteps().size() == schemaVersion);
}

bool VnDataBaseWorker::Open(const QString& filePath)
{
    FileState state = OpenFile(filePath);
    if (state == FileState::Damaged) {
        MoveAside(filePath);
        m_startedAfresh = true;
        state = OpenFile(filePath);
    }
    if (state == FileState::InUse)
        return true;
    QSqlDatabase::removeDatabase(m_connectionName);
    // What the file holds is still shown, though nothing new reaches it.
    if (OpenMemory() && state == FileState::ReadOnly)
        CopyStored(filePath);
    return false;
}

VnDataBaseWorker::FileState VnDataBaseWorker::OpenFile(const QString& filePath)
{
    QDir().mkpath(QFileInfo(filePath).absolutePath());
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(filePath);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=3000"));
    if (!db.open()) {
        VN_LOG_ERROR(kTag, "cannot open {}: {}; using an empty store in memory", filePath, db.lastError().text());
        return FileState::Unusable;
    }
    QSqlQuery query(db);
    // Reading the version is the first access, so a file that is no database fails here.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        const QSqlError error = query.lastError();
        query.finish();
        db.close();
        if (isDamage(error)) {
            VN_LOG_ERROR(kTag, "{} is damaged: {}", filePath, error.text());
            return FileState::Damaged;
        }
        // A file kept with a write-ahead log cannot be opened this way where its side files cannot
        // be made, as in a folder the user cannot write; read-only it still reads.
        VN_LOG_ERROR(
            kTag, "cannot open {} for writing: {}; its rows are read into a store in memory", filePath, error.text());
        return FileState::ReadOnly;
    }
    const int version = query.value(0).toInt();
    query.finish();
    if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next()
        || query.value(0).toString() != QLatin1String("ok")) {
        VN_LOG_ERROR(kTag, "{} is damaged: {}", filePath,
            query.isActive() ? query.value(0).toString() : query.lastError().text());
        query.finish();
        db.close();
        return FileState::Damaged;
    }
    query.finish();
    if (version > m_schemaVersion) {
        VN_LOG_ERROR(kTag,
            "{} was written by a newer version (schema {}, this build knows {}); using an empty store in "
            "memory, the file stays as it is",
            filePath, version, m_schemaVersion);
        db.close();
        return FileState::Unusable;
    }
    // A file the system opens read-only reads fine and refuses every write: find out now,
    // with a write that is rolled back.
    const bool writable = query.exec(QStringLiteral("BEGIN IMMEDIATE"))
        && query.exec(QStringLiteral("CREATE TABLE write_probe (x INTEGER)"));
    const QSqlError writeError = query.lastError();
    query.exec(QStringLiteral("ROLLBACK"));
    if (!writable) {
        VN_LOG_ERROR(kTag, "{} cannot be written ({}); using a store in memory, the file stays as it is", filePath,
            writeError.text());
        query.finish();
        db.close();
        return FileState::ReadOnly;
    }
    if (version < m_schemaVersion && !Migrate(db, version)) {
        VN_LOG_ERROR(kTag, "cannot update the schema of {} from {}; using an empty store in memory", filePath, version);
        db.close();
        return FileState::Unusable;
    }
    // The GUI thread waits for every write, three of them a double click on a camera, and a
    // rollback-journal commit waits for several flushes to disk. With a write-ahead log a power
    // cut can cost the last few rows (history, the grid's last layout), never the file.
    if (!query.exec(QStringLiteral("PRAGMA journal_mode = WAL")) || !query.next()
        || query.value(0).toString().compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) {
        VN_LOG_WARN(kTag, "{} keeps its rollback journal: {}", filePath, query.lastError().text());
    } else if (!query.exec(QStringLiteral("PRAGMA synchronous = NORMAL"))) {
        VN_LOG_WARN(kTag, "{} keeps flushing every commit: {}", filePath, query.lastError().text());
    }
    query.finish();
    return FileState::InUse;
}

void VnDataBaseWorker::MoveAside(const QString& filePath)
{
    QSqlDatabase::removeDatabase(m_connectionName);
    const QString suffix
        = QStringLiteral(".corrupt-") + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss"));
    // Its journal belongs to the damaged file; left in place it would be played into the fresh one.
    for (const QString& part :
        { QString(), QStringLiteral("-journal"), QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        const QString path = filePath + part;
        if (QFileInfo::exists(path) && !QFile::rename(path, path + suffix)) {
            VN_LOG_ERROR(kTag, "cannot move {} aside", path);
            QFile::remove(path);
        }
    }
    VN_LOG_ERROR(kTag, "damaged database kept aside as {}; a fresh one is started", filePath + suffix);
}

bool VnDataBaseWorker::OpenMemory()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    db.setDatabaseName(QStringLiteral(":memory:"));
    // Lets it attach the stored file by a URI that asks for a read-only open.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI"));
    if (!db.open() || !Migrate(db, 0)) {
        VN_LOG_ERROR(kTag, "cannot open the store in memory: {}", db.lastError().text());
        return false;
    }
    return true;
}

void VnDataBaseWorker::CopyStored(const QString& filePath)
{
    QSqlDatabase db = Database();
    QSqlQuery query(db);
    if (!AttachReadOnly(query, filePath))
        return;
    // Same schema version on both sides: the columns match one for one. The names come from
    // this build's own schema, never from the stored file.
    QStringList tables;
    if (query.exec(
            QStringLiteral("SELECT name FROM main.sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%'"))) {
        while (query.next())
            tables << query.value(0).toString();
    }
    for (const QString& table : tables) {
        if (!query.exec(QStringLiteral("INSERT INTO main.\"%1\" SELECT * FROM stored.\"%1\"").arg(table)))
            VN_LOG_ERROR(kTag, "cannot read the {} rows of {}: {}", table, filePath, query.lastError().text());
    }
    query.exec(QStringLiteral("DETACH DATABASE stored"));
}

bool VnDataBaseWorker::AttachReadOnly(QSqlQuery& query, const QString& filePath)
{
    QUrl uri = QUrl::fromLocalFile(QFileInfo(filePath).absoluteFilePath());
    // Read-only, a file kept with a write-ahead log still needs its side files; where they
    // cannot be made, only an immutable open reads it (the log's own rows then stay unread).
    for (const QString& mode : { QStringLiteral("mode=ro"), QStringLiteral("mode=ro&immutable=1") }) {
        uri.setQuery(mode);
        query.prepare(QStringLiteral("ATTACH DATABASE ? AS stored"));
        query.addBindValue(uri.toString(QUrl::FullyEncoded));
        const bool read = query.exec() && query.exec(QStringLiteral("PRAGMA stored.user_version")) && query.next();
        if (read) {
            const int version = query.value(0).toInt();
            query.finish();
            if (version == m_schemaVersion)
                return true;
            VN_LOG_ERROR(kTag, "{} holds schema {}, this build knows {}: its rows are not shown", filePath, version,
                m_schemaVersion);
            query.exec(QStringLiteral("DETACH DATABASE stored"));
            return false;
        }
        VN_LOG_WARN(kTag, "cannot read {} ({}): {}", filePath, mode, query.lastError().text());
        query.finish();
        query.exec(QStringLiteral("DETACH DATABASE stored"));
    }
    VN_LOG_ERROR(kTag, "the rows of {} cannot be read; the store in memory starts empty", filePath);
    return false;
}

bool VnDataBaseWorker::Migrate(QSqlDatabase& db, int fromVersion)
{
    if (!db.transaction())
        return false;
    QSqlQuery query(db);
    for (int version = fromVersion; version < m_schemaVersion; ++version) {
        for (const QString& statement : schemaSteps().at(version)) {
            if (!query.exec(statement)) {
                VN_LOG_ERROR(kTag, "schema step {} failed: {}", version, query.lastError().text());
                db.rollback();
                return false;
            }
        }
    }
    // PRAGMA takes no bound value; the number is our own constant.
    if (!query.exec(QStringLiteral("PRAGMA user_version = %1").arg(m_schemaVersion))) {
        db.rollback();
        return false;
    }
    return db.commit();
}

void VnDataBaseWorker::Close()
{
    {
        QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
        if (db.isValid())
            db.close();
    }
    QSqlDatabase::removeDatabase(m_connectionName);
}

QSqlDatabase VnDataBaseWorker::Database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}
