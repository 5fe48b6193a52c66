/*
 * Builds the set of accepted authorities: the system's certificates without duplicates, plus any
 * certificates from an extra PEM file. The extra file is named by the "caCertificate" setting, or
 * defaults to democloud/cert.pem beside the app. The set is offered three ways: a
 * QSslConfiguration for Qt requests, a PEM bundle file for libcurl, and an OpenSSL store for
 * checking a chain by hand. The decoded list and the bundle are cached and rebuilt when
 * trustSource changes, so a replaced extra file takes effect without a restart. prepare builds
 * both ahead of first use.
 */
#include "TlsTrust.h"

#include "provider/logbase/AppPaths.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

#include <memory>
#include <mutex>
#include <vector>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QSaveFile>
#include <QSet>
#include <QSslCertificate>

#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

namespace vn {

namespace {

constexpr const char* kTag = "VnDataCore";

QList<QSslCertificate> extraCertificates()
{
    const QString path = TlsTrust::extraCertificatePath();
    // No extra file means only the system's authorities, without a log line; a file that exists
    // but holds no certificate is logged.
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
        // QSet membership compares whole certificates, so the file and hash-link copies of one
        // authority are kept once, in first-seen order.
        QSet<QSslCertificate> seen;
        for (const QSslCertificate& certificate : all) {
            if (!seen.contains(certificate)) {
                seen.insert(certificate);
                unique << certificate;
            }
        }
        return unique;
    }();
    // The extra file is read again on each call, so callers see its current contents.
    return system + extraCertificates();
}

// Deleters that let unique_ptr release OpenSSL objects with their matching free functions.
struct X509Free {
    void operator()(X509* certificate) const { X509_free(certificate); }
};
struct X509StoreFree {
    void operator()(X509_STORE* store) const { X509_STORE_free(store); }
};
struct X509StoreCtxFree {
    void operator()(X509_STORE_CTX* context) const { X509_STORE_CTX_free(context); }
};
struct X509StackFree {
    // Frees each certificate in the stack, then the stack itself.
    void operator()(STACK_OF(X509) * stack) const { sk_X509_pop_free(stack, X509_free); }
};
using X509Ptr = std::unique_ptr<X509, X509Free>;

// What the trusted authorities are built from: the extra certificate's path, time and size.
QString trustSource()
{
    const QFileInfo extra(TlsTrust::extraCertificatePath());
    // Gives "path|milliseconds|size" when the file exists, or "path|none" when it does not; any
    // change to it causes a rebuild.
    return extra.absoluteFilePath() + QLatin1Char('|')
        + (extra.exists() ? QString::number(extra.lastModified().toMSecsSinceEpoch()) + QLatin1Char('|')
                + QString::number(extra.size())
                          : QStringLiteral("none"));
}

X509Ptr toX509(const QSslCertificate& certificate)
{
    const QByteArray der = certificate.toDer();
    const auto* bytes = reinterpret_cast<const unsigned char*>(der.constData());
    // d2i_X509 returns null for bytes it cannot decode; the callers skip such certificates.
    return X509Ptr(d2i_X509(nullptr, &bytes, der.size()));
}

} // namespace

bool TlsTrust::addAuthorities(X509_STORE* store)
{
    static std::mutex mutex;
    static std::vector<X509Ptr> decoded;
    static QString decodedFrom;
    std::lock_guard<std::mutex> lock(mutex);
    const QString source = trustSource();
    // The list is rebuilt when it is empty as well, so a source that yields no decodable
    // certificate is decoded again on every call.
    if (decoded.empty() || source != decodedFrom) {
        decoded.clear();
        for (const QSslCertificate& authority : trustedCertificates()) {
            if (X509Ptr x509 = toX509(authority))
                decoded.push_back(std::move(x509));
        }
        decodedFrom = source;
    }
    bool added = false;
    for (const X509Ptr& authority : decoded)
        added = X509_STORE_add_cert(store, authority.get()) == 1 || added;
    return added;
}

// Warms both caches, the bundle file and the decoded list, so the first request does not pay for
// building them; the temporary store is then freed.
void TlsTrust::prepare()
{
    caBundleFile();
    const std::unique_ptr<X509_STORE, X509StoreFree> store(X509_STORE_new());
    if (store)
        addAuthorities(store.get());
}

bool TlsTrust::verifyChain(const QList<QSslCertificate>& chain, const QString& host)
{
    // An empty chain or host refuses at once.
    if (chain.isEmpty() || host.isEmpty())
        return false;
    std::unique_ptr<X509_STORE, X509StoreFree> store(X509_STORE_new());
    // A store that could not be made leaves store null, and the check below returns false.
    if (store)
        addAuthorities(store.get());
    const X509Ptr leaf = toX509(chain.first());
    std::unique_ptr<STACK_OF(X509), X509StackFree> intermediates(sk_X509_new_null());
    // The first certificate is the leaf, and the rest are offered as intermediates. One that fails
    // to decode is skipped, and release hands each decoded one to the stack, which frees it.
    for (int i = 1; i < chain.size(); ++i) {
        if (X509Ptr x509 = toX509(chain.at(i)))
            sk_X509_push(intermediates.get(), x509.release());
    }
    std::unique_ptr<X509_STORE_CTX, X509StoreCtxFree> context(X509_STORE_CTX_new());
    if (!leaf || !store || !context
        || X509_STORE_CTX_init(context.get(), store.get(), leaf.get(), intermediates.get()) != 1)
        return false;
    X509_VERIFY_PARAM* param = X509_STORE_CTX_get0_param(context.get());
    // Requires the leaf to be usable as a TLS server certificate.
    X509_VERIFY_PARAM_set_purpose(param, X509_PURPOSE_SSL_SERVER);
    const QByteArray name = host.toUtf8();
    const bool hostSet = QHostAddress(host).isNull() ? X509_VERIFY_PARAM_set1_host(param, name.constData(), 0) == 1
                                                     : X509_VERIFY_PARAM_set1_ip_asc(param, name.constData()) == 1;
    if (!hostSet)
        return false;
    // Succeeds only when the leaf chains to an authority in the store and matches the host.
    const bool verified = X509_verify_cert(context.get()) == 1;
    if (!verified)
        VN_LOG_WARN(kTag, "certificate of {} refused: {}", host,
            X509_verify_cert_error_string(X509_STORE_CTX_get_error(context.get())));
    return verified;
}

QString TlsTrust::extraCertificatePath()
{
    // The setting's value wins; without it, democloud/cert.pem in the target app folder is used.
    return Base::CSingleton<VnLocalConfig>::Instance().GetString(
        QStringLiteral("caCertificate"), QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("democloud/cert.pem")));
}

QSslConfiguration TlsTrust::sslConfiguration()
{
    QSslConfiguration config = QSslConfiguration::defaultConfiguration();
    // Peers must present a certificate that chains to the list set below.
    config.setPeerVerifyMode(QSslSocket::VerifyPeer);
    config.setProtocol(QSsl::SecureProtocols);
    // Replaces Qt's default authority list with this program's set.
    config.setCaCertificates(trustedCertificates());
    return config;
}

std::string TlsTrust::caBundleFile()
{
    static std::mutex mutex;
    static QByteArray writtenDigest;
    // Holds the bundle's path plus trustSource() from the last successful build.
    static QString builtFrom; // the bundle's path and trustSource()
    std::lock_guard<std::mutex> lock(mutex);

    const QString folder = QDir(Base::GetTargetAppPath()).filePath(QStringLiteral("tls"));
    const QString path = QDir(folder).filePath(QStringLiteral("trusted-authorities.pem"));
    // Every play asks for the bundle; encoding and hashing all authorities each time costs milliseconds.
    const QString source = path + QLatin1Char('|') + trustSource();
    // The fast path skips encoding and hashing when nothing changed and the file is still present.
    if (source == builtFrom && QFileInfo::exists(path))
        return QFile::encodeName(path).toStdString();

    QByteArray pem;
    for (const QSslCertificate& certificate : trustedCertificates())
        pem += certificate.toPem();
    const QByteArray digest = QCryptographicHash::hash(pem, QCryptographicHash::Sha256);
    // Same content under a new source, for example a file whose time changed but whose
    // certificates did not, is not written again.
    if (digest == writtenDigest && QFileInfo::exists(path)) {
        builtFrom = source;
        return QFile::encodeName(path).toStdString();
    }

    QSaveFile file(path);
    // QSaveFile replaces the bundle only on commit, so a reader never sees a half-written file.
    if (!Base::CreateFileFloder(folder) || !file.open(QIODevice::WriteOnly) || file.write(pem) != pem.size()
        || !file.commit()) {
        VN_LOG_ERROR(kTag, "cannot write the trusted authorities to {}: {}", path, file.errorString());
        // Clearing both caches makes the next call try the write again; the empty result leaves
        // libcurl without CAINFO.
        writtenDigest.clear();
        builtFrom.clear();
        return {};
    }
    writtenDigest = digest;
    builtFrom = source;
    return QFile::encodeName(path).toStdString();
}

} // namespace vn
