/*
 * Compares an address with the platform's web host: the scheme must be https on both, the host
 * must match ignoring case, and the ports must match, with a missing port counted as 443 on both
 * sides.
 */
#include "PlatformUrl.h"

#include "provider/sharedata/HostUrl.h"

#include <QUrl>

bool IsPlatformPageUrl(const QUrl& url)
{
    const QUrl host(vn::GetHostUrl(vn::HOST_WEB));
    const int https = 443;
    return url.isValid() && url.scheme() == QLatin1String("https") && host.scheme() == QLatin1String("https")
        && url.host().compare(host.host(), Qt::CaseInsensitive) == 0 && url.port(https) == host.port(https);
}
