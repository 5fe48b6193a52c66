// Plays a file and records it until killed; prints each whole second recorded.
// The crash test kills it with SIGKILL and looks at what it left behind.
#include "provider/mediaengine/MediaEngine.h"

#include <QCoreApplication>
#include <QString>

#include <cstdio>
#include <thread>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <input> <recording>\n", argv[0]);
        return 2;
    }
    vnmedia::MediaEngine engine;
    const QString recording = QString::fromLocal8Bit(argv[2]);
    engine.setEventHandler([&](std::uint64_t, vnmedia::EngineEvent event, int a, int) {
        if (event == vnmedia::EngineEvent::Playing && !engine.startRecord(recording))
            std::_Exit(3);
        if (event == vnmedia::EngineEvent::RecordProgress) {
            std::printf("%d\n", a);
            std::fflush(stdout);
        }
    });
    if (!engine.play(argv[1]))
        return 4;
    for (;;)
        std::this_thread::sleep_for(std::chrono::seconds(1));
}
