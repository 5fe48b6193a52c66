// The push companion of the client. The client starts it with the name of its
// local server and its own process id, and writes a one-time key to its
// standard input; nothing secret is on the command line.
#include "PushCompanion.h"

#include <QCoreApplication>
#include <QStringList>
#include <QTimer>

#include <csignal>
#include <iostream>
#include <string>

#include <sys/prctl.h>
#include <unistd.h>

namespace {

QString argumentAfter(const QStringList& arguments, const char* name)
{
    const int at = arguments.indexOf(QLatin1String(name));
    return at >= 0 && at + 1 < arguments.size() ? arguments.at(at + 1) : QString();
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const QString server = argumentAfter(arguments, "--server");
    bool numeric = false;
    const qint64 parent = argumentAfter(arguments, "--parent").toLongLong(&numeric);
    if (server.isEmpty() || !numeric) {
        std::cerr << "usage: RozizuroVivivEded --server <name> --parent <pid>, with the key on standard input\n";
        return 2;
    }
    // Nobody to push to once the client is gone, however it ended (a kill -9 included): the
    // system ends the companion with it, and a client already gone before this line is seen here.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    if (qint64(::getppid()) != parent)
        return 0;
    std::string key;
    std::getline(std::cin, key);
    PushCompanion companion(server, QByteArray::fromStdString(key), qEnvironmentVariable("VORNVMS_COMPANION_RECORD"));
    // Started inside the event loop: a link that fails at once must find a loop to end.
    QTimer::singleShot(0, &companion, &PushCompanion::run);
    return app.exec();
}
