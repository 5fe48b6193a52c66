#pragma once

#include "foundation/MediaTypes.h"
#include "provider/logbase/CSingleton.h"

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
#include <optional>

class AlarmEventModel;
class QNetworkAccessManager;
class ZRDeviceAbilitySet;
class ZRDeviceConfig;

// Client of the second device platform's signed HTTPS JSON interface. Each
// call is synchronous on the calling thread; a few result codes make the
// core recover (token, device token, data-service address, clock) and send
// the request once more.
class ZRNetManager : public QObject, public Base::CSingleton<ZRNetManager> {
    Q_OBJECT
public:
    using Params = QMap<QString, QVariant>;

    enum RequestKind { kGet = 0, kJsonPost = 1, kFormPost = 2 };

    // No usable reply: no connection, TLS failure, an HTTP status outside 2xx,
    // time-out, or a body that is no JSON object with an integer "code". The
    // platform never sends it.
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
    // refreshToken as a recovery step of this or another client: the refresh's
    // own replies start no further recovery.
    int recoverLoginToken();
    int refreshJwtoken(const QString& deviceId, QString* jwtoken);
    int fetchDcsUrl(const QStringList& deviceIds);

    // Data-service addresses fetched by fetchDcsUrl, one per device.
    QString dcsUrl(const QString& deviceId) const;
    void setDcsUrl(const QString& deviceId, const QString& url);
    void clearDcsUrls();

    // Login and user token (ZRNetManagerLogin.cpp). A login that got no
    // usable reply returns kRequestFailed, never 0; so does a token refresh
    // whose reply names no token.
    int getVerifyCode(const QString& phone, QString* msg);
    int loginBySms(const QString& phone, const QString& code, QString* data, QString* msg);
    int loginByPassword(const QString& account, const QString& password, QString* data, QString* msg);
    int refreshUserToken(const QString& oldToken, const QString& phone, QString* msg);

    // Usage statistics (ZRNetManagerStatistics.cpp).
    void addStatisticEvent(const QString& eventId, qint64 eventDuration, const QString& deviceId);
    // The extra headers of a statistics upload, "EventSign" among them.
    Params buildStatisticHeaders() const;
    static QString eventSign(const QString& appKey, const QString& signKey, qint64 timestampMs);

    // Device data service and live addresses (ZRNetManagerLive.cpp).
    // The base of a device's "dcs/device/..." requests, ending with "/":
    // its own baseUrl, else the address fetched for it.
    QString deviceBaseUrl(const QString& deviceId);
    int fetchLiveAddress(const QString& macId, QString* urlOut, int* timeoutOut);
    int keepLiveAddress(const QString& macId);
    QString buildSignedPlaybackUrl(const QString& streamUrl, const QString& macId) const;
    // Asks for a device's live address and drops the answer.
    void fetchLiveAddressDefault(const QString& macId);
    // fetchLiveAddressDefault for each id in order, skipping empty ones, turning the event loop between them.
    void prefetchLiveAddresses(const QStringList& ids);
    // Sends a GET of an http(s) address without waiting for its reply: 0, or
    // kNotSent for any other address. The application's thread sends it.
    int fireGetRequest(const QString& url);

    // Playback, events, devices and content checks (ZRNetManagerPlayback.cpp,
    // ZRNetManagerEvents.cpp, ZRNetManagerDevice.cpp, ZRNetManagerContent.cpp).
    // Times may be given in seconds or milliseconds; each call sends the unit its endpoint wants.
    int createPlayback(const QString& macId, qint64 startTime, qint64 endTime, QString& urlOut);
    // Sections sorted by start time; -1 (list untouched) when the range has none. A reply whose
    // "data" is no list, or whose rows all lack their times, fails (kRequestFailed); single
    // rows without their times are skipped.
    int fetchLiveChannel(const QString& macId, qint64 startTime, qint64 endTime, SpecificRegionList& sections);
    int fetchCalendar(const QString& macId, qint64 startTime, qint64 endTime, QStringList& days);
    int fetchPlaybackSnapshot(const QString& macId, qint64 snapTime, const QString& unused);
    QString buildPlayListUrl(const QString& macId, qint64 startTime, qint64 endTime);

    static constexpr int kEventPageSize = 35;
    static constexpr int kMaxEventPages = 100;
    // One page of the day's events from startTime (seconds), appended; -1 for an empty page,
    // kRequestFailed when "data" is no list or its rows all lack their times (single such rows
    // are skipped). rowsSent, when given, gets the number of rows the page held.
    int fetchEventList(const QString& macId, int kind, qint64 startTime, int page, int number,
        SpecificRegionList& events, int* rowsSent = nullptr);
    int fetchAllEvents(const QString& macId, int kind, qint64 startTime, SpecificRegionList& events);
    // One page of 30 alarms, appended; the caller owns the records.
    int fetchAlarmList(const QString& devSn, qint64 startTime, qint64 endTime, const QString& alarmType,
        QList<AlarmEventModel*>& alarms, const QString& lastId);
    static int parseAlarmList(const QString& devSn, const QJsonObject& reply, QList<AlarmEventModel*>& alarms);

    int fetchCameraList(const QString& userId, QJsonObject& reply);
    int renameCamera(const QString& macId, const QString& name);
    // The reply's "data", none when the request failed or "data" is no object.
    std::optional<QJsonObject> fetchDeviceFullInfo(const QString& macId);
    int fetchMacCap(const QString& macId, ZRDeviceAbilitySet& abilities);
    int getConfigInfo(const QString& macId, ZRDeviceConfig& config);
    int setConfig(const QString& macId, const QString& body);
    // quality 0, 1, 2: "sd", "hd", "fhd"; anything else is refused (-1).
    int setVideoQuality(const QString& macId, int quality);
    QByteArray fetchSnapshot(const QString& macId, QString& accessUrl);
    int ptzControl(const QString& macId, const QString& action, const QString& direction, const QString& ctrlType);
    struct PtzCommand {
        QString action;
        QString direction;
        QString ctrlType;
    };
    // The platform's words for a pad quadrant (PTZ_DIRECTION 0..3, else none) and the button state.
    static PtzCommand ptzCommand(int direction, bool pressed, bool shortClick);
    // Whether the device has an inspection package order; none when the reply does not say.
    std::optional<bool> fetchDeviceOrderList(const QString& macId, const QString& userId);
    int fetchDeviceStatusMulti(const QStringList& macIds, QJsonObject& statuses);

    // checkResult when the platform has no check for the user.
    static constexpr int kContentNotChecked = -1;
    int getContentInfo(int& checkResult, QString& contentEnable, QString& latestContent);
    int commitContent(const QString& content, QString& msg);
    int fetchEntrance(const QString& branchId, QJsonObject& data);

    int replyWaitMs() const { return m_replyWaitMs.load(); }
    void setReplyWaitMs(int ms) { m_replyWaitMs.store(ms); }

private:
    friend class Base::CSingleton<ZRNetManager>;
    ZRNetManager() = default;

    static QString platformBase();
    // The token refresh of both refresh operations; a new token replaces the stored one,
    // and a reply without one fails (kRequestFailed).
    int sendTokenRefresh(const QString& phone, const QString& oldToken, QString* msg);

    mutable std::mutex m_mutex;
    QMap<QString, QString> m_dcsUrls;
    QNetworkAccessManager* m_fireManager = nullptr; // the application's thread only
    std::atomic<int> m_replyWaitMs { kDefaultReplyWaitMs };
};
