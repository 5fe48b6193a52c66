#pragma once

#include <QString>

extern "C" {
#include <libavutil/rational.h>
}

struct AVCodecParameters;
struct AVFormatContext;
struct AVPacket;

namespace vnmedia {

// Copies the compressed packets of a stream into an MP4 file without
// re-encoding. The file is written under a temporary name beside the target
// and renamed on close, so a failed recording never replaces an existing file.
class Mp4Recorder {
public:
    Mp4Recorder() = default;
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    // Either parameter set may be null; at least one must be given.
    bool open(const QString& path, const AVCodecParameters* video, AVRational videoTimeBase,
        const AVCodecParameters* audio, AVRational audioTimeBase);
    // Packets before the first video key frame are skipped.
    void write(const AVPacket* packet, bool isVideo, AVRational inputTimeBase);
    // Finishes the file; false (and no file) when nothing could be written.
    bool close();
    bool isOpen() const { return m_output != nullptr; }
    qint64 durationMs() const;
    QString path() const { return m_path; }

private:
    void discard();

    AVFormatContext* m_output = nullptr;
    QString m_path;
    QString m_tempPath;
    int m_videoIndex = -1;
    int m_audioIndex = -1;
    bool m_started = false;
    long long m_videoFirst = 0;
    long long m_videoLast = 0;
    long long m_audioFirst = 0;
    bool m_videoSeen = false;
    bool m_audioSeen = false;
    int m_tbNum[2] = { 1, 1 };
    int m_tbDen[2] = { 1, 1 };
};

} // namespace vnmedia
