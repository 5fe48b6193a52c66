#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace vntest {

// A private sound server (PulseAudio) with one silent output, so that tests
// take the sound path whether or not the machine has a sound card or a running
// server. start() points this process's sound clients at it; it must run
// before anything in the process asks Qt for an audio device, since Qt keeps
// its first connection.
class SoundServer {
public:
    SoundServer() = default;
    ~SoundServer();
    SoundServer(const SoundServer&) = delete;
    SoundServer& operator=(const SoundServer&) = delete;

    // Before start: a sine tone of that frequency as the default microphone (0: none, the default).
    void setTone(int hertz) { m_toneHertz = hertz; }
    // False (with the reason) when the server did not come up.
    bool start(QString* error = nullptr);
    // How many streams read a microphone of the server right now; -1 when it cannot be asked.
    int microphoneReaders() const;
    void stop();

private:
    QTemporaryDir m_folder;
    QProcess m_server;
    int m_toneHertz = 0;
};

} // namespace vntest
