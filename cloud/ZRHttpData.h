#pragma once

#include "provider/logbase/CSingleton.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <mutex>

// Facts of the current login that every cloud request reads. Request
// threads refresh the token while others read it, so every field is
// reached through a lock.
class ZRHttpData : public QObject, public Base::CSingleton<ZRHttpData> {
    Q_OBJECT
public:
    QString account() const;
    void setAccount(const QString& account);
    // The user's phone number: the user id of all services.
    QString phone() const;
    void setPhone(const QString& phone);
    // The platform's login token. Setting it starts a session: the tokens it renewed before are forgotten.
    QString token() const;
    void setToken(const QString& token);
    // A renewal replaces the token only while `from` is still in force: a renewal that comes back
    // after a log-out or the next login changes nothing and gives false.
    bool renewToken(const QString& from, const QString& to);
    // Whether a request sent with this token belongs to the session in force (its token, or one it renewed).
    bool isThisSessions(const QString& token) const;
    // The token of the provider's user library.
    QString sdkToken() const;
    void setSdkToken(const QString& sdkToken);

    // Log-out: empties phone and both tokens; the typed account stays.
    void clear();

    QString getDeviceId() const;

    // The push configuration of the online or the test platform: its
    // application key and secret, and the connection domain the push service
    // names for that key. False, with connDomain untouched, when the service
    // gave no usable answer (within the file fetcher's wait).
    static bool getConfig(QString& appKey, QString& appSecret, QString& connDomain);

private:
    friend class Base::CSingleton<ZRHttpData>;
    ZRHttpData() = default;

    QString read(const QString& field) const;
    void write(QString& field, const QString& value);

    mutable std::mutex m_mutex;
    QString m_account;
    QString m_phone;
    QString m_token;
    QSet<QString> m_renewedTokens;
    QString m_sdkToken;
};
