#pragma once

#include <QObject>
#include <QString>

class QSound;

// Plays one sound file at a time.
class SoundManager : public QObject {
    Q_OBJECT
public:
    explicit SoundManager(QObject* parent = nullptr);
    ~SoundManager() override;

    // An empty name keeps the current sound; another replaces it, ending its playback.
    void setSoundFile(const QString& file);
    void play();
    void stop();
    // False while there is no sound.
    bool isFinished() const;
    // The current sound's file; empty while there is none.
    QString soundFile() const;

private:
    QSound* m_sound = nullptr;
};
