#pragma once

#include "VssSigner.h"
#include "provider/logbase/CSingleton.h"

#include <QDateTime>
#include <QJsonObject>
#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <vector>

class MemberInfoModel;

// Client of the signed gateway ("appapi/" under the gateway address). Each
// request is a signed multipart POST awaited on the calling thread.
class PersonalNetMgr : public QObject, public Base::CSingleton<PersonalNetMgr> {
    Q_OBJECT
public:
    using Params = VssSigner::Params;
    using Members = std::vector<std::shared_ptr<MemberInfoModel>>;

    static constexpr int kDefaultReplyWaitMs = 10000;

    // Result: -2 when no envelope with an integer "code" arrived in a 2xx
    // reply, else that code (or the re-send's). reply receives the envelope
    // for ordinary codes. An expired login token is refreshed before the re-send.
    int httpRequest(const QString& path, const Params& params, QJsonObject* reply, bool retry);
    // -1 when no envelope came back, else its "code".
    int addGroup(const QString& groupName, const QStringList& deviceIds, QJsonObject* reply);

    QJsonObject checkVersionUpdate();
    int getAllGroup(QJsonObject* reply);
    int FetchSuspectAlertInfo(Members* members);
    int FetchMemberAlertInfo(Members* members, const QStringList& personIds);
    // Builds the address and the headers of a GET without sending it.
    int httpGet(const QString& path);

    // The signing helpers of the scheme, as this client uses them.
    Params buildVssHeaders() const;
    static QString calcVssSign(const QString& method, const Params& signedMap, const QString& appSecret);
    static QString stringToSign(const QString& method, const Params& signedMap);
    static QString canonicalQuery(const Params& signedMap);
    static QString percentEncode(const QString& text);
    static QString hmacSha256Base64(const QString& key, const QString& message);
    static Params headerToParamName(const Params& map);

    // The "time" part: now less 10.1 s, "yyyy-MM-dd hh:mm:ss:" + milliseconds.
    static QString timeValue(const QDateTime& now);

    int replyWaitMs() const { return m_replyWaitMs.load(); }
    void setReplyWaitMs(int ms) { m_replyWaitMs.store(ms); }

private:
    friend class Base::CSingleton<PersonalNetMgr>;
    PersonalNetMgr() = default;

    std::atomic<int> m_replyWaitMs { kDefaultReplyWaitMs };
};
