/*
 * Deletes files older than a cutoff from stored folders, descending into subfolders, and repeats
 * the sweep on a timer. DeleteFiles stores the folders and days under m_mutex, sweeps once on the
 * global thread pool, then starts the timer from this object's thread. Each timeout rereads the
 * stored values and sweeps on that thread. The clock, file-time function and interval are read
 * under the same mutex and can be swapped between sweeps.
 */
#include "VnDeleteLog.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

VnDeleteLog::VnDeleteLog()
    : m_timer(new QTimer())
{
    connect(m_timer, &QTimer::timeout, this, &VnDeleteLog::VnTimeout, Qt::QueuedConnection);
}

VnDeleteLog::~VnDeleteLog()
{
    m_timer->stop();
    delete m_timer;
}

void VnDeleteLog::DeleteFiles(const QStringList& folders, int days)
{
    // Arguments are captured by value; a later call overwrites the stored folders and days and
    // restarts the timer.
    QtConcurrent::run([this, folders, days] {
        int intervalMs;
        {
            QMutexLocker lock(&m_mutex);
            m_folders = folders;
            m_days = days;
            intervalMs = m_rescanIntervalMs;
        }
        for (const QString& folder : folders) {
            if (!DeleteOldFiles(folder, days))
                VN_LOG_ERROR("VnDataCore", "VnDeleteLog::DeleteFiles error, path:{}", folder);
        }
        // The queued call runs the start on this object's thread rather than on the pool thread,
        // where the timer cannot be started.
        QMetaObject::invokeMethod(
            this, [this, intervalMs] { m_timer->start(intervalMs); }, Qt::QueuedConnection);
    });
}

void VnDeleteLog::DeleteLogFiles()
{
    DeleteFiles({ Base::GetLogPath() }, Base::CSingleton<VnLocalConfig>::Instance().GetLogSaveDays());
}

void VnDeleteLog::VnTimeout()
{
    QStringList folders;
    int days;
    {
        QMutexLocker lock(&m_mutex);
        folders = m_folders;
        days = m_days;
    }
    for (const QString& folder : folders) {
        if (!DeleteOldFiles(folder, days))
            VN_LOG_ERROR("VnDataCore", "VnDeleteLog::VnTimeout error， path:{}", folder);
    }
}

bool VnDeleteLog::DeleteOldFiles(const QString& folder, int days)
{
    Clock clock;
    {
        QMutexLocker lock(&m_mutex);
        clock = m_clock;
    }
    const QDateTime now = clock ? clock() : QDateTime::currentDateTime();
    // Example: days 7 at day 10 noon gives a cutoff of day 3 noon, and every file dated before
    // that is removed.
    return deleteOldFiles(folder, now.addDays(-days), activeLogFile());
}

bool VnDeleteLog::deleteOldFiles(const QString& folder, const QDateTime& deadline, const QString& activeLog)
{
    QDir dir(folder);
    if (!dir.exists())
        return false;

    FileTimeFn fileTime;
    {
        QMutexLocker lock(&m_mutex);
        fileTime = m_fileTime ? m_fileTime : FileTimeFn(&VnDeleteLog::fileCreationTime);
    }
    const QFileInfoList entries = dir.entryInfoList(QDir::Dirs | QDir::Files | QDir::NoDotAndDotDot, QDir::DirsFirst);
    for (const QFileInfo& entry : entries) {
        if (entry.isDir()) {
            printEntry(entry);
            // Subfolders are entered but never removed, and their own result is ignored.
            deleteOldFiles(entry.absoluteFilePath(), deadline, activeLog);
        } else if (deadline.secsTo(fileTime(entry)) < 0 && entry.absoluteFilePath() != activeLog) {
            printEntry(entry);
            QFile::remove(entry.absoluteFilePath());
        }
    }
    // True even when removals failed; only a missing folder gives false.
    return true;
}

void VnDeleteLog::printEntry(const QFileInfo& info) const
{
    VN_LOG_DEBUG("VnDataCore", "{:>10} {:>10} {}", info.size(), info.fileName(), info.absolutePath());
}

QDateTime VnDeleteLog::fileCreationTime(const QFileInfo& info)
{
    // Many Linux file systems report no birth time; the last change is the next best age.
    const QDateTime born = info.birthTime();
    return born.isValid() ? born : info.lastModified();
}

QString VnDeleteLog::activeLogFile()
{
    return Base::ActiveLogFile();
}

void VnDeleteLog::setClock(Clock clock)
{
    QMutexLocker lock(&m_mutex);
    m_clock = std::move(clock);
}

void VnDeleteLog::setFileTime(FileTimeFn fileTime)
{
    QMutexLocker lock(&m_mutex);
    m_fileTime = std::move(fileTime);
}

void VnDeleteLog::setRescanIntervalMs(int intervalMs)
{
    QMutexLocker lock(&m_mutex);
    m_rescanIntervalMs = intervalMs;
}

bool VnDeleteLog::isRescanning() const
{
    return m_timer->isActive();
}
