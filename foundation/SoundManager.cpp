/*
 * Owns at most one QSound, deleted when it is replaced or with the manager. While none has been
 * set, play and stop do nothing and the queries report no sound.
 */
#include "SoundManager.h"

#include <QSound>

SoundManager::SoundManager(QObject* parent)
    : QObject(parent)
{
}

SoundManager::~SoundManager()
{
    delete m_sound;
}

void SoundManager::setSoundFile(const QString& file)
{
    if (file.isEmpty())
        return;
    delete m_sound;
    m_sound = new QSound(file);
}

void SoundManager::play()
{
    if (m_sound)
        m_sound->play();
}

void SoundManager::stop()
{
    if (m_sound)
        m_sound->stop();
}

bool SoundManager::isFinished() const
{
    return m_sound && m_sound->isFinished();
}

QString SoundManager::soundFile() const
{
    return m_sound ? m_sound->fileName() : QString();
}
