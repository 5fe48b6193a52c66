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

private:
    QTemporaryDir m_dir;
    QByteArray m_previous;
    bool m_hadPrevious;
};

} // namespace vntest
