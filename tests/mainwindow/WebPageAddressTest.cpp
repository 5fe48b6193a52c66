// Addresses of the platform's pages: the exact forms, values that must stay
// data, and where a page's reload request leads with a fresh token.
#include "mainwindow/WebPageAddress.h"

#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

using namespace WebPageAddress;

// A host with a port and a trailing slash: page paths are appended directly, and the port must
// survive every build.
const QString kHost = QStringLiteral("https://pages.example:8443/h5/");
// 32 hex digits, the form the tests give the machine id.
const QString kMachine = QStringLiteral("0123456789abcdef0123456789abcdef");

// Plain values with no character that needs encoding, so decoded addresses can be compared with
// literal text.
Values plainValues()
{
    Values values;
    values.host = kHost;
    values.token = QStringLiteral("tok-1");
    values.phone = QStringLiteral("13800000000");
    values.machineId = kMachine;
    values.cameraId = QStringLiteral("sdk-demo-0001");
    values.factoryType = 0;
    return values;
}

// Percent-decodes the whole address so the expected forms can be written unencoded; this cannot
// tell an encoded '&' from a real one, which the raw-query test after this one covers.
QString decoded(const QString& address)
{
    return QUrl::fromPercentEncoding(address.toUtf8());
}

TEST(WebPageAddress, EachPageHasItsPathAndQueryForm)
{
    // Form A begins with "?&" and so has an empty first piece; form D names the app, the version,
    // the phone, the machine and the device type.
    const QString formA = QStringLiteral("?&rivuzuToken=tok-1&deviceId=") + kMachine;
    const QString formD = QStringLiteral("?AuthorizationToken=tok-1&AppName=zavazOrude&Version=1.0.7&PhoneNumber="
                                         "13800000000&DeviceId=")
        + kMachine + QStringLiteral("&DeviceType=PC");
    const struct {
        int page;
        QString address;
    } cases[] = {
        { MemberPage, kHost + QStringLiteral("bmsdp/member") + formA },
        { AnalysisPage,
            kHost + QStringLiteral("bmsdp/analysis?&rivuzuToken=tok-1&deviceId=") + kMachine
                + QStringLiteral("&version=1.0.7") },
        { AssistantPage, kHost + QStringLiteral("bmsdp/assistant") + formA },
        { ManualPage, kHost + QStringLiteral("rumo/people") + formA },
        { InspectionPage,
            kHost
                + QStringLiteral("pcvideoinspect/?AuthorizationToken=tok-1&AppName=zavazOrude&Version=1.0.7&"
                                 "PhoneNumber=13800000000&SerialNumber=sdk-demo-0001&DeviceId=")
                + kMachine + QStringLiteral("&DeviceType=PC&FacType=0") },
        { InspectionAlarmPage, kHost + QStringLiteral("pcvideoinspect/alarm") + formD },
        { PackageOrderPage, kHost + QStringLiteral("pcvideoinspect/packageOrder") + formD },
        { 3, QString() },
        { 8, QString() },
    };
    for (const auto& c : cases)
        EXPECT_EQ(decoded(build(c.page, plainValues())), c.address) << "page " << c.page;

    // With an empty phone the address still holds "PhoneNumber=".
    Values noPhone = plainValues();
    noPhone.phone.clear();
    EXPECT_TRUE(decoded(build(InspectionAlarmPage, noPhone)).contains(QStringLiteral("&PhoneNumber=&DeviceId=")))
        << "an empty value keeps its name and \"=\"";
}

TEST(WebPageAddress, ValuesStayDataWhateverTheyHold)
{
    // Each value holds characters that mean something in a query: '+', '/', '=', '&', '#', a
    // space, a percent escape and non-ASCII text.
    Values values = plainValues();
    values.token = QStringLiteral("a+b/c=&deviceId=evil#x %41");
    values.phone = QStringLiteral("138&AppName=other");
    values.machineId = QStringLiteral("机器 1");
    values.cameraId = QStringLiteral("cam?x=1");
    using Items = QList<QPair<QString, QString>>;
    const QString app = QStringLiteral("zavazOrude");
    const QString version = QStringLiteral("1.0.7");
    const QString pc = QStringLiteral("PC");
    const struct {
        int page;
        Items items;
    } cases[] = {
        { MemberPage, { { "rivuzuToken", values.token }, { "deviceId", values.machineId } } },
        { AnalysisPage, { { "rivuzuToken", values.token }, { "deviceId", values.machineId }, { "version", version } } },
        { InspectionPage,
            { { "AuthorizationToken", values.token }, { "AppName", app }, { "Version", version },
                { "PhoneNumber", values.phone }, { "SerialNumber", values.cameraId }, { "DeviceId", values.machineId },
                { "DeviceType", pc }, { "FacType", "0" } } },
        { PackageOrderPage,
            { { "AuthorizationToken", values.token }, { "AppName", app }, { "Version", version },
                { "PhoneNumber", values.phone }, { "DeviceId", values.machineId }, { "DeviceType", pc } } },
    };
    for (const auto& c : cases) {
        const QString address = build(c.page, values);
        // Strict parsing rejects a raw space or a stray percent sign, so a valid URL shows that
        // each value was encoded.
        const QUrl url(address, QUrl::StrictMode);
        ASSERT_TRUE(url.isValid()) << address.toStdString();
        // The host stays the configured one, and the '#' in the token must not start a fragment.
        EXPECT_EQ(url.host(), QStringLiteral("pages.example"));
        EXPECT_FALSE(url.hasFragment()) << address.toStdString();
        const QString query = url.query(QUrl::FullyEncoded);
        EXPECT_FALSE(query.contains(QLatin1Char('+'))) << "a form decoder would read a blank";
        // Decoding the fully encoded query must give back each value unchanged and no extra pair,
        // so the "&AppName=other" inside the phone stays part of PhoneNumber.
        Items items = QUrlQuery(query).queryItems(QUrl::FullyDecoded);
        items.removeAll({ QString(), QString() }); // the empty piece of forms A and B
        EXPECT_EQ(items, c.items) << address.toStdString();
    }
}

TEST(WebPageAddress, ReloadRenewsOnlyTokenPiecesAtThePagesOwnAddress)
{
    Values values = plainValues();
    values.token = QStringLiteral("N+w/t&k=");
    // fresh is the new token as it must appear in the renewed query, with '+', '/', '&' and '='
    // each percent-encoded.
    const QString fresh = QStringLiteral("N%2Bw%2Ft%26k%3D");
    // The member page's own address; every MemberPage case expects a result that starts with it,
    // even when the reload request named another host or path.
    const QString member = kHost + QStringLiteral("bmsdp/member");
    // Each case gives a reload request and the address it must lead to: only the value of the
    // token piece changes, the other pieces keep their bytes (b=%2B2 is not decoded), and the
    // page's own host and path replace whatever the request named.
    const struct {
        const char* what;
        int page;
        QString reloadUrl;
        QString address;
    } cases[] = {
        { "token between two others", MemberPage, member + QStringLiteral("?&a=1&rivuzuToken=old&b=%2B2"),
            member + QStringLiteral("?&a=1&rivuzuToken=") + fresh + QStringLiteral("&b=%2B2") },
        { "no token piece", MemberPage, member + QStringLiteral("?a=1&b=2"), member + QStringLiteral("?a=1&b=2") },
        { "empty pieces kept", MemberPage, member + QStringLiteral("?&&rivuzuToken=old&"),
            member + QStringLiteral("?&&rivuzuToken=") + fresh + QStringLiteral("&") },
        { "after a second ? dropped", MemberPage, member + QStringLiteral("?a=1&rivuzuToken=old?b=2&c=3"),
            member + QStringLiteral("?a=1&rivuzuToken=") + fresh },
        { "inspection pages renew theirs too", InspectionAlarmPage,
            kHost + QStringLiteral("pcvideoinspect/alarm?AuthorizationToken=old&AppName=zavazOrude"),
            kHost + QStringLiteral("pcvideoinspect/alarm?AuthorizationToken=") + fresh
                + QStringLiteral("&AppName=zavazOrude") },
        { "form C keeps its slash", InspectionPage,
            kHost + QStringLiteral("pcvideoinspect/?AuthorizationToken=old&SerialNumber=s1"),
            kHost + QStringLiteral("pcvideoinspect/?AuthorizationToken=") + fresh
                + QStringLiteral("&SerialNumber=s1") },
        { "another host gets nothing", MemberPage, QStringLiteral("https://evil.example/steal?rivuzuToken=old&x=1"),
            member + QStringLiteral("?rivuzuToken=") + fresh + QStringLiteral("&x=1") },
        { "another path of the host", MemberPage, kHost + QStringLiteral("rumo/people?rivuzuToken=old"),
            member + QStringLiteral("?rivuzuToken=") + fresh },
        { "no query", MemberPage, member, QString() },
        { "no such page", 3, member + QStringLiteral("?rivuzuToken=old"), QString() },
    };
    // A request with no query, or for an unknown page (id 3), yields an empty string; in the
    // second-'?' case everything from that '?' on is dropped, c=3 included.
    for (const auto& c : cases)
        EXPECT_EQ(reload(c.page, c.reloadUrl, values), c.address) << c.what;
}

} // namespace
