/*
 * Builds the TLS settings for cloud requests: Qt's defaults, with the peer verified and only
 * secure protocols. The system's authorities are kept, plus any certificates in the PEM file named
 * by the caCertificate setting, which falls back to democloud/cert.pem under the application's
 * path.
 */
#include "CloudTls.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <QDir>
#include <QFileInfo>
#include <QSslCertificate>

QSslConfiguration cloudSslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    // By default the certificate that the run script makes for the local demo cloud.
    const QString caPath = Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QStringLiteral("caCertificate"), QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("democloud/cert.pem")));
    // A missing file is skipped without a log; a file with no certificate is logged and adds
    // nothing.
    if (QFileInfo::exists(caPath)) {
        const QList<QSslCertificate> extra = QSslCertificate::fromPath(caPath, QSsl::Pem);
        if (extra.isEmpty())
            VN_LOG_ERROR("VnDataCore", "no certificate in {}", caPath);
        config.setCaCertificates(config.caCertificates() + extra);
    }
    return config;
}
