#pragma once

#include "provider/logbase/CSingleton.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMutex>
#include <QObject>
#include <QStringList>

#include <functional>

class QTimer;

// Deletes log files older than a number of days, at once and then every 24 hours.
// The file the logger is writing is never deleted.
class VnDeleteLog : public QObject, public Base::CSingleton<VnDeleteLog> {
    Q_OBJECT
    friend class Base::CSingleton<VnDeleteLog>;

public:
    using Clock = std::function<QDateTime()>;
    using FileTimeFn = std::function<QDateTime(const QFileInfo&)>;

    ~VnDeleteLog() override;

    // Cleans the folders on the global thread pool, then rescans them at every interval.
    void DeleteFiles(const QStringList& folders, int days);
    // DeleteFiles for the program's log folder with the configured days to keep.
    void DeleteLogFiles();
    // False when the folder does not exist.
    bool DeleteOldFiles(const QString& folder, int days);

    // Creation time where the file system keeps one, else the last change.
    static QDateTime fileCreationTime(const QFileInfo& info);
    // The file the process logger writes now; empty when there is none.
    static QString activeLogFile();

    // Injection points; an empty function restores the default.
    void setClock(Clock clock);
    void setFileTime(FileTimeFn fileTime);
    void setRescanIntervalMs(int intervalMs);
    bool isRescanning() const;

private slots:
    void VnTimeout();

private:
    VnDeleteLog();

    void printEntry(const QFileInfo& info) const;
    bool deleteOldFiles(const QString& folder, const QDateTime& deadline, const QString& activeLog);

    QTimer* m_timer;
    mutable QMutex m_mutex;
    QStringList m_folders;
    int m_days = -1;
    int m_rescanIntervalMs = 24 * 60 * 60 * 1000;
    Clock m_clock;
    FileTimeFn m_fileTime;
};
