/*
 * Keeps the login's fields behind one mutex: read and write copy a field in or out under the lock.
 * The token methods also keep the set of tokens the current session renewed from. setToken and
 * clear empty that set, renewToken grows it, and isThisSessions checks against it. getConfig
 * stands apart and fetches the push connection domain through ZRNetBaseMgr.
 */
#include "ZRHttpData.h"

#include "ZRNetBaseMgr.h"
#include "foundation/ZRTools.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>
#include <QUrlQuery>

QString ZRHttpData::read(const QString& field) const
{
    // The returned copy is taken while the lock is held, so a reader never sees a half-written
    // field.
    std::lock_guard<std::mutex> lock(m_mutex);
    return field;
}

void ZRHttpData::write(QString& field, const QString& value)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    field = value;
}

QString ZRHttpData::account() const
{
    return read(m_account);
}
void ZRHttpData::setAccount(const QString& account)
{
    write(m_account, account);
}
QString ZRHttpData::phone() const
{
    return read(m_phone);
}
void ZRHttpData::setPhone(const QString& phone)
{
    write(m_phone, phone);
}
QString ZRHttpData::token() const
{
    return read(m_token);
}
void ZRHttpData::setToken(const QString& token)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_token = token;
    m_renewedTokens.clear();
}
bool ZRHttpData::renewToken(const QString& from, const QString& to)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    if (from.isEmpty() || from != m_token)
        return false;
    // The replaced token is remembered so that replies to requests still in flight with it count
    // as this session's.
    m_renewedTokens.insert(from);
    m_token = to;
    return true;
}
bool ZRHttpData::isThisSessions(const QString& token) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return !token.isEmpty() && (token == m_token || m_renewedTokens.contains(token));
}
QString ZRHttpData::sdkToken() const
{
    return read(m_sdkToken);
}
void ZRHttpData::setSdkToken(const QString& sdkToken)
{
    write(m_sdkToken, sdkToken);
}

void ZRHttpData::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_phone.clear();
    m_token.clear();
    m_renewedTokens.clear();
    m_sdkToken.clear();
}

QString ZRHttpData::getDeviceId() const
{
    // Computed once per process on the first call; C++ makes that first initialisation
    // thread-safe.
    static const QString id = ZRTools::GetComputerId();
    return id;
}

bool ZRHttpData::getConfig(QString& appKey, QString& appSecret, QString& connDomain)
{
    const VnLocalConfig& config = Base::CSingleton<VnLocalConfig>::Instance();
    if (config.IsOnlinePlatForm()) {
        appKey = config.GetString(QStringLiteral("pushAppKey"), QStringLiteral("260301vz"));
        appSecret
            = config.GetString(QStringLiteral("pushAppSecret"), QStringLiteral("5f8bf870f634f904bf789aa48515b3df"));
    } else {
        appKey = config.GetString(QStringLiteral("pushTestAppKey"), QStringLiteral("260302vt"));
        appSecret
            = config.GetString(QStringLiteral("pushTestAppSecret"), QStringLiteral("0fabf4db4fc9e28984e52b5d08b5f9df"));
    }
    QUrl url(config.GetString(QStringLiteral("pushConfigHostUrl"), QStringLiteral("https://127.0.0.1:18443/push/"))
        + QStringLiteral("adapter/client/getConfig"));
    url.setQuery(QUrlQuery { { QStringLiteral("appkey"), appKey } });
    // Checked after the configured base and path are joined, so a plain-http base is refused
    // before any request.
    if (url.scheme() != QLatin1String("https")) {
        VN_LOG_ERROR("VnDataCore", "getConfig: the push configuration address is no https address");
        return false;
    }
    // Blocks this thread for up to the per-hop wait on each hop; an empty body stands for any
    // failure there.
    const QByteArray body = Base::CSingleton<ZRNetBaseMgr>::Instance().getFileDataRequest(url.toString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Reading this before the checks is harmless: a failed parse gives an empty object, whose
    // member fails the string test.
    const QJsonValue domain = document.object().value(QStringLiteral("connDomain"));
    if (error.error != QJsonParseError::NoError || !document.isObject() || !domain.isString()) {
        VN_LOG_ERROR("VnDataCore", "getConfig got no usable answer ({} bytes)", body.size());
        return false;
    }
    connDomain = domain.toString();
    return true;
}
