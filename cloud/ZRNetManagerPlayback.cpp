// Cloud playback of a second-platform device: recorded sections, playback
// address and the recording calendar.
#include "ZRNetManager.h"

#include "ZRHttpData.h"
#include "foundation/ZRTools.h"
#include "platform/ClockOffset.h"
#include "provider/logbase/LogBase.h"
#include "provider/logbase/Md5.h"
#include "provider/sharedata/HostUrl.h"

#include <QJsonArray>
#include <QPair>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr const char* kTag = "VnDataCore";

// The same setting the signed live address uses.
qint64 inMs(qint64 time)
{
    // Passes true to ZRTools::ConvertTimeUnit. createPlayback, fetchCalendar and the stored
    // sections go through it, while fetchLiveChannel's query and the playlist address use inSecs,
    // which passes false.
    return ZRTools::ConvertTimeUnit(time, true);
}

qint64 inSecs(qint64 time)
{
    return ZRTools::ConvertTimeUnit(time, false);
}

} // namespace

// Sends the range through inMs and reads data.url from the reply. urlOut is written only when the
// request result is 0.
int ZRNetManager::createPlayback(const QString& macId, qint64 startTime, qint64 endTime, QString& urlOut)
{
    const Params params { { QStringLiteral("macId"), macId }, { QStringLiteral("startTime"), inMs(startTime) },
        { QStringLiteral("endTime"), inMs(endTime) } };
    QJsonObject reply;
    const int result = httpRequest(
        kFormPost, QStringLiteral("camera/playback/createPlayback"), params, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    urlOut = ZRTools::GetJsonString(ZRTools::GetJsonObject(reply, QStringLiteral("data")), QStringLiteral("url"));
    return 0;
}

// Returns 0 only with at least one usable section. A reply whose data is an empty list gives
// kNotSent; a non-list, or a list with no usable row, gives kRequestFailed. In every non-zero case
// sections is left untouched, because rows are collected in a local list first.
int ZRNetManager::fetchLiveChannel(const QString& macId, qint64 startTime, qint64 endTime, SpecificRegionList& sections)
{
    const Params params { { QStringLiteral("mac_id"), macId }, { QStringLiteral("start_time"), inSecs(startTime) },
        { QStringLiteral("end_time"), inSecs(endTime) } };
    QJsonObject reply;
    const int result = httpRequest(
        kGet, QStringLiteral("camera/playback/getLiveChannel"), params, &reply, QString(), platformBase(), true);
    if (result != 0)
        return result;
    const QJsonValue data = reply.value(QStringLiteral("data"));
    if (!data.isArray()) {
        VN_LOG_ERROR(kTag, "the sections of {} are no list", macId);
        return kRequestFailed;
    }
    if (data.toArray().isEmpty())
        return kNotSent;
    SpecificRegionList read;
    int skipped = 0;
    for (const QJsonValue& element : data.toArray()) {
        const QJsonObject item = element.toObject();
        const qint64 start = ZRTools::GetJsonInt64(item, QStringLiteral("start_time"));
        const qint64 end = ZRTools::GetJsonInt64(item, QStringLiteral("end_time"));
        // A time that is missing reads 0: such a row would become a recording nobody made.
        if (start <= 0 || end <= 0 || inMs(end) < inMs(start)) {
            // The end check uses the converted values, so each kept section has endTime >=
            // startTime. Equal times are kept as a zero-length section.
            ++skipped;
            continue;
        }
        auto section = std::make_shared<SPECIFIC_REGION>();
        section->startTime = inMs(start);
        section->endTime = inMs(end);
        read.push_back(std::move(section));
    }
    if (skipped > 0)
        VN_LOG_WARN(kTag, "{} section rows of {} without their times skipped", skipped, macId);
    if (read.empty())
        return kRequestFailed;
    // The platform lists the newest first; timelines want them by start time.
    std::stable_sort(
        read.begin(), read.end(), [](const auto& left, const auto& right) { return left->startTime < right->startTime; });
    // stable_sort keeps rows with equal start times in the order the platform sent them. Assigning
    // only here leaves sections unchanged on every failure path above.
    sections = std::move(read);
    return 0;
}

// Returns the request result as it stands. The reply is only logged at debug level and days is not
// written. macId goes in as httpRequest's fifth argument, which the login and token calls leave
// empty.
int ZRNetManager::fetchCalendar(const QString& macId, qint64 startTime, qint64 endTime, QStringList& days)
{
    Q_UNUSED(days) // the calendar's shape is not interpreted; callers only need the result
    const Params params { { QStringLiteral("user_id"), Base::CSingleton<ZRHttpData>::Instance().phone() },
        { QStringLiteral("mac_id"), macId }, { QStringLiteral("start_time"), inMs(startTime) },
        { QStringLiteral("end_time"), inMs(endTime) } };
    QJsonObject reply;
    const int result
        = httpRequest(kGet, QStringLiteral("camera/playback/calendar"), params, &reply, macId, platformBase(), true);
    if (result != 0)
        return result;
    VN_LOG_DEBUG(kTag, "calendar: {}", QJsonDocument(reply).toJson(QJsonDocument::Compact));
    return 0;
}

// Returns the request result as is and drops the reply. snapTime is sent unconverted, unlike the
// ranges that pass through inMs or inSecs.
int ZRNetManager::fetchPlaybackSnapshot(const QString& macId, qint64 snapTime, const QString& unused)
{
    Q_UNUSED(unused)
    QJsonObject reply;
    return httpRequest(kGet, QStringLiteral("camera/playback/v2/snapshot"),
        Params { { QStringLiteral("macid"), macId }, { QStringLiteral("snaptime"), snapTime } }, &reply, macId,
        platformBase(), true);
}

// Builds a signed address without sending anything. The values are signed raw and only then
// percent-encoded into the query, so the signature covers the unescaped text.
QString ZRNetManager::buildPlayListUrl(const QString& macId, qint64 startTime, qint64 endTime)
{
    const QString token = Base::CSingleton<ZRHttpData>::Instance().token();
    const QString deviceId = Base::CSingleton<ZRHttpData>::Instance().getDeviceId();
    const QString appName = ZRTools::GetAppName();
    // One now value feeds both the signature and the time parameter, so the two always agree.
    const QString now = QString::number(platform::currentMSecsSinceEpoch());
    // bounded(9000) yields 0 to 8999, so the nonce is always four digits, 1000 to 9999.
    const QString nonce = QString::number(1000 + QRandomGenerator::global()->bounded(9000));
    const QString start = QString::number(inSecs(startTime));
    const QString end = QString::number(inSecs(endTime));
    const QString path = QStringLiteral("/camera/playback/postPlayListS");
    // The platform signs these in this fixed order, path last, unsorted.
    const QString signText = QStringLiteral("AppName") + appName + QStringLiteral("AuthorizationToken") + token
        + QStringLiteral("DeviceId") + deviceId + QStringLiteral("end_time") + end + QStringLiteral("mac_id") + macId
        + QStringLiteral("nonce") + nonce + QStringLiteral("start_time") + start + QStringLiteral("time") + now + path
        + ZRTools::GetTestAppSecret();
    // The signature is the MD5 string of the UTF-8 sign text. Any change to the order, the key
    // spellings or the appended secret gives a different signature.
    const QString sign = QString::fromStdString(Base::MD5(signText.toUtf8().toStdString()).toString());
    // The platform's key order; values escaped so a "+" in the token survives.
    const QList<QPair<QString, QString>> query { { QStringLiteral("mac_id"), macId },
        { QStringLiteral("start_time"), start }, { QStringLiteral("end_time"), end },
        { QStringLiteral("AuthorizationToken"), token }, { QStringLiteral("AppName"), appName },
        { QStringLiteral("DeviceId"), deviceId }, { QStringLiteral("sign"), sign }, { QStringLiteral("nonce"), nonce },
        { QStringLiteral("time"), now } };
    QStringList pairs;
    for (const auto& [key, value] : query)
        pairs << key + QLatin1Char('=') + QString::fromLatin1(percentEncodeUtf8(value));
    // path.mid(1) drops the leading slash, so camera/playback/postPlayListS follows the host
    // directly, while the signed text keeps the slash.
    const QString url = vn::GetHostUrl(vn::HOST_STORE_PLAYLIST) + path.mid(1) + QLatin1Char('?') + pairs.join('&');
    VN_LOG_INFO(kTag, "playlist address for {} built", macId);
    return url;
}
