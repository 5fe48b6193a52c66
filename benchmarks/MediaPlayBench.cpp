// Plays N live streams of the demo cloud at once into offscreen windows and
// compares the cost with the ffmpeg program decoding the same streams.
// Usage: bench_mediaplay [seconds per run, default 5]
#include "provider/mediaengine/MediaEngine.h"
#include "provider/mediaengine/VideoSurface.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/TempHome.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

extern char** environ;

namespace {

double cpuSeconds(const rusage& usage)
{
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec)
        + double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

double selfCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return cpuSeconds(usage);
}

long peakRssMb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

struct FfmpegRun {
    double cpuSeconds = 0; // summed over the processes
    double meanWallMs = 0;
};

// Runs one ffmpeg per URL at once (no shell) and sums their CPU time.
FfmpegRun runFfmpeg(const std::vector<std::string>& urls, const std::string& ca, const std::vector<std::string>& extra)
{
    FfmpegRun result;
    QElapsedTimer clock;
    clock.start();
    std::vector<pid_t> children;
    for (const std::string& url : urls) {
        std::vector<std::string> args { "ffmpeg", "-v", "error", "-nostdin", "-ca_file", ca, "-tls_verify", "1", "-i",
            url };
        args.insert(args.end(), extra.begin(), extra.end());
        args.insert(args.end(), { "-f", "null", "-" });
        std::vector<char*> argv;
        for (std::string& arg : args)
            argv.push_back(arg.data());
        argv.push_back(nullptr);
        pid_t pid = 0;
        if (posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ) == 0)
            children.push_back(pid);
    }
    for (pid_t pid : children) {
        int status = 0;
        rusage usage {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            result.cpuSeconds += cpuSeconds(usage);
            result.meanWallMs += double(clock.elapsed());
        }
    }
    if (!children.empty())
        result.meanWallMs /= double(children.size());
    return result;
}

void pump(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    vntest::TempHome home; // the demo cloud set-up writes client settings
    QApplication app(argc, argv);
    const int seconds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    vntest::MediaCloud media;
    QString error;
    if (!media.start(&error)) {
        std::fprintf(stderr, "demo cloud: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%d s per run; CPU in ms of CPU per second of wall time per stream\n", seconds);
    std::printf("%4s | %14s %10s %16s %12s | %14s %16s\n", "N", "engine CPU", "peak RSS", "Play->painted", "painted/s",
        "ffmpeg CPU", "ffmpeg 1st frame");
    for (int n : { 1, 4, 16 }) {
        std::vector<std::string> urls;
        for (int i = 0; i < n; ++i)
            urls.push_back(media.streamUrl(vntest::MediaCloud::kOnlineDevice));

        std::vector<std::unique_ptr<QWidget>> windows;
        std::vector<std::unique_ptr<vnmedia::MediaEngine>> engines;
        std::vector<qint64> firstPaintMs(size_t(n), -1);
        QElapsedTimer sincePlay;
        const double cpuBefore = selfCpuSeconds();
        sincePlay.start();
        for (int i = 0; i < n; ++i) {
            windows.push_back(std::make_unique<QWidget>());
            windows.back()->resize(320, 180);
            windows.back()->show();
            engines.push_back(std::make_unique<vnmedia::MediaEngine>());
            engines.back()->bindWindow(windows.back().get());
            engines.back()->surface()->setFirstPaintHandler(
                [&firstPaintMs, &sincePlay, i] { firstPaintMs[size_t(i)] = sincePlay.elapsed(); });
            vnmedia::EngineOptions options;
            options.live = true;
            options.caFile = media.caFile();
            engines.back()->play(urls[size_t(i)], options);
        }
        pump(seconds * 1000);
        const double engineCpu = selfCpuSeconds() - cpuBefore;
        const qint64 runMs = sincePlay.elapsed();
        double paintRate = 0; // frames per second after the first one
        qint64 firstSum = 0;
        int firstCount = 0;
        for (int i = 0; i < n; ++i) {
            if (firstPaintMs[size_t(i)] >= 0 && firstPaintMs[size_t(i)] < runMs) {
                paintRate += double(engines[size_t(i)]->surface()->framesPainted()) * 1000.0
                    / double(runMs - firstPaintMs[size_t(i)]);
                firstSum += firstPaintMs[size_t(i)];
                ++firstCount;
            }
        }
        for (auto& engine : engines)
            engine->stop();
        engines.clear();
        windows.clear();

        const FfmpegRun decode = runFfmpeg(urls, media.caFile(), { "-t", std::to_string(seconds) });
        const FfmpegRun first = runFfmpeg(urls, media.caFile(), { "-frames:v", "1" });
        std::printf("%4d | %11.1f ms %7ld MB %13.0f ms %12.1f | %11.1f ms %13.0f ms\n", n,
            engineCpu * 1000.0 / seconds / n, peakRssMb(), firstCount ? double(firstSum) / firstCount : -1.0,
            paintRate / n, decode.cpuSeconds * 1000.0 / seconds / n, first.meanWallMs);
        std::fflush(stdout);
    }
    return 0;
}
