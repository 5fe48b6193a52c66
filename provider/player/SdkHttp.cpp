/*
 * Sends one blocking GET to the SDK base URL plus a path, with the query values percent-encoded
 * and the token as a bearer header. The reply body is collected up to a cap, and TLS peers are
 * checked against the authorities TlsTrust adds through the SSL context callback. The transfer is
 * aborted through the progress callback once the cancel flag is set. A reply that arrived is then
 * read as an SDK envelope, and PlayerErrorForReply turns a failed reply into a player error.
 */
#include "SdkHttp.h"

#include "IMediaPlayer.h"
#include "provider/sdkrest/SdkRest.h"
#include "provider/sharedata/CurlConnection.h"
#include "provider/tls/ReplyCap.h"
#include "provider/tls/TlsTrust.h"

#include <curl/curl.h>
#include <openssl/ssl.h>

#include <QJsonDocument>
#include <QUrl>
#include <QUrlQuery>

#include <memory>

namespace pel {

namespace {

size_t collect(char* data, size_t size, size_t count, void* out)
{
    auto* body = static_cast<QByteArray*>(out);
    // A body past the cap ends the transfer: curl reports a write error.
    if (body->size() + qint64(size * count) > vn::ReplyCap::maxBytes())
        return 0;
    // Appends only after the cap check, so the body never grows beyond the cap.
    body->append(data, int(size * count));
    return size * count;
}

// Gives a new connection the trusted authorities already decoded: reading the
// bundle file for each connection costs about 20 ms.
CURLcode addAuthorities(CURL*, void* sslContext, void*)
{
    // A missing store, or a failure to add the authorities, fails the handshake with a CA error.
    X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(sslContext));
    return store && vn::TlsTrust::addAuthorities(store) ? CURLE_OK : CURLE_SSL_CACERT_BADFILE;
}

int progress(void* cancel, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // A nonzero return makes curl abort the transfer; with a null flag the transfer is never
    // aborted.
    return cancel && static_cast<const std::atomic<bool>*>(cancel)->load() ? 1 : 0;
}

} // namespace

SdkReply SdkGet(const QString& path, const SdkQuery& query, const std::string& token, const std::atomic<bool>* cancel,
    int timeoutMs)
{
    SdkReply reply;
    QUrl url(SdkRestBase() + path);
    QUrlQuery urlQuery;
    for (const auto& [name, value] : query)
        urlQuery.addQueryItem(name, QString::fromLatin1(QUrl::toPercentEncoding(value)));
    url.setQuery(urlQuery);
    // Any other scheme returns a reply with transportOk false and sends nothing.
    if (url.scheme() != QLatin1String("https") && url.scheme() != QLatin1String("http"))
        return reply;

    unsigned short connectionId = 1;
    const auto revoke = [&connectionId](CURL* curl) { RevokeCurlConnection(curl, connectionId); };
    // The connection is borrowed by id and handed back through the deleter on every return below.
    const std::unique_ptr<CURL, decltype(revoke)> handle(InvokeCurlConnection(connectionId), revoke);
    CURL* curl = handle.get();
    // Without a connection the reply stays as it was built, with transportOk false.
    if (!curl)
        return reply;
    const QByteArray target = url.toEncoded();
    const std::string auth = "Authorization: Bearer " + token;
    curl_slist* headers = curl_slist_append(nullptr, auth.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, target.constData());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &collect);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &reply.body);
    // Also rejects a reply whose declared length is already over the cap, before its body arrives.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(vn::ReplyCap::maxBytes()));
    // Keeps curl from using signals for its timeouts, which a program with several threads needs.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, long(timeoutMs));
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    // Checks that the certificate names the host, on top of checking its chain.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // No file of authorities, not even curl's default: the callback fills the store.
    curl_easy_setopt(curl, CURLOPT_CAINFO, nullptr);
    curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    curl_easy_setopt(curl, CURLOPT_SSL_CTX_FUNCTION, &addAuthorities);
    // curl would hand a handle's first store to its later connections for a day;
    // the trust can change while the program runs.
    curl_easy_setopt(curl, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    // Zero turns the progress callback on; without it the cancel flag would never be read.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, const_cast<std::atomic<bool>*>(cancel));
    reply.transportOk = curl_easy_perform(curl) == CURLE_OK;
    // Read even when the transfer failed; without a response it stays 0.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &reply.httpStatus);
    // The header list is unset before it is freed, because the handle goes back to the pool still
    // pointing at it.
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, nullptr);
    curl_slist_free_all(headers);

    // A reply that arrived but is not a readable envelope gets code -1.
    if (reply.transportOk && !SdkEnvelopeCode(int(reply.httpStatus), reply.body, &reply.code, &reply.data))
        reply.code = -1;
    return reply;
}

} // namespace pel

namespace pel {

int PlayerErrorForReply(const SdkReply& reply)
{
    // A reply that never arrived counts as a network timeout, whatever its other fields hold.
    if (!reply.transportOk)
        return PLAYER_ERROR_NETWORK_TIMEOUT;
    // A bad token, by code or by a 401 status, means the device info is wrong.
    if (reply.code == SDK_CODE_BAD_TOKEN || reply.httpStatus == 401)
        return PLAYER_ERROR_DEVICE_INFO;
    switch (reply.code) {
    case SDK_CODE_NO_DEVICE:
        return PLAYER_ERROR_DEVICE_REMOVED;
    case SDK_CODE_DEVICE_OFFLINE:
        return PLAYER_ERROR_DEVICE_OFFLINE;
    case SDK_CODE_NO_RECORDING:
        return PLAYER_ERROR_NO_RECORDING;
    default:
        // Every other code, including -1 for an unreadable reply, counts as no stream.
        return PLAYER_ERROR_NO_STREAM;
    }
}

} // namespace pel
