#pragma once

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QString>

#include <unistd.h>

namespace vntest {

// Keeps a file or folder from being written by this user while it lives: by
// its mode, or for root, which ignores modes, by the immutable attribute.
// isSet() is false where the system cannot do either.
class UnwritablePath {
public:
    explicit UnwritablePath(QString path)
        : m_path(std::move(path))
        , m_set(apply(true))
    {
    }
    ~UnwritablePath() { release(); }
    UnwritablePath(const UnwritablePath&) = delete;
    UnwritablePath& operator=(const UnwritablePath&) = delete;

    bool isSet() const { return m_set; }
    // Writable again.
    void release()
    {
        if (m_set)
            apply(false);
        m_set = false;
    }

private:
    bool apply(bool unwritable) const
    {
        if (::geteuid() == 0) {
            return QProcess::execute(
                       QStringLiteral("chattr"), { unwritable ? QStringLiteral("+i") : QStringLiteral("-i"), m_path })
                == 0;
        }
        // A folder keeps the right to enter it, or nothing in it could be read.
        const QFile::Permissions readable
            = QFileInfo(m_path).isDir() ? QFile::ReadOwner | QFile::ExeOwner : QFile::Permissions(QFile::ReadOwner);
        return QFile::setPermissions(m_path, unwritable ? readable : readable | QFile::WriteOwner);
    }

    QString m_path;
    bool m_set;
};

} // namespace vntest
