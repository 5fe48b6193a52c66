#include "ClientSession.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalServer>
#include <QLocalSocket>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QTest>

namespace vntest {

namespace {

constexpr int kStartWaitMs = 30000;
constexpr int kAnswerWaitMs = 10000;

QByteArray randomNonce()
{
    QByteArray bytes(16, Qt::Uninitialized);
    QRandomGenerator::system()->generate(bytes.begin(), bytes.end());
    return bytes.toHex();
}

// The next line from the socket, waiting until the deadline; empty when none came.
QByteArray readLine(QLocalSocket* socket, const QDeadlineTimer& deadline)
{
    while (!socket->canReadLine()) {
        if (socket->state() != QLocalSocket::ConnectedState || deadline.hasExpired())
            return {};
        socket->waitForReadyRead(int(qMin<qint64>(100, deadline.remainingTime())));
    }
    return socket->readLine();
}

// Inside the test process's own private home, so it lives as long as the process.
QString processTempFolder()
{
    const QString folder = QDir(qEnvironmentVariable("VORNVMS_HOME")).filePath(QStringLiteral("client-tmp"));
    QDir().mkpath(folder);
    return folder;
}

} // namespace

ClientSession::ClientSession()
    : m_nonce(randomNonce())
{
    m_client.setProcessChannelMode(QProcess::MergedChannels);
}

ClientSession::~ClientSession()
{
    if (m_client.state() != QProcess::NotRunning) {
        m_client.kill();
        m_client.waitForFinished(5000);
    }
}

bool ClientSession::writeSettings(QString* error)
{
    // Where the client's local configuration lives under its home folder.
    const QDir data(QDir(m_home.path()).filePath(QStringLiteral(".local/share/OravinNew")));
    QJsonObject settings = m_cloud.clientSettings();
    for (auto it = m_settings.begin(); it != m_settings.end(); ++it)
        settings.insert(it.key(), it.value());
    QSaveFile file(data.filePath(QStringLiteral("local_config.json")));
    if (!data.mkpath(QStringLiteral(".")) || !file.open(QIODevice::WriteOnly)
        || file.write(QJsonDocument(settings).toJson()) < 0 || !file.commit()) {
        *error = QStringLiteral("cannot write the client's settings: ") + file.errorString();
        return false;
    }
    return true;
}

bool ClientSession::start(QString* error)
{
    if (!m_home.isValid() || !m_private.isValid()) {
        *error = QStringLiteral("no temporary folders");
        return false;
    }
    // A display borrowed through useDisplay() already has its name.
    if ((m_display.name().isEmpty() && !m_display.start(error)) || !m_cloud.start(error) || !writeSettings(error))
        return false;

    m_server = std::make_unique<QLocalServer>();
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    const QString socketPath = QDir(m_private.path()).filePath(QStringLiteral("automation"));
    if (!m_server->listen(socketPath)) {
        *error = QStringLiteral("cannot listen on %1: %2").arg(socketPath, m_server->errorString());
        return false;
    }

    QProcessEnvironment env = m_display.environment();
    env.insert(QStringLiteral("VORNVMS_HOME"), m_home.path());
    // A temporary folder of this test process keeps the client's
    // single-instance marker apart from any other client on this machine.
    // It outlives each session: the next client then finds and clears the
    // marker an ended one left (a marker under a new folder could be mistaken
    // for a running client when the system reuses the old file's identity).
    env.insert(QStringLiteral("TMPDIR"), processTempFolder());
    env.insert(QStringLiteral("VORNVMS_AUTOMATION"), socketPath);
    env.insert(QStringLiteral("VORNVMS_AUTOMATION_NONCE"), QString::fromLatin1(m_nonce));
    // No GPU under Xvfb; as root the client switches the engine's sandbox off itself.
    env.remove(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"));
    env.insert(QStringLiteral("QTWEBENGINE_CHROMIUM_FLAGS"), QStringLiteral("--disable-gpu"));
    m_client.setProcessEnvironment(env);
    // A file, not a pipe: what the client leaves running may still write once the client is gone,
    // as it may where a user starts the client.
    m_client.setStandardOutputFile(outputPath());
    m_client.start(QStringLiteral(VORNVMS_CLIENT_PATH), QStringList());
    if (!m_client.waitForStarted(kStartWaitMs)) {
        *error = QStringLiteral("the client did not start: ") + m_client.errorString();
        return false;
    }
    return awaitHello(error);
}

bool ClientSession::awaitHello(QString* error)
{
    const QDeadlineTimer deadline(kStartWaitMs);
    while (!deadline.hasExpired() && !m_client.waitForFinished(0)) {
        if (!m_server->hasPendingConnections() && !m_server->waitForNewConnection(100))
            continue;
        QLocalSocket* socket = m_server->nextPendingConnection();
        const QJsonObject hello = QJsonDocument::fromJson(readLine(socket, deadline)).object();
        // Only the client this session started knows the nonce.
        if (hello.value(QStringLiteral("hello")).toString().toLatin1() == m_nonce
            && hello.value(QStringLiteral("pid")).toInt() == m_client.processId()) {
            m_channel = socket;
            return true;
        }
        socket->abort();
        socket->deleteLater();
    }
    *error = m_client.state() == QProcess::NotRunning
        ? QStringLiteral("the client ended at once with %1: %2").arg(m_client.exitCode()).arg(output())
        : QStringLiteral("the client did not open its automation channel: ") + output();
    return false;
}

QJsonObject ClientSession::request(const QString& command, QJsonObject arguments)
{
    if (!m_channel)
        return { { QStringLiteral("ok"), false }, { QStringLiteral("error"), QStringLiteral("not started") } };
    const int id = m_nextId++;
    arguments.insert(QStringLiteral("id"), id);
    arguments.insert(QStringLiteral("command"), command);
    m_channel->write(QJsonDocument(arguments).toJson(QJsonDocument::Compact) + '\n');
    m_channel->flush();
    const QDeadlineTimer deadline(kAnswerWaitMs);
    for (;;) {
        const QByteArray line = readLine(m_channel, deadline);
        if (line.isEmpty())
            return { { QStringLiteral("ok"), false }, { QStringLiteral("error"), QStringLiteral("no answer") } };
        const QJsonObject reply = QJsonDocument::fromJson(line).object();
        if (reply.value(QStringLiteral("id")).toInt() == id)
            return reply;
    }
}

QJsonObject ClientSession::window(const QString& objectName)
{
    const QJsonArray windows = request(QStringLiteral("windows")).value(QStringLiteral("windows")).toArray();
    for (const QJsonValue& window : windows) {
        if (window.toObject().value(QStringLiteral("objectName")).toString() == objectName)
            return window.toObject();
    }
    return {};
}

QJsonObject ClientSession::widget(const QString& path)
{
    return request(QStringLiteral("widget"), { { QStringLiteral("path"), path } });
}

QJsonValue ClientSession::property(const QString& path, const QString& name)
{
    return request(QStringLiteral("widget"),
        { { QStringLiteral("path"), path }, { QStringLiteral("properties"), QJsonArray { name } } })
        .value(QStringLiteral("properties"))
        .toObject()
        .value(name);
}

bool ClientSession::visible(const QString& path)
{
    return widget(path).value(QStringLiteral("visible")).toBool();
}

QString ClientSession::text(const QString& path)
{
    return widget(path).value(QStringLiteral("text")).toString();
}

bool ClientSession::click(const QString& path)
{
    return request(QStringLiteral("click"), { { QStringLiteral("path"), path } }).value(QStringLiteral("ok")).toBool();
}

bool ClientSession::invoke(const QString& path, const QString& method)
{
    return request(QStringLiteral("invoke"), { { QStringLiteral("path"), path }, { QStringLiteral("method"), method } })
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ClientSession::close(const QString& path)
{
    return request(QStringLiteral("close"), { { QStringLiteral("path"), path } }).value(QStringLiteral("ok")).toBool();
}

bool ClientSession::type(const QString& path, const QString& text)
{
    return request(QStringLiteral("type"), { { QStringLiteral("path"), path }, { QStringLiteral("text"), text } })
        .value(QStringLiteral("ok"))
        .toBool();
}

bool ClientSession::waitFor(const std::function<bool()>& condition, int timeoutMs)
{
    return QTest::qWaitFor(condition, timeoutMs);
}

bool ClientSession::waitForExit(int timeoutMs)
{
    return m_client.state() == QProcess::NotRunning || m_client.waitForFinished(timeoutMs);
}

QString ClientSession::output()
{
    QFile file(outputPath());
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QString ClientSession::outputPath() const
{
    return QDir(m_private.path()).filePath(QStringLiteral("output"));
}

} // namespace vntest
