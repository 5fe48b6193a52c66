#pragma once

#include <string>

#include <QList>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QString>

typedef struct x509_store_st X509_STORE;

namespace vn {

// What every TLS client of the program trusts: the system's authorities plus
// the certificate file of the "caCertificate" setting (by default the demo
// cloud's, which the run script makes in the data folder). Peers are always
// verified and their host names checked; nothing here can turn that off.
// Any thread may call these.
class TlsTrust {
public:
    // For Qt clients: peer verification on, secure protocols only.
    static QSslConfiguration sslConfiguration();

    // For curl and FFmpeg, which take authorities from a file: a PEM bundle
    // of all trusted authorities, rebuilt when the extra certificate changes.
    // Empty only when no bundle could be written.
    static std::string caBundleFile();

    // For OpenSSL clients that open many connections: adds every trusted
    // authority to `store` from certificates decoded once (and again when the
    // extra certificate changes) instead of a file read per connection.
    // False when no authority could be added.
    static bool addAuthorities(X509_STORE* store);

    // Decodes the authorities and writes the bundle ahead of the first
    // connection, which otherwise waits for it (some 30 ms).
    static void prepare();

    // For clients that verify by themselves and ask about a chain they
    // refused (the web engine): true when the chain, leaf first, leads to a
    // trusted authority and the leaf is valid now for the host (a name or an
    // IP address) as a server.
    static bool verifyChain(const QList<QSslCertificate>& chain, const QString& host);

    // The extra certificate the setting names, or its default.
    static QString extraCertificatePath();
};

} // namespace vn
