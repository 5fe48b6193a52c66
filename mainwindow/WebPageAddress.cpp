/*
 * Builds the platform page addresses that the main window loads. findPage looks up a page id in
 * kPages, pageBase joins the host with that page's path, and pageQuery appends a query whose
 * fields depend on the page's form; encodedQuery percent-encodes every value. build assembles a
 * whole address from Values, usually from Values::current. reload instead keeps the query a page
 * sends back and swaps only its token values.
 */
#include "WebPageAddress.h"

#include "cloud/ZRHttpData.h"
#include "foundation/ClientVersion.h"
#include "foundation/ZRTools.h"
#include "provider/sharedata/HostUrl.h"

#include <QStringList>
#include <QUrl>
#include <QUrlQuery>

#include <initializer_list>
#include <utility>

namespace WebPageAddress {

namespace {

// Query forms of the pages: A and B carry the token as "rivuzuToken", C and
// D as "AuthorizationToken" together with the app and the phone.
enum class Form { A, B, C, D };

struct Page {
    int id;
    const char* path;
    Form form;
};

// Each id appears once, and findPage searches linearly, so the order does not matter. An id
// missing from the table makes build and reload return an empty string.
constexpr Page kPages[] = {
    { MemberPage, "bmsdp/member", Form::A },
    { AnalysisPage, "bmsdp/analysis", Form::B },
    { AssistantPage, "bmsdp/assistant", Form::A },
    { ManualPage, "rumo/people", Form::A },
    { InspectionPage, "pcvideoinspect", Form::C },
    { InspectionAlarmPage, "pcvideoinspect/alarm", Form::D },
    { PackageOrderPage, "pcvideoinspect/packageOrder", Form::D },
};

// Any query piece that contains one of these names gets a fresh token in reload.
const char* const kTokenNames[] = { "rivuzuToken", "AuthorizationToken" };

const Page* findPage(int id)
{
    for (const Page& page : kPages) {
        if (page.id == id)
            return &page;
    }
    return nullptr;
}

using Item = std::pair<const char*, QString>;

// Every value is encoded whole: '&', '=', '+', '#' and '%' in it stay data.
QString encodedQuery(std::initializer_list<Item> items)
{
    QUrlQuery query;
    for (const Item& item : items) {
        // A null value would lose its "=".
        const QByteArray value = QUrl::toPercentEncoding(item.second);
        query.addQueryItem(
            QString::fromLatin1(item.first), value.isEmpty() ? QStringLiteral("") : QString::fromLatin1(value));
    }
    return query.query(QUrl::FullyEncoded);
}

// Host and path; form C has a "/" before its query.
QString pageBase(const Page& page, const QString& host)
{
    // Only the inspection page ends in "pcvideoinspect/"; every other base ends at its bare path.
    return host + QLatin1String(page.path) + (page.form == Form::C ? QStringLiteral("/") : QString());
}

QString pageQuery(const Page& page, const Values& values)
{
    const QString version = QString::fromLatin1(vn::kClientVersion);
    const QString deviceType = QStringLiteral("PC");
    switch (page.form) {
    case Form::A:
        // Forms A and B start with "?&", which leaves an empty first pair ahead of the token;
        // forms C and D start with a plain "?".
        return QStringLiteral("?&")
            + encodedQuery({ { "rivuzuToken", values.token }, { "deviceId", values.machineId } });
    case Form::B:
        return QStringLiteral("?&")
            + encodedQuery(
                { { "rivuzuToken", values.token }, { "deviceId", values.machineId }, { "version", version } });
    case Form::C:
        return QStringLiteral("?")
            + encodedQuery({ { "AuthorizationToken", values.token }, { "AppName", ZRTools::GetAppName() },
                { "Version", version }, { "PhoneNumber", values.phone }, { "SerialNumber", values.cameraId },
                { "DeviceId", values.machineId }, { "DeviceType", deviceType },
                { "FacType", QString::number(values.factoryType) } });
    case Form::D:
        return QStringLiteral("?")
            + encodedQuery(
                { { "AuthorizationToken", values.token }, { "AppName", ZRTools::GetAppName() }, { "Version", version },
                    { "PhoneNumber", values.phone }, { "DeviceId", values.machineId }, { "DeviceType", deviceType } });
    }
    // Reached only by a Form value outside the four cases.
    return QString();
}

} // namespace

Values Values::current()
{
    const ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    Values values;
    // The host comes from the web entry of the host table and, as the header states, ends in "/",
    // so pageBase can append the path directly.
    values.host = vn::GetHostUrl(vn::HOST_WEB);
    values.token = login.token();
    values.phone = login.phone();
    values.machineId = ZRTools::GetComputerId();
    return values;
}

QString build(int pageId, const Values& values)
{
    const Page* page = findPage(pageId);
    // An unknown id gives an empty string, not a host with no path.
    return page ? pageBase(*page, values.host) + pageQuery(*page, values) : QString();
}

QString reload(int pageId, const QString& reloadUrl, const Values& values)
{
    const Page* page = findPage(pageId);
    // The query starts after the first "?". Without one there is nothing to renew, and the result
    // is empty.
    const int mark = reloadUrl.indexOf(QLatin1Char('?'));
    if (!page || mark < 0)
        return QString();
    // What follows a second "?" is dropped.
    QStringList pieces = reloadUrl.mid(mark + 1).section(QLatin1Char('?'), 0, 0).split(QLatin1Char('&'));
    for (QString& piece : pieces) {
        for (const char* name : kTokenNames) {
            if (piece.contains(QLatin1String(name))) {
                piece = encodedQuery({ { name, values.token } });
                break;
            }
        }
    }
    // The pieces are joined after a plain "?", even for forms A and B, whose build query starts
    // "?&".
    return pageBase(*page, values.host) + QLatin1Char('?') + pieces.join(QLatin1Char('&'));
}

} // namespace WebPageAddress
