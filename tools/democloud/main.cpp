// vornvms-democloud: the local demo cloud on 127.0.0.1. Prints "PORT <n>"
// as its first line once it is bound, so callers may ask for port 0.
#include "DemoCloud.h"
#include "RouteGroups.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonDocument>

#include <csignal>
#include <cstdio>
#include <thread>
#include <unistd.h>

namespace {

// Any failure fills *error and returns an empty object: an unreadable file, or content that is not
// a JSON object. main treats an empty result as failure, so a file holding only {} is refused as
// well.
QJsonObject readFixture(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read fixture %1: %2").arg(path, file.errorString());
        return {};
    }
    QJsonParseError parseError {};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (!doc.isObject()) {
        *error = QStringLiteral("fixture %1 is not a JSON object: %2").arg(path, parseError.errorString());
        return {};
    }
    return doc.object();
}

} // namespace

int main(int argc, char** argv)
{
    // A client that hangs up on a stream must not end the server when the next write fails.
    std::signal(SIGPIPE, SIG_IGN);
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Local demo cloud for vornVms"));
    parser.addHelpOption();
    // The default is 18443. A value of 0 lets bind choose any free port, and the chosen port is
    // reported later on the PORT line.
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (0: any free)"),
        QStringLiteral("port"), QStringLiteral("18443"));
    const QCommandLineOption certOption(
        QStringLiteral("cert"), QStringLiteral("Server certificate (PEM)"), QStringLiteral("path"));
    const QCommandLineOption keyOption(
        QStringLiteral("key"), QStringLiteral("Server private key (PEM)"), QStringLiteral("path"));
    // The default fixture is looked for beside the executable, not in the working folder.
    const QCommandLineOption fixtureOption(QStringLiteral("fixture"), QStringLiteral("Accounts and devices (JSON)"),
        QStringLiteral("path"),
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("democloud_fixture.json")));
    const QCommandLineOption controlOption(
        QStringLiteral("control"), QStringLiteral("Enable the test control interface under /control/"));
    const QCommandLineOption watchOption(QStringLiteral("exit-with-stdin"),
        QStringLiteral("End when standard input closes (a test that starts the server ends)"));
    const QCommandLineOption talkOption(QStringLiteral("talk-dir"),
        QStringLiteral("Folder of the WAV files of calls to devices (default: talk/ in the working folder)"),
        QStringLiteral("path"));
    parser.addOptions({ portOption, certOption, keyOption, fixtureOption, controlOption, watchOption, talkOption });
    parser.process(app);
    if (parser.isSet(watchOption)) {
        // A test process that dies without stopping its server leaves no server behind.
        std::thread([] {
            char buffer[256];
            // read returns 0 when standard input closes and -1 on error, and either one ends the
            // loop. std::_Exit then ends the whole process at once, without running destructors or
            // returning through the Qt event loop.
            while (::read(STDIN_FILENO, buffer, sizeof buffer) > 0) { }
            std::_Exit(0);
        }).detach();
    }

    bool portOk = false;
    const int port = parser.value(portOption).toInt(&portOk);
    // The port range and the presence of both cert and key are checked before any file is read.
    // Every usage error exits with status 2.
    if (!portOk || port < 0 || port > 65535 || !parser.isSet(certOption) || !parser.isSet(keyOption)) {
        std::fprintf(stderr, "usage: --cert PATH --key PATH [--port N] [--fixture PATH] [--control]\n");
        return 2;
    }
    QString error;
    const QJsonObject fixture = readFixture(parser.value(fixtureOption), &error);
    // An unreadable or malformed fixture also exits with 2. Only the later certificate, bind and
    // run failures use 1.
    if (fixture.isEmpty()) {
        std::fprintf(stderr, "%s\n", qUtf8Printable(error));
        return 2;
    }

    democloud::DemoCloud cloud(parser.value(certOption).toStdString(), parser.value(keyOption).toStdString(), fixture,
        parser.isSet(controlOption));
    if (!cloud.isValid()) {
        std::fprintf(stderr, "cannot load the certificate or key\n");
        return 1;
    }
    // A relative talk folder is made absolute against the working folder at start-up.
    if (parser.isSet(talkOption))
        cloud.talks().setFolder(QDir(parser.value(talkOption)).absolutePath());
    // Each call adds one group of routes to the cloud. Order matters wherever a later route
    // answers a wider set of paths, as the download routes do below.
    democloud::registerDevicePlatformRoutes(cloud);
    democloud::registerControlRoutes(cloud);
    democloud::registerMediaRoutes(cloud);
    democloud::registerLoginRoutes(cloud);
    democloud::registerStatisticsRoutes(cloud);
    democloud::registerLiveRoutes(cloud);
    // Before the download routes, whose last one answers every other /files/ path.
    democloud::registerSlowFileRoutes(cloud);
    democloud::registerDownloadRoutes(cloud);
    democloud::registerGatewayRoutes(cloud);
    democloud::registerStoreRoutes(cloud);
    democloud::registerPlaybackRoutes(cloud);
    democloud::registerEventRoutes(cloud);
    democloud::registerDeviceRoutes(cloud);
    democloud::registerContentRoutes(cloud);
    democloud::registerSdkUserRoutes(cloud);
    democloud::registerSdkDeviceCenterRoutes(cloud);
    democloud::registerSdkMessageRoutes(cloud);
    democloud::registerVoipRoutes(cloud);
    democloud::registerTalkRoutes(cloud);
    democloud::registerWebPageRoutes(cloud);
    democloud::registerFireAlarmRoutes(cloud);
    democloud::registerUpdateRoutes(cloud);
    democloud::registerPushRoutes(cloud);

    // Binding comes after every route is registered. bind returns the port actually bound, so
    // asking for 0 yields the real port; zero or less means failure.
    const int bound = cloud.bind(port);
    if (bound <= 0) {
        std::fprintf(stderr, "cannot bind 127.0.0.1:%d\n", port);
        return 1;
    }
    // Flushed at once because stdout to a pipe is buffered and run blocks. Without the flush, a
    // parent waiting for this first line would stall.
    std::printf("PORT %d\n", bound);
    std::fflush(stdout);
    // run blocks while serving requests. Its true or false result becomes exit status 0 or 1.
    return cloud.run() ? 0 : 1;
}
