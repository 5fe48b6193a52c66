/*
 * Redirects per-user file locations to a private temporary folder for a TempHome's lifetime, and
 * reads back what a client logged under such a home. The constructor records each variable in
 * kHomeVariables before changing any, then points VORNVMS_HOME and HOME at the folder and unsets
 * the XDG ones. The destructor walks the same records to put each variable back.
 */
#include "TempHome.h"

#include <QDir>
#include <QFile>

namespace vntest {

namespace {

// Variables that choose where programs write per-user files; those left unset follow HOME.
constexpr const char* kHomeVariables[]
    = { "VORNVMS_HOME", "HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME" };

} // namespace

TempHome::TempHome()
{
    // Recorded before any change, with whether it was set, so an empty value and an absent
    // variable are restored differently.
    for (const char* name : kHomeVariables)
        m_saved.push_back({ name, qgetenv(name), qEnvironmentVariableIsSet(name) });
    const QByteArray home = m_dir.path().toUtf8();
    qputenv("VORNVMS_HOME", home);
    qputenv("HOME", home);
    for (const char* name : kHomeVariables) {
        // Only the XDG_ entries are unset, so each falls back to its default under the new HOME.
        if (qstrncmp(name, "XDG_", 4) == 0)
            qunsetenv(name);
    }
}

TempHome::~TempHome()
{
    for (const Saved& saved : m_saved) {
        // Restoring by value alone would turn an absent variable into an empty one.
        if (saved.wasSet)
            qputenv(saved.name, saved.value);
        else
            qunsetenv(saved.name);
    }
}

QString clientLogText(const QString& home)
{
    const QDir logs(QDir(home).filePath(QStringLiteral(".local/share/OravinNew/log")));
    QString text;
    // Files that fail to open are skipped, and a missing log folder gives an empty string.
    for (const QString& name : logs.entryList({ QStringLiteral("vornVms*.log") }, QDir::Files)) {
        QFile file(logs.filePath(name));
        if (file.open(QIODevice::ReadOnly))
            text += QString::fromUtf8(file.readAll());
    }
    return text;
}

} // namespace vntest
