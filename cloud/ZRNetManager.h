#pragma once

#include "CSingleton.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <atomic>
#include <mutex>

// Client of the second device platform's signed HTTPS JSON interface. Each
// call is synchronous on the calling thread; a few result codes make the
// core recover (token, device token, data-service address, clock) and send
// the request once more.
class ZRNetManager : public QObject, public Base::CSingleton<ZRNetManager> {
    Q_OBJECT
public:
    using Params = QMap<QString, QVariant>;

    enum RequestKind { kGet = 0, kJsonPost = 1, kFormPost = 2 };

    // No usable reply: no connection, TLS failure, HTTP error status,
    // time-out or a body that is not JSON. The platform never sends it.
    static constexpr int kRequestFailed = -2;
    // An operation refused its arguments before sending anything.
    static constexpr int kNotSent = -1;
    static constexpr int kDefaultReplyWaitMs = 10000;

    // Result: kRequestFailed, else the envelope's "code" (or the re-send's).
    // reply receives the envelope whenever the code is passed through.
    int httpRequest(int kind, const QString& path, const Params& params, QJsonObject* reply, const QString& deviceId,
        const QString& baseUrl, bool retry);

    Params buildBaseHeaders(const QString& deviceId) const;
    // params plus "time", "nonce" and "sign"; a JSON request signs its body as "content".
    Params encryptWithUrl(const QString& url, const Params& params, bool isJson) const;

    // "k=v&k=v" in key order; values percent-encoded (the signature covers them raw).
    static QByteArray toFormBody(const Params& params);
    static QByteArray toJsonBody(const Params& params, QJsonDocument::JsonFormat format);
    static QByteArray percentEncodeUtf8(const QString& text);
    static QString curlEscape(const Params& params);

    int refreshToken(QString* msg);
    int refreshJwtoken(const QString& deviceId, QString* jwtoken);
    int fetchDcsUrl(const QStringList& deviceIds);

    // The data-service address received last (one for the whole process).
    QString dcsUrl() const;
    void setDcsUrl(const QString& url);

    int replyWaitMs() const { return m_replyWaitMs.load(); }
    void setReplyWaitMs(int ms) { m_replyWaitMs.store(ms); }

private:
    friend class Base::CSingleton<ZRNetManager>;
    ZRNetManager() = default;

    static QString platformBase();

    mutable std::mutex m_mutex;
    QString m_dcsUrl;
    std::atomic<int> m_replyWaitMs { kDefaultReplyWaitMs };
};
