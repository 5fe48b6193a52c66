/*
 * Starts the demo cloud executable as a child process behind a fresh self-signed certificate,
 * learns its port from a "PORT n" line on its standard output, and writes host addresses and the
 * certificate path into the shared VnLocalConfig singleton so the client under test talks to it.
 * root(), the certificate and key paths and the talk folder all come from m_port and the temporary
 * folder made by start(), and stop() clears both and blanks those client settings again. Every
 * control helper goes through send(), a blocking HTTPS request that trusts only that certificate,
 * and most read one field of its JSON answer.
 */
#include "DemoCloudFixture.h"
#include "Wait.h"

#include "provider/sharedata/VnLocalConfig.h"
#include "provider/tls/TlsTrust.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QTimer>
#include <QUrlQuery>

namespace vntest {

namespace {

// Upper bound for both the openssl run and the wait for the server's port line.
constexpr int kStartWaitMs = 10000;
// After this long send() gives up waiting and returns whatever the reply holds, which for an
// unanswered request is status 0 and an empty body.
constexpr int kRequestWaitMs = 10000;

QString fixturePath()
{
    // The built-in fixture is looked up next to the demo cloud executable, in the folder of its
    // configured path.
    return QDir(QFileInfo(QStringLiteral(VORNVMS_DEMOCLOUD_PATH)).absolutePath())
        .filePath(QStringLiteral("democloud_fixture.json"));
}

} // namespace

QJsonObject DemoCloudFixture::RawReply::json() const
{
    return QJsonDocument::fromJson(body).object();
}

DemoCloudFixture::~DemoCloudFixture()
{
    stop();
}

QString DemoCloudFixture::root() const
{
    return QStringLiteral("https://127.0.0.1:%1/").arg(m_port);
}

QString DemoCloudFixture::caCertificatePath() const
{
    // Empty until start() has made the temporary folder; the file exists only once makeCertificate
    // has run in it.
    return m_dir ? m_dir->filePath(QStringLiteral("cert.pem")) : QString();
}

QString DemoCloudFixture::keyPath() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("key.pem")) : QString();
}

QJsonObject DemoCloudFixture::fixtureData() const
{
    // A fixture set with setFixture wins; otherwise the built-in file is read, and an unreadable
    // file gives an empty object.
    if (!m_fixture.isEmpty())
        return m_fixture;
    QFile file(fixturePath());
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QJsonDocument::fromJson(file.readAll()).object();
}

QString DemoCloudFixture::demoPhone() const
{
    return demoPhoneIn(fixtureData());
}

QString DemoCloudFixture::demoPhoneIn(const QJsonObject& fixture)
{
    return fixture.value(QStringLiteral("accounts"))
        .toArray()
        .first()
        .toObject()
        .value(QStringLiteral("phone"))
        .toString();
}

bool DemoCloudFixture::makeCertificate(QString* error)
{
    QProcess openssl;
    openssl.start(QStringLiteral("openssl"),
        { QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
            QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=127.0.0.1"),
            QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1"), QStringLiteral("-keyout"),
            keyPath(), QStringLiteral("-out"), caCertificatePath() });
    // A timeout counts as failure as well as a non-zero exit; callers must pass a non-null error,
    // which start() guarantees.
    if (!openssl.waitForFinished(kStartWaitMs) || openssl.exitCode() != 0) {
        *error = QStringLiteral("openssl failed: ") + QString::fromUtf8(openssl.readAllStandardError());
        return false;
    }
    return true;
}

bool DemoCloudFixture::start(QString* error)
{
    QString reason;
    // Lets callers omit the error while the helpers below can still write through the pointer
    // unconditionally.
    if (!error)
        error = &reason;
    // A repeated start first tears down the previous server, client settings and folder.
    stop();
    // Each start gets a new folder, so certificate, key, fixture copy and talk recordings never
    // carry over between starts.
    m_dir = std::make_unique<QTemporaryDir>();
    if (!m_dir->isValid() || !makeCertificate(error))
        return false;

    // m_wantedPort 0 asks the server to choose; the real port is only known from its output below.
    QStringList arguments { QStringLiteral("--port"), QString::number(m_wantedPort), QStringLiteral("--cert"),
        caCertificatePath(), QStringLiteral("--key"), keyPath(),
        QStringLiteral("--control"), QStringLiteral("--exit-with-stdin"), QStringLiteral("--talk-dir"), talkFolder() };
    // A custom fixture is handed over as a file in the same temporary folder; without one the
    // server uses its own.
    if (!m_fixture.isEmpty()) {
        QFile file(m_dir->filePath(QStringLiteral("fixture.json")));
        if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(m_fixture).toJson()) < 0) {
            *error = QStringLiteral("cannot write the fixture: ") + file.errorString();
            return false;
        }
        arguments << QStringLiteral("--fixture") << file.fileName();
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(QStringLiteral(VORNVMS_DEMOCLOUD_PATH), arguments);
    QElapsedTimer clock;
    clock.start();
    // Each line read here is consumed, so output() later holds only what came after the port line;
    // for example "PORT 43127" gives mid(5) = "43127" and m_port 43127.
    while (m_port == 0 && clock.elapsed() < kStartWaitMs) {
        // Waits only for the time left of the shared budget, and leaves the loop when the process
        // closes or stays silent.
        if (!m_process->canReadLine() && !m_process->waitForReadyRead(int(kStartWaitMs - clock.elapsed())))
            break;
        const QByteArray line = m_process->readLine().trimmed();
        if (line.startsWith("PORT "))
            m_port = line.mid(5).toInt();
    }
    // A missing or unparsable port line leaves m_port at 0; stop() here also kills a server that
    // started but never reported.
    if (m_port <= 0) {
        *error = QStringLiteral("demo cloud did not start: ") + QString::fromUtf8(m_process->readAllStandardError());
        stop();
        return false;
    }
    configureClient(true);
    // The first TLS set-up of a process reads the system's authorities; done
    // here, timed tests do not pay for it.
    vn::TlsTrust::sslConfiguration();
    return true;
}

void DemoCloudFixture::stop()
{
    if (m_process) {
        // Settings are blanked before the process ends so the client stops pointing at a server
        // that is going away.
        configureClient(false);
        endProcess(*m_process);
        m_process.reset();
    }
    // Resetting the folder deletes the certificate, key and talk files, so their paths turn empty
    // afterwards.
    m_port = 0;
    m_output.clear();
    m_dir.reset();
}

QString DemoCloudFixture::output()
{
    // readAllStandardOutput drains the pipe, so earlier reads are kept in m_output and each call
    // returns everything so far.
    if (m_process)
        m_output += m_process->readAllStandardOutput();
    return QString::fromUtf8(m_output);
}

QJsonObject DemoCloudFixture::clientSettings() const
{
    // The numeric keys are the client's host slots; all of them share this server's root and
    // differ only in the path prefix.
    return { { QStringLiteral("hostUrls"),
                 QJsonObject { { QStringLiteral("0"), root() + QStringLiteral("gw/") },
                     { QStringLiteral("1"), apiBase() }, { QStringLiteral("11"), root() + QStringLiteral("playlist/") },
                     { QStringLiteral("12"), root() + QStringLiteral("h5/") } } },
        { QStringLiteral("pushConfigHostUrl"), root() + QStringLiteral("push/") },
        { QStringLiteral("caCertificate"), caCertificatePath() } };
}

void DemoCloudFixture::configureClient(bool on)
{
    // The singleton is process-wide, so these values affect every client object in the test
    // process until stop() blanks them.
    auto& config = Base::CSingleton<VnLocalConfig>::Instance();
    const QJsonObject settings = clientSettings();
    for (auto it = settings.begin(); it != settings.end(); ++it)
        config.SetValue(it.key(), on ? it.value() : QJsonValue());
}

DemoCloudFixture::RawReply DemoCloudFixture::send(const QByteArray& method, const QString& target,
    const QByteArray& body, const QList<QPair<QByteArray, QByteArray>>& headers)
{
    QNetworkRequest request(
        QUrl::fromEncoded((root() + target.mid(target.startsWith(QLatin1Char('/')) ? 1 : 0)).toUtf8()));
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    // Only the per-start certificate is trusted, so the request also checks that the server
    // presents it.
    tls.setCaCertificates(QSslCertificate::fromPath(caCertificatePath()));
    request.setSslConfiguration(tls);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);

    QNetworkAccessManager manager;
    // The reply belongs to the local manager and is deleted with it on return, after its status
    // and body have been copied.
    QNetworkReply* reply = manager.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Whichever comes first, finished or this timer, ends the local loop.
    QTimer::singleShot(kRequestWaitMs, &loop, &QEventLoop::quit);
    // Skips the loop if the reply already finished, since its finished signal would not fire
    // again.
    if (!reply->isFinished())
        loop.exec();
    RawReply result;
    // Without an HTTP answer the attribute is invalid and toInt gives 0.
    result.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    result.body = reply->readAll();
    return result;
}

bool DemoCloudFixture::queueReply(const QJsonObject& request)
{
    const RawReply reply = send("POST", QStringLiteral("control/reply"), QJsonDocument(request).toJson(),
        { { "Content-Type", "application/json" } });
    // False both when the server refuses the reply and when no JSON answer arrives.
    return reply.json().value(QStringLiteral("queued")).toBool();
}

bool DemoCloudFixture::queueReply(const QString& path, QJsonObject reply)
{
    reply.insert(QStringLiteral("path"), path);
    return queueReply(reply);
}

bool DemoCloudFixture::queueCode(const QString& path, int code, int times)
{
    return queueReply(QJsonObject {
        { QStringLiteral("path"), path }, { QStringLiteral("code"), code }, { QStringLiteral("times"), times } });
}

QJsonArray DemoCloudFixture::requests(const QString& path)
{
    // An empty path still sends "path=" as a query item.
    return controlQuery("requests", "path", path).value(QStringLiteral("requests")).toArray();
}

QJsonArray DemoCloudFixture::talks()
{
    return send("GET", QStringLiteral("control/talks")).json().value(QStringLiteral("talks")).toArray();
}

QString DemoCloudFixture::talkFolder() const
{
    return m_dir ? m_dir->filePath(QStringLiteral("talk")) : QString();
}

bool DemoCloudFixture::resetControl()
{
    return send("POST", QStringLiteral("control/reset")).json().value(QStringLiteral("reset")).toBool();
}

int DemoCloudFixture::seenRequests()
{
    // -1 distinguishes an unreachable server or a missing count from a real count of 0.
    return send("GET", QStringLiteral("control/seen")).json().value(QStringLiteral("count")).toInt(-1);
}

QString DemoCloudFixture::currentToken(const QString& phone)
{
    return controlQuery("token", "phone", phone).value(QStringLiteral("token")).toString();
}

QString DemoCloudFixture::smsCode(const QString& phone)
{
    return controlQuery("sms", "phone", phone).value(QStringLiteral("code")).toString();
}

QJsonObject DemoCloudFixture::pushFireAlarm(const QJsonObject& request)
{
    return send("POST", QStringLiteral("control/firealarm"), QJsonDocument(request).toJson(),
        { { "Content-Type", "application/json" } })
        .json();
}

bool DemoCloudFixture::setVersionOffer(const QJsonObject& offer)
{
    return send("POST", QStringLiteral("control/versionOffer"), QJsonDocument(offer).toJson(),
        { { "Content-Type", "application/json" } })
        .json()
        .value(QStringLiteral("set"))
        .toBool();
}

QJsonObject DemoCloudFixture::push(const QJsonObject& request)
{
    return send("POST", QStringLiteral("control/push"), QJsonDocument(request).toJson(),
        { { "Content-Type", "application/json" } })
        .json();
}

bool DemoCloudFixture::freezePushStreams(const QString& phone)
{
    // An empty phone sends an empty object, leaving the choice of account to the server.
    const QJsonObject request = phone.isEmpty() ? QJsonObject() : QJsonObject { { QStringLiteral("phone"), phone } };
    return send("POST", QStringLiteral("control/pushFreeze"), QJsonDocument(request).toJson(),
        { { "Content-Type", "application/json" } })
        .json()
        .value(QStringLiteral("frozen"))
        .toBool();
}

QJsonArray DemoCloudFixture::pendingPushes(const QString& phone)
{
    return controlQuery("pushes", "phone", phone).value(QStringLiteral("pushes")).toArray();
}

QJsonObject DemoCloudFixture::controlQuery(const char* what, const char* key, const QString& value)
{
    QUrlQuery query;
    query.addQueryItem(QLatin1String(key), value);
    // Builds for example "control/token?phone=138" from what "token", key "phone" and value "138",
    // with the value percent-encoded.
    return send("GET", QStringLiteral("control/%1?%2").arg(QLatin1String(what), query.toString(QUrl::FullyEncoded)))
        .json();
}

} // namespace vntest
