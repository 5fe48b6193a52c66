#include "TlsTrust.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <mutex>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QSet>
#include <QSslCertificate>

namespace vn {

namespace {

constexpr const char* kTag = "VnDataCore";

QList<QSslCertificate> extraCertificates()
{
    const QString path = TlsTrust::extraCertificatePath();
    if (path.isEmpty() || !QFileInfo::exists(path))
        return {};
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(path, QSsl::Pem);
    if (certificates.isEmpty())
        VN_LOG_ERROR(kTag, "no certificate in {}; only the system's authorities are trusted", path);
    return certificates;
}

QList<QSslCertificate> trustedCertificates()
{
    // Reading the system's store takes a while; it does not change while the program runs.
    // Its folder lists most authorities twice (file and hash link).
    static const QList<QSslCertificate> system = [] {
        const QList<QSslCertificate> all = QSslConfiguration::systemCaCertificates();
        QList<QSslCertificate> unique;
        QSet<QSslCertificate> seen;
        for (const QSslCertificate& certificate : all) {
            if (!seen.contains(certificate)) {
                seen.insert(certificate);
                unique << certificate;
            }
        }
        return unique;
    }();
    return system + extraCertificates();
}

} // namespace

QString TlsTrust::extraCertificatePath()
{
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QStringLiteral("caCertificate"), QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("democloud/cert.pem")));
}

QSslConfiguration TlsTrust::sslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    config.setCaCertificates(trustedCertificates());
    return config;
}

std::string TlsTrust::caBundleFile()
{
    static std::mutex mutex;
    static QByteArray writtenDigest;
    std::lock_guard<std::mutex> lock(mutex);

    QByteArray pem;
    for (const QSslCertificate& certificate : trustedCertificates())
        pem += certificate.toPem();
    const QByteArray digest = QCryptographicHash::hash(pem, QCryptographicHash::Sha256);
    const QString folder = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("tls"));
    const QString path = QDir(folder).filePath(QStringLiteral("trusted-authorities.pem"));
    if (digest == writtenDigest && QFileInfo::exists(path))
        return QFile::encodeName(path).toStdString();

    QSaveFile file(path);
    if (!Base::CreateFileFloder(folder) || !file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size()
        || !file.commit()) {
        VN_LOG_ERROR(kTag, "cannot write the trusted authorities to {}: {}", path, file.errorString());
        writtenDigest.clear();
        return {};
    }
    writtenDigest = digest;
    return QFile::encodeName(path).toStdString();
}

} // namespace vn
