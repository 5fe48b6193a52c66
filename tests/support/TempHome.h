#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

namespace vntest {

// Points VORNVMS_HOME at a fresh folder for its lifetime and restores it after.
class TempHome {
public:
    TempHome();
    ~TempHome();

    TempHome(const TempHome&) = delete;
    TempHome& operator=(const TempHome&) = delete;

    QString path() const { return m_dir.path(); }

    // Removes the folder but leaves VORNVMS_HOME pointing at it: a thread that
    // outlives the tests then writes under the temporary folder, never into the
    // user's own home.
    void removeFolder() { m_dir.remove(); }

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace vntest
