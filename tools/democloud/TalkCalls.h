#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace democloud {

class TalkReceiver;

// The calls that send sound to devices of the demo cloud, of both platforms:
// each gets its own SRTP key and receiver, keeps what arrives as a WAV file in
// the talk folder and is logged when it ends. A call whose client stops asking
// after it ends by itself.
class TalkCalls {
public:
    TalkCalls();
    ~TalkCalls();
    TalkCalls(const TalkCalls&) = delete;
    TalkCalls& operator=(const TalkCalls&) = delete;

    void setFolder(const QString& folder);
    QString folder() const;
    // A new call to the device: {"callId", "mediaHost", "mediaPort", "srtpSuite", "srtpKey"}; empty when none can open.
    QJsonObject open(const QString& device);
    // Whether the call goes on; counts as the client's sign of life.
    bool alive(const QString& callId);
    // False when no such call is open.
    bool end(const QString& callId, const char* why);
    void endAll(const char* why);
    // Every call since the start: {"callId", "device", "file", "bytes", "seconds", "open"}.
    QJsonArray describe() const;

private:
    struct Call;
    void expire();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_closing = false;
    QString m_folder;
    std::map<QString, std::shared_ptr<Call>> m_calls;
    std::thread m_reaper;
};

} // namespace democloud
