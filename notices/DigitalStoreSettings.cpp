/*
 * Each instance wraps its own QSettings on the ini file in the target app path, with all keys in
 * the DigitalStoreSession group. A function-local static table maps sound ids to paths and is
 * shared by all instances. Ids 0 and 1 hold the shipped sounds, 2 is empty for no sound, and
 * setSoundPath adds or replaces entries. alertSoundFile combines the no-sound flag, the stored
 * file and the default fallback.
 */
#include "DigitalStoreSettings.h"

#include "provider/logbase/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QSettings>

const QString DigitalStoreSettings::kNoMusic = QStringLiteral("DigitalStoreSession/noMusic");
const QString DigitalStoreSettings::kMusicName = QStringLiteral("DigitalStoreSession/musicName");
const QString DigitalStoreSettings::kFile = QStringLiteral("DigitalStoreSession/file");
const QString DigitalStoreSettings::kCustomName = QStringLiteral("DigitalStoreSession/custmizedMusicName");
const QString DigitalStoreSettings::kCustomFile = QStringLiteral("DigitalStoreSession/custmizedFile");
const QString DigitalStoreSettings::kDefaultSound = QStringLiteral("Assets/sound/suspectAlert.wav");
const QString DigitalStoreSettings::kWelcomeSound = QStringLiteral("Assets/sound/welcome.wav");

namespace {

QMap<int, QString>& soundTable()
{
    // Built on first use. Entries hold paths relative to the program folder, or an empty string
    // for id 2.
    static QMap<int, QString> table { { 0, DigitalStoreSettings::kDefaultSound },
        { 1, DigitalStoreSettings::kWelcomeSound }, { 2, QString() } };
    return table;
}

} // namespace

DigitalStoreSettings::DigitalStoreSettings(QObject* parent)
    : QObject(parent)
    , m_settings(new QSettings(settingsPath(), QSettings::IniFormat))
{
}

DigitalStoreSettings::~DigitalStoreSettings()
{
    delete m_settings;
}

void DigitalStoreSettings::setString(const QString& key, const QString& value)
{
    m_settings->setValue(key, value);
}

QString DigitalStoreSettings::getString(const QString& key) const
{
    return m_settings->value(key).toString();
}

void DigitalStoreSettings::setBool(const QString& key, bool value)
{
    m_settings->setValue(key, value);
}

bool DigitalStoreSettings::getBool(const QString& key) const
{
    // A missing key reads as false.
    return m_settings->value(key, false).toBool();
}

void DigitalStoreSettings::setSoundPath(int id, const QString& path)
{
    soundTable().insert(id, path);
}

QString DigitalStoreSettings::soundPath(int id)
{
    const QMap<int, QString>& table = soundTable();
    // An id absent from the table gives id 0's path; for example, soundPath(5) gives
    // kDefaultSound. Id 2 is present, so it gives its empty string.
    return table.contains(id) ? table.value(id) : table.value(0);
}

QString DigitalStoreSettings::resolveSound(const QString& path)
{
    // Empty and absolute paths come back as given. For example, kDefaultSound becomes the app
    // directory joined with "Assets/sound/suspectAlert.wav".
    if (path.isEmpty() || QDir::isAbsolutePath(path))
        return path;
    return QDir(Base::GetAppDir()).filePath(path);
}

QString DigitalStoreSettings::alertSoundFile() const
{
    // The no-sound flag wins over any stored file.
    if (getBool(kNoMusic))
        return QString();
    const QString chosen = resolveSound(getString(kFile));
    // Covers both an unset kFile and a chosen file that no longer exists.
    if (chosen.isEmpty() || !QFileInfo::exists(chosen))
        return resolveSound(kDefaultSound);
    return chosen;
}

QString DigitalStoreSettings::settingsPath()
{
    // The ini and the custom sound folder lie under the target app path, while relative sound
    // paths resolve against the app directory. Copied custom sounds are therefore stored as paths
    // built from the target path.
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("DigitalStoreSettings.ini"));
}

QString DigitalStoreSettings::customSoundFolder()
{
    return QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("Assets/sound"));
}
