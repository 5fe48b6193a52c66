#pragma once

#include <QObject>
#include <QString>

class QSettings;

// The store alert-sound choice in "DigitalStoreSettings.ini" of the data
// folder (the program folder may be read-only), and the process-wide table
// from sound id to file. Instances are cheap and see each other's writes.
// GUI thread only.
class DigitalStoreSettings : public QObject {
    Q_OBJECT
public:
    // Keys of the one group.
    static const QString kNoMusic;
    static const QString kMusicName;
    static const QString kFile;
    static const QString kCustomName;
    static const QString kCustomFile;
    // The shipped sounds, relative to the program folder as the file stores them.
    static const QString kDefaultSound;
    static const QString kWelcomeSound;

    explicit DigitalStoreSettings(QObject* parent = nullptr);
    ~DigitalStoreSettings() override;

    void setString(const QString& key, const QString& value);
    QString getString(const QString& key) const;
    void setBool(const QString& key, bool value);
    bool getBool(const QString& key) const;

    static void setSoundPath(int id, const QString& path);
    // The id's file, or the file of id 0 when the id has none.
    static QString soundPath(int id);

    // A stored path made playable: a relative one lies in the program folder.
    static QString resolveSound(const QString& path);
    // The file the member alert plays, resolved; empty for "no sound". A
    // chosen file that is gone falls back to the default sound.
    QString alertSoundFile() const;

    static QString settingsPath();
    // Where uploaded sounds are copied.
    static QString customSoundFolder();

private:
    QSettings* m_settings;
};
