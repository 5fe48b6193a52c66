#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <sys/stat.h>

#include <cstring>
#include <vector>

namespace vntest {

// Sets environment variables (a null value removes one) for the object's life, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv() = default;
    ~ScopedEnv()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it) {
            if (it->wasSet)
                qputenv(it->name, it->value);
            else
                qunsetenv(it->name);
        }
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

    void set(const char* name, const QByteArray& value)
    {
        save(name);
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };
    void save(const char* name) { m_saved.push_back({ name, qgetenv(name), qEnvironmentVariableIsSet(name) }); }

    std::vector<Saved> m_saved;
};

// A home folder (VORNVMS_HOME) whose data folder's path is `length` characters
// long, too deep for a local socket's address, and no runtime folder: the push
// link must find a short private folder of its own. With `unsafeTemp`, the
// temporary folder is one that anybody may write to, so there is no such place
// at all.
class DeepHome {
public:
    explicit DeepHome(int length, bool unsafeTemp = false)
    {
        const int homeLength = length - int(std::strlen("/.local/share/OravinNew"));
        m_home = m_dir.path();
        while (m_home.size() < homeLength) {
            const int left = homeLength - m_home.size();
            m_home += left > 1 ? QLatin1Char('/') + QString(qMin(40, left - 1), QLatin1Char('d')) : QStringLiteral("d");
        }
        QDir().mkpath(m_home);
        m_env.set("VORNVMS_HOME", QFile::encodeName(m_home));
        m_env.set("XDG_RUNTIME_DIR", QByteArray());
        if (unsafeTemp) {
            const QString open = m_dir.filePath(QStringLiteral("open"));
            QDir().mkpath(open);
            ::chmod(QFile::encodeName(open).constData(), 0777);
            m_env.set("TMPDIR", QFile::encodeName(open));
        }
    }

    QString path() const { return m_home; }

private:
    QTemporaryDir m_dir;
    QString m_home;
    ScopedEnv m_env;
};

} // namespace vntest
