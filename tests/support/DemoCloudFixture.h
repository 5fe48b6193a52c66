#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace vntest {

// One row of a table of reply shapes: what it is called and the canned reply
// (DemoCloudFixture::queueReply without the path).
struct ReplyShape {
    const char* name;
    QJsonObject reply;
};

// Runs the demo cloud for a test: a throw-away certificate for 127.0.0.1,
// the server on a free port with its control interface, and the client's
// configuration pointed at it (host addresses and the trusted certificate).
class DemoCloudFixture {
public:
    struct RawReply {
        int httpStatus = 0;
        QByteArray body;
        QJsonObject json() const;
    };

    DemoCloudFixture() = default;
    ~DemoCloudFixture();
    DemoCloudFixture(const DemoCloudFixture&) = delete;
    DemoCloudFixture& operator=(const DemoCloudFixture&) = delete;

    // Accounts and devices for the next start in place of the built-in fixture.
    void setFixture(const QJsonObject& fixture) { m_fixture = fixture; }
    // The port of the next start; 0 (the default) lets the system choose a free one.
    void setPort(int port) { m_wantedPort = port; }
    // False (with the reason) when the server could not be started.
    bool start(QString* error = nullptr);
    void stop();

    int port() const { return m_port; }
    QString root() const;
    QString apiBase() const { return root() + QStringLiteral("api/"); }
    QString caCertificatePath() const;
    // The private key of that certificate, for a test's own server in the cloud's place.
    QString keyPath() const;
    // The client's settings that point it at this server ("hostUrls", "caCertificate"),
    // as its local configuration file holds them.
    QJsonObject clientSettings() const;
    // The server's fixture data (accounts, devices, secrets).
    QJsonObject fixtureData() const;
    // The phone number of the fixture's first account, the demo account.
    QString demoPhone() const;
    static QString demoPhoneIn(const QJsonObject& fixture);

    // Control interface. A canned reply: {"path", "code", "msg", "data", "body",
    // "httpStatus", "delayMs", "date", "times"}; path is the full path.
    bool queueReply(const QJsonObject& request);
    // The same, with the path apart: {"code", "msg", "data", "body", "httpStatus", "delayMs", "times"}.
    bool queueReply(const QString& path, QJsonObject reply);
    bool queueCode(const QString& path, int code, int times = 1);
    QJsonArray requests(const QString& path = QString());
    // Calls to devices since the start: {"callId", "device", "file", "bytes", "seconds", "open"};
    // their WAV files are in talkFolder().
    QJsonArray talks();
    QString talkFolder() const;
    bool resetControl();
    // How many requests outside the control interface reached the server.
    int seenRequests();
    QString currentToken(const QString& phone);
    // The last code the server would have sent by SMS to the phone.
    QString smsCode(const QString& phone);

    // What the server has written to its standard output since it started
    // (the SMS codes it would send among it).
    QString output();

    // A fire alarm of a fixture smoke detector, queued for its owner's push
    // stream: {"macId", "form": "A" | "B", "content"?, "eventTime"?}; the
    // answer holds the queued "push" and the owner's "phone".
    QJsonObject pushFireAlarm(const QJsonObject& request);
    // How the version check offers the next version and what its installer
    // address serves: {"mode": "none" | "prompt" | "force", "installer": "good"
    // | "tampered" | "absent" | "slow", "withHash": true}; a reset restores the fixture's.
    bool setVersionOffer(const QJsonObject& offer);
    // A push for an account's push stream: {"phone"?, "kind": "K1" | "FACE" |
    // "deleted" | "passwordChanged" | "raw", "personId"?, "type"?, "content"?};
    // the answer holds the queued "push".
    QJsonObject push(const QJsonObject& request);
    // The account's push streams open now (the demo account's by default) stay open
    // but carry nothing more, as over a relay that stopped carrying them; the pushes
    // they take still count as delivered.
    bool freezePushStreams(const QString& phone = QString());
    // The pushes queued for the account that its push stream has not carried yet.
    QJsonArray pendingPushes(const QString& phone);

    // Any request to the server, trusting its certificate.
    RawReply send(const QByteArray& method, const QString& target, const QByteArray& body = QByteArray(),
        const QList<QPair<QByteArray, QByteArray>>& headers = {});

private:
    bool makeCertificate(QString* error);
    void configureClient(bool on);
    QJsonObject controlQuery(const char* what, const char* key, const QString& value);

    std::unique_ptr<QTemporaryDir> m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    int m_wantedPort = 0;
    QByteArray m_output;
    QJsonObject m_fixture;
};

} // namespace vntest
