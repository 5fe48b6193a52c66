#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <vector>

namespace vntest {

// Points VORNVMS_HOME and HOME at a fresh folder for its lifetime, with the XDG folders
// left to follow HOME, and restores them after: neither the client's code nor the
// libraries under it (Qt's settings and caches, the web engine's certificate store,
// the sound server's cookie) write into the user's own home.
class TempHome {
public:
    TempHome();
    ~TempHome();

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }

    // Removes the folder but leaves the variables pointing at it: a thread that
    // outlives the tests then writes under the temporary folder, never into the
    // user's own home.
    void removeFolder() { m_dir.remove(); }

private:
    struct Saved {
        const char* name;
        QByteArray value;
        bool wasSet;
    };

    QTemporaryDir m_dir;
    std::vector<Saved> m_saved;
};

// What a client run with that home logged, all its log files together.
QString clientLogText(const QString& home);

} // namespace vntest
