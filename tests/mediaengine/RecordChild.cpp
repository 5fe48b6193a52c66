// A second process for the recording tests.
//   record <input> <recording> [file size limit in bytes]
//     Starts as the client does, plays the input and records it; prints each whole second
//     recorded. A line "stop" on its input stops the recording ("stopped <kept> <file>");
//     a recording that ends by itself prints "ended <kept> <errno> <file>". Either ends the
//     process. With a limit, the files it writes may not grow past it.
//   mend <folder>
//     Mends the folder's leftovers as the client's start does; prints each file made.
#include "provider/logbase/CaptureDump.h"
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/RecordingRecovery.h"

#include <QCoreApplication>
#include <QString>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <thread>

namespace {

void say(const QString& line)
{
    std::printf("%s\n", line.toLocal8Bit().constData());
    std::fflush(stdout);
}

int record(const char* input, const QString& recording, long long limit)
{
    // Whatever the parent left, the process starts with the signal's default: the client's
    // own start-up decides.
    std::signal(SIGXFSZ, SIG_DFL);
    Base::CSingleton<Base::CCaptureDump>::Instance().StartGenerateMiniDump();
    if (limit > 0) {
        rlimit small {};
        getrlimit(RLIMIT_FSIZE, &small);
        small.rlim_cur = rlim_t(limit);
        if (setrlimit(RLIMIT_FSIZE, &small) != 0)
            return 5;
    }
    vnmedia::MediaEngine engine;
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int a, int b) {
        if (event == vnmedia::EngineEvent::Playing && !engine.isRecording() && !engine.startRecord(recording))
            std::_Exit(3);
        if (event == vnmedia::EngineEvent::RecordProgress)
            say(QString::number(a));
        if (event == vnmedia::EngineEvent::RecordingEnded) {
            say(QStringLiteral("ended %1 %2 %3").arg(a).arg(b).arg(engine.recordedPath()));
            std::_Exit(0);
        }
    });
    if (!engine.play(input))
        return 4;
    for (std::string line; std::getline(std::cin, line);) {
        if (line == "stop") {
            const bool kept = engine.stopRecord();
            say(QStringLiteral("stopped %1 %2").arg(kept ? 1 : 0).arg(engine.recordedPath()));
            std::_Exit(0);
        }
    }
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    if (mode == "record" && (argc == 4 || argc == 5))
        return record(argv[2], QString::fromLocal8Bit(argv[3]), argc == 5 ? std::atoll(argv[4]) : 0);
    if (mode == "mend" && argc == 3) {
        for (const QString& made : vnmedia::RecordingRecovery::recoverFolder(QString::fromLocal8Bit(argv[2])))
            say(made);
        return 0;
    }
    std::fprintf(stderr, "usage: %s record <input> <recording> [limit] | mend <folder>\n", argv[0]);
    return 2;
}
