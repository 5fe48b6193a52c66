/*
 * Starts two local test sites signed with the web cloud's CA certificate and the key.pem beside
 * it, and points the client's web-page host at the first. The constructor saves the hostUrls value
 * before anything changes it; the destructor writes that value back when the fixture ends.
 */
#include "TwoSites.h"

#include "WebEnvironment.h"

#include "provider/sharedata/VnLocalConfig.h"
#include "tests/support/Wait.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonObject>
#include <QWebEngineView>

#include <memory>
#include <utility>

namespace vntest {

namespace {

constexpr char kHosts[] = "hostUrls";
constexpr char kWebHost[] = "12";

QString keyPath()
{
    return QFileInfo(webCloud().caCertificatePath()).dir().filePath(QStringLiteral("key.pem"));
}

VnLocalConfig& config()
{
    return Base::CSingleton<VnLocalConfig>::Instance();
}

} // namespace

TwoSites::TwoSites()
    : platform(webCloud().caCertificatePath(), keyPath())
    , other(webCloud().caCertificatePath(), keyPath())
    , m_savedHosts(config().GetValue(QLatin1String(kHosts), QJsonValue()))
{
    platform.start();
    other.start();
    moveWebHost(platform.origin() + QStringLiteral("/h5/"));
}

TwoSites::~TwoSites()
{
    config().SetValue(QLatin1String(kHosts), m_savedHosts);
}

void TwoSites::moveWebHost(const QString& hostUrl)
{
    // The object is rebuilt from the saved value each time, so the other host entries keep their
    // saved values.
    QJsonObject hosts = m_savedHosts.toObject();
    hosts.insert(QLatin1String(kWebHost), hostUrl);
    config().SetValue(QLatin1String(kHosts), hosts);
}

QString TwoSites::platformPage(const QString& path, const QString& query) const
{
    return platform.origin() + QStringLiteral("/h5/") + path + (query.isEmpty() ? QString() : QLatin1Char('?') + query);
}

QVariant evaluate(QWebEngineView* view, const QString& script)
{
    // The answer may come after the wait gave up.
    auto answer = std::make_shared<std::pair<bool, QVariant>>();
    // The lambda holds its own copy of the shared pointer.
    view->page()->runJavaScript(script, [answer](const QVariant& value) { *answer = { true, value }; });
    waitUntil([&] { return answer->first; }, 10000);
    // After a time-out, this is an invalid QVariant.
    return answer->second;
}

} // namespace vntest
