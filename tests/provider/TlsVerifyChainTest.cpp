// Chains that a client with its own verification asks about (the web
// engine's refused certificates), against the trust of the "caCertificate"
// setting: certificates made for the test with the openssl program.
#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"

#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Runs the openssl program to make a self-signed P-256 certificate in dir. It is valid for two
// days, with the name as its CN and altName as its subjectAltName. When no PEM can be read at the
// path afterwards, for instance because openssl failed or did not finish within ten seconds, a
// null certificate comes back, and the isNull assertions below stop on it.
QSslCertificate makeCertificate(const QTemporaryDir& dir, const QString& name, const QString& altName)
{
    const QString cert = dir.filePath(name + QStringLiteral(".pem"));
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name,
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=") + altName, QStringLiteral("-keyout"),
            dir.filePath(name + QStringLiteral(".key")), QStringLiteral("-out"), cert });
    openssl.waitForFinished(10000);
    const QList<QSslCertificate> made = QSslCertificate::fromPath(cert);
    return made.isEmpty() ? QSslCertificate() : made.first();
}

TEST(TlsVerifyChain, AcceptsOnlyATrustedChainForItsOwnHost)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // One certificate names only an IP address and the other only a DNS name, so the cases can
    // tell an address match from a name match.
    const QSslCertificate loopback = makeCertificate(dir, QStringLiteral("loopback"), QStringLiteral("IP:127.0.0.1"));
    const QSslCertificate named
        = makeCertificate(dir, QStringLiteral("named"), QStringLiteral("DNS:pages.example.test"));
    ASSERT_FALSE(loopback.isNull());
    ASSERT_FALSE(named.isNull());
    // The setting lives in the process-wide config singleton, so it has to be cleared at the end;
    // here it makes the loopback certificate the trusted one.
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    config.SetValue(QStringLiteral("caCertificate"), dir.filePath(QStringLiteral("loopback.pem")));

    // A trusted certificate below an untrusted leaf does not make the chain pass. An IP
    // certificate does not match a name for the same machine, and an empty chain or empty host is
    // refused outright.
    const struct {
        const char* what;
        QList<QSslCertificate> chain;
        const char* host;
        bool accepted;
    } cases[] = {
        { "the trusted certificate for its address", { loopback }, "127.0.0.1", true },
        { "another address", { loopback }, "127.0.0.2", false },
        { "a name instead of the address", { loopback }, "localhost", false },
        { "an untrusted certificate", { named }, "pages.example.test", false },
        { "an untrusted leaf above a trusted certificate", { named, loopback }, "pages.example.test", false },
        { "no chain", {}, "127.0.0.1", false },
        { "no host", { loopback }, "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(vn::TlsTrust::verifyChain(c.chain, QString::fromLatin1(c.host)), c.accepted) << c.what;

    // Trust follows the setting when it changes: once named.pem is configured, the named
    // certificate passes, but still only for its own DNS name.
    config.SetValue(QStringLiteral("caCertificate"), dir.filePath(QStringLiteral("named.pem")));
    EXPECT_TRUE(vn::TlsTrust::verifyChain({ named }, QStringLiteral("pages.example.test")));
    EXPECT_FALSE(vn::TlsTrust::verifyChain({ named }, QStringLiteral("other.example.test")));
    // A null value clears the setting, so later tests in this process do not inherit this trust.
    config.SetValue(QStringLiteral("caCertificate"), QJsonValue());
}

} // namespace
