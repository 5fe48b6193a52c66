/*
 * Resolves base addresses of cloud services. An entry in the configuration's "hostUrls" object
 * wins, keyed by the enum's numeric value as a string. Otherwise a fixed path under the built-in
 * demo cloud root is used. Every result ends with a slash.
 */
#include "HostUrl.h"

#include "VnLocalConfig.h"

#include <QJsonObject>

namespace vn {

namespace {

// The local demo cloud, which the README's run command starts.
constexpr const char* kDemoCloud = "https://127.0.0.1:18443/";

} // namespace

QString DefaultHostUrl(_HOST_TYPE_E type)
{
    const QString root = QString::fromLatin1(kDemoCloud);
    switch (type) {
    case HOST_GATEWAY:
        return root + QStringLiteral("gw/");
    case HOST_DEVICE_PLATFORM:
        return root + QStringLiteral("api/");
    case HOST_STORE_PLAYLIST:
        return root + QStringLiteral("playlist/");
    case HOST_WEB:
        return root + QStringLiteral("h5/");
    }
    // A value outside the four listed types gets the bare root.
    return root;
}

QString GetHostUrl(_HOST_TYPE_E type)
{
    const QJsonObject urls =
        Base::CSingleton<VnLocalConfig>::Instance().GetValue(QStringLiteral("hostUrls"), QJsonObject()).toObject();
    // The key is the enum's number in text, so HOST_STORE_PLAYLIST is looked up under "11"; a
    // missing or non-string entry reads as empty.
    QString url = urls.value(QString::number(int(type))).toString();
    if (url.isEmpty())
        return DefaultHostUrl(type);
    // The slash is added so relative paths such as "../sdk/" resolve against the whole base.
    if (!url.endsWith(QLatin1Char('/')))
        url += QLatin1Char('/');
    return url;
}

} // namespace vn
