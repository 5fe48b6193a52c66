#pragma once

#include "MessageTypes.h"

#include <QByteArray>
#include <QPointer>

#include <atomic>
#include <mutex>
#include <string>

class QNetworkAccessManager;
class QNetworkReply;
class QObject;
class QTimer;

namespace pel {

class IMessage;

// The login and the push stream of one IMessage; used only on the
// service's thread, except for token() and the atomics.
class MessageSession {
public:
    MessageSession(IMessage* owner, QObject* context);
    ~MessageSession();

    void login(const _LoginInfo& info);
    void logout();
    bool connected() const { return m_connected.load(); }
    // Any thread: the SDK token of the current login, or empty.
    std::string token() const;
    void setReconnectDelayMs(int ms) { m_reconnectDelayMs.store(ms); }

private:
    void openStream();
    void readLines();
    void streamEnded();
    void dispatch(const QByteArray& line);
    void setToken(const std::string& token);

    IMessage* m_owner;
    QObject* m_context;
    QNetworkAccessManager* m_manager = nullptr;
    QPointer<QNetworkReply> m_stream;
    QTimer* m_reconnect = nullptr;
    QByteArray m_pending;
    mutable std::mutex m_tokenMutex;
    std::string m_token;
    bool m_loggedIn = false;
    std::atomic<bool> m_connected { false };
    std::atomic<int> m_reconnectDelayMs { 3000 };
};

} // namespace pel
