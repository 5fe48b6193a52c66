// The push companion of the client. The client starts it with the name of its
// local server and writes a one-time key to its standard input; nothing secret
// is on the command line.
#include "PushCompanion.h"

#include <QCoreApplication>
#include <QStringList>

#include <iostream>
#include <string>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const int at = arguments.indexOf(QStringLiteral("--server"));
    if (at < 0 || at + 1 >= arguments.size()) {
        std::cerr << "usage: RozizuroVivivEded --server <name>, with the key on standard input\n";
        return 2;
    }
    std::string key;
    std::getline(std::cin, key);
    PushCompanion companion(arguments.at(at + 1), QByteArray::fromStdString(key),
        qEnvironmentVariable("VORNVMS_COMPANION_RECORD"));
    companion.run();
    return app.exec();
}
