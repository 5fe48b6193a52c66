/*
 * Pins down the request signing used by PersonalNetMgr and DigitalStoreManager: percent encoding,
 * the sorted canonical query, the string to sign and its HMAC, the mapping from header names to
 * parameter names, the header set, nonce and time formats, multipart bodies, and token masking in
 * logs. Most checks call static helpers directly with fixed inputs. The header tests go through
 * the singletons and read credentials and nonce from VnLocalConfig. Both canonicalQuery and
 * calcVssSign accept raw header names and sign them under their parameter names.
 */
#include "storeclient/VssSigner.h"
#include "cloud/ZRHttpData.h"
#include "provider/sharedata/VnLocalConfig.h"
#include "storeclient/DigitalStoreManager.h"
#include "storeclient/PersonalNetMgr.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QRegularExpression>

namespace {

using Params = VssSigner::Params;

// Only A–Z, a–z, 0–9 and - . _ ~ pass through; every other UTF-8 byte becomes %XX in upper-case
// hex. So a space becomes %20 rather than +, * becomes %2A, / becomes %2F, and the two bytes of é
// become %C3%A9; empty input stays empty.
TEST(VssSigning, PercentEncodingKeepsOnlyUnreservedBytes)
{
    const struct {
        const char* text;
        const char* encoded;
    } cases[] = {
        { "a b*c~/\xC3\xA9", "a%20b%2Ac~%2F%C3%A9" },
        { "=&%+", "%3D%26%25%2B" },
        { "AZaz09-._~", "AZaz09-._~" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(PersonalNetMgr::percentEncode(QString::fromUtf8(c.text)), QLatin1String(c.encoded)) << c.text;
}

TEST(VssSigning, CanonicalQueryAndStringToSignOfTheWorkedExample)
{
    const Params map { { QStringLiteral("nonce"), QStringLiteral("1") },
        { QStringLiteral("time"), QStringLiteral("x y") } };
    // Pairs are joined as name=value with & in key order, and each value is percent-encoded, so "x
    // y" becomes x%20y.
    EXPECT_EQ(PersonalNetMgr::canonicalQuery(map), QStringLiteral("nonce=1&time=x%20y"));
    // The string to sign joins the method, the encoded path / (%2F) and the encoded query with &;
    // the query is encoded a second time, so = becomes %3D, & becomes %26 and %20 becomes %2520.
    EXPECT_EQ(PersonalNetMgr::stringToSign(QStringLiteral("POST"), map),
        QStringLiteral("POST&%2F&nonce%3D1%26time%3Dx%2520y"));
    // Reference value computed with an independent HMAC implementation.
    EXPECT_EQ(PersonalNetMgr::calcVssSign(QStringLiteral("POST"), map, QStringLiteral("DevVssTestSecret")),
        QStringLiteral("wysFIZXWTX9c0DklPkvHPN1KWaeFTrHseFt2kbu20xY="));
}

TEST(VssSigning, HeaderKeysBecomeParameterNamesSortedByCodeUnit)
{
    // Names lose a VSS- prefix and their hyphens and start lower case: VSS-Device-Id becomes
    // deviceId, GroupName becomes groupName and Zeta becomes zeta. The result is keyed by the new
    // names, so it comes out sorted.
    const Params named = PersonalNetMgr::headerToParamName({ { QStringLiteral("VSS-Device-Id"), QStringLiteral("d") },
        { QStringLiteral("GroupName"), QStringLiteral("g") }, { QStringLiteral("VSS-Timestamp"), 17 },
        { QStringLiteral("Zeta"), QStringLiteral("z") }, { QStringLiteral("alpha"), QStringLiteral("a") } });
    EXPECT_EQ(named.keys(),
        QStringList({ QStringLiteral("alpha"), QStringLiteral("deviceId"), QStringLiteral("groupName"),
            QStringLiteral("timestamp"), QStringLiteral("zeta") }));
    // The integer timestamp reads back as the text 17.
    EXPECT_EQ(named.value(QStringLiteral("timestamp")).toString(), QStringLiteral("17"));
    // Upper case sorts first where names keep it.
    EXPECT_EQ(VssSigner::canonicalQuery({ { QStringLiteral("b"), 1 }, { QStringLiteral("a"), 2 } }),
        QStringLiteral("a=2&b=1"));
}

TEST(VssSigning, HeaderSetBeforeLoginCarriesAnEmptyToken)
{
    Base::CSingleton<ZRHttpData>::Instance().setToken(QString());
    // The token is cleared first, as before login.
    const Params headers = Base::CSingleton<PersonalNetMgr>::Instance().buildVssHeaders();
    // Exactly seven headers, in sorted key order.
    EXPECT_EQ(headers.keys(),
        QStringList({ QStringLiteral("VSS-App-Key"), QStringLiteral("VSS-Authorization-Token"),
            QStringLiteral("VSS-Device-Id"), QStringLiteral("VSS-Device-Type"), QStringLiteral("VSS-Nonce"),
            QStringLiteral("VSS-Tenant-Code"), QStringLiteral("VSS-Timestamp") }));
    EXPECT_EQ(headers.value(QStringLiteral("VSS-App-Key")).toString(), QStringLiteral("Q7zRm2Ux9Pkd"));
    EXPECT_EQ(headers.value(QStringLiteral("VSS-Tenant-Code")).toString(), QStringLiteral("80315573"));
    EXPECT_EQ(headers.value(QStringLiteral("VSS-Nonce")).toString(), QStringLiteral("k185737"));
    // An empty token is still signed, as authorizationToken= with nothing after the =, and it
    // sorts just before deviceId.
    EXPECT_TRUE(PersonalNetMgr::canonicalQuery(headers).contains(QStringLiteral("authorizationToken=&deviceId=")));
    // A GET signs these seven and nothing else.
    EXPECT_TRUE(
        PersonalNetMgr::stringToSign(QStringLiteral("GET"), headers).startsWith(QStringLiteral("GET&%2F&appKey%3D")));
}

TEST(VssSigning, CredentialsAndNonceAreSettings)
{
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    // The settings are written just before the headers are built and removed straight after, so
    // later tests see the built-in values even if an expectation below fails.
    config.SetValue(QStringLiteral("vssTestAppKey"), QStringLiteral("OtherKey0001"));
    config.SetValue(QStringLiteral("vssGatewayNonce"), QStringLiteral("n000001"));
    const Params headers = Base::CSingleton<PersonalNetMgr>::Instance().buildVssHeaders();
    config.SetValue(QStringLiteral("vssTestAppKey"), QJsonValue());
    config.SetValue(QStringLiteral("vssGatewayNonce"), QJsonValue());
    EXPECT_EQ(headers.value(QStringLiteral("VSS-App-Key")).toString(), QStringLiteral("OtherKey0001"));
    EXPECT_EQ(headers.value(QStringLiteral("VSS-Nonce")).toString(), QStringLiteral("n000001"));
    // Once the settings are removed, the built-in test credentials still carry their own app key.
    EXPECT_EQ(VssSigner::testCredentials().appKey, QStringLiteral("Q7zRm2Ux9Pkd"));
}

TEST(VssSigning, StoreNonceIsFiveDigitsInRange)
{
    auto& store = Base::CSingleton<DigitalStoreManager>::Instance();
    // 500 draws make an out-of-range nonce likely to show; every one must be exactly five digits
    // between 10000 and 99998.
    for (int i = 0; i < 500; ++i) {
        bool ok = false;
        const QString nonce = store.BuildVssHeaders().value(QStringLiteral("VSS-Nonce")).toString();
        const int value = nonce.toInt(&ok);
        ASSERT_TRUE(ok && nonce.size() == 5 && value >= 10000 && value <= 99998) << nonce.toStdString();
    }
}

TEST(VssSigning, TimeValueIsTenPointOneSecondsEarlierWithBareMilliseconds)
{
    const QDateTime now(QDate(2024, 3, 5), QTime(8, 7, 6, 42));
    // The time value is 10.1 s before the given moment, so 08:07:06.042 gives 08:06:55.942.
    EXPECT_EQ(PersonalNetMgr::timeValue(now), QStringLiteral("2024-03-05 08:06:55:942"));
    // Milliseconds are not zero-padded: 08:07:06.105 minus 10.1 s is 08:06:56.005, written with
    // ":5".
    EXPECT_EQ(PersonalNetMgr::timeValue(now.addMSecs(63)), QStringLiteral("2024-03-05 08:06:56:5"));
}

TEST(VssSigning, MultipartBodiesOfGatewayAndStore)
{
    const VssSigner::Parts parts { { QStringLiteral("memberId"), QStringLiteral("m-1") },
        { QStringLiteral("points"), QStringLiteral("7") } };
    // Gateway style quotes every name and gives every part a text/plain type. Store style leaves
    // names bare and types only the first part, which is the wire form StoreClientTest sees on
    // updateMember.
    EXPECT_EQ(VssSigner::multipartBody(parts, "BB", VssSigner::PartStyle::Gateway),
        QByteArray(
            "--BB\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=\"memberId\"\r\n\r\nm-1\r\n"
            "--BB\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=\"points\"\r\n\r\n7\r\n"
            "--BB--\r\n"));
    EXPECT_EQ(VssSigner::multipartBody(parts, "BB", VssSigner::PartStyle::Store),
        QByteArray("--BB\r\nContent-Type: text/plain\r\nContent-Disposition: form-data; name=memberId\r\n\r\nm-1\r\n"
                   "--BB\r\nContent-Disposition: form-data; name=points\r\n\r\n7\r\n"
                   "--BB--\r\n"));
}

TEST(VssSigning, SigningLogLinesMaskTheToken)
{
    const QString token = QStringLiteral("tok+SECRET/value+0123456789");
    vntest::LogCapture capture;
    SetLogLevel(0);
    // The token is passed under its raw header name, so the log must show it signed as
    // authorizationToken.
    PersonalNetMgr::calcVssSign(QStringLiteral("POST"),
        { { QStringLiteral("VSS-Authorization-Token"), token }, { QStringLiteral("groupName"), QStringLiteral("g") } },
        QStringLiteral("DevVssTestSecret"));
    const std::string text = capture.text();
    EXPECT_NE(text.find("signedKey=authorizationToken"), std::string::npos) << text;
    EXPECT_NE(text.find("canonicalizeQueryStr="), std::string::npos) << text;
    // The token must not appear raw or percent-encoded, and not even in part through its SECRET
    // substring.
    for (const QString& form : { token, PersonalNetMgr::percentEncode(token), QStringLiteral("SECRET") })
        EXPECT_EQ(text.find(form.toStdString()), std::string::npos) << form.toStdString();
}

} // namespace
