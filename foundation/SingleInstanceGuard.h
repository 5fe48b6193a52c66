#pragma once

#include <QString>

// Marks a running client by a lock on a file in the data folder, so the guard
// holds per user and per data folder. The system drops the lock with the
// process on every way out, killed or ended without destructors, so a lock
// file left behind is simply taken over. Checking never takes the lock, so a
// check cannot turn a starting client away.
class SingleInstanceGuard {
public:
    explicit SingleInstanceGuard(const QString& key);
    ~SingleInstanceGuard();

    SingleInstanceGuard(const SingleInstanceGuard&) = delete;
    SingleInstanceGuard& operator=(const SingleInstanceGuard&) = delete;

    bool isAnotherRunning();
    bool tryToRun();
    void release();

    QString lockFilePath() const { return m_lockPath; }

    static QString generateKeyHash(const QString& key, const QString& salt);

private:
    const QString m_key;
    const QString m_lockPath;
    int m_fd = -1;
};
