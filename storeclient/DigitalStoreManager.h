#pragma once

#include "VssSigner.h"
#include "provider/logbase/CSingleton.h"

#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class MemberInfoModel;

// Client of the store service: member alerts and points, the version check,
// the store's notice setting and device product ids. Requests are signed
// with the credential set of the configured platform and awaited on the
// calling thread.
class DigitalStoreManager : public QObject, public Base::CSingleton<DigitalStoreManager> {
    Q_OBJECT
public:
    using Params = VssSigner::Params;
    using Members = std::vector<std::shared_ptr<MemberInfoModel>>;

    static constexpr int kDefaultReplyWaitMs = 10000;

    // Each: -2 when no envelope with an integer "code" arrived in a 2xx reply,
    // else that code; 0 is success.
    int FetchMemberAlertInfo(Members* members, const QStringList& personIds);
    int updateMember(const QString& memberId, int points);
    int checkVersionUpdate(QJsonObject* reply);
    int getWeixinPush(QJsonObject* reply, QString* msg);
    int setWeixinPush(int status, QString* msg);
    int getDeviceProductId(const QString& macId, QString* productId);

    int sendPostRequest(const QString& path, const Params& params, QJsonObject* reply, bool retry);
    int sendGetRequest(const QString& path, const Params& params, QJsonObject* reply, bool retry);

    // The seven headers with a fresh five-digit nonce.
    Params BuildVssHeaders() const;
    static QString CalcVssSign(const QString& method, const Params& signedMap, const QString& appSecret);

    // Unsigned GET of any http(s) URL into a file; false on any failure.
    bool downloadFile(const QString& url, const QString& localPath, int timeoutMs);

    const VssCredentials& credentials() const { return m_credentials; }

    int replyWaitMs() const { return m_replyWaitMs.load(); }
    void setReplyWaitMs(int ms) { m_replyWaitMs.store(ms); }

private:
    friend class Base::CSingleton<DigitalStoreManager>;
    DigitalStoreManager();

    int send(const QString& method, const QString& path, const Params& params, QJsonObject* reply);

    VssCredentials m_credentials;
    std::atomic<int> m_replyWaitMs { kDefaultReplyWaitMs };
};
