#pragma once

#include "AacTranscoder.h"

#include <QByteArray>
#include <QString>

extern "C" {
#include <libavutil/rational.h>
}

#include <memory>

struct AVCodecParameters;
struct AVFormatContext;
struct AVPacket;

namespace vnmedia {

// Copies the compressed packets of a stream into a fragmented MP4 file: a
// crash loses at most the last fragment of about a second. The file is
// written as "<path>.part" and renamed on close; a ".part" left behind by a
// crash is mended by RecordingRecovery. While it is written the ".part" holds an
// exclusive lock (flock), which the system drops however the process ends: a
// locked ".part" is a recording in progress, never a leftover. Sound that MP4
// cannot hold (G.711 and the like) is re-encoded to AAC.
class Mp4Recorder {
public:
    static constexpr const char* kPartSuffix = ".part";
    // The "comment" of every file this recorder writes: only such leftovers are mended.
    static constexpr const char* kMark = "vornVms recording";
    static constexpr int kFragmentMs = 1000;

    Mp4Recorder() = default;
    ~Mp4Recorder();
    Mp4Recorder(const Mp4Recorder&) = delete;
    Mp4Recorder& operator=(const Mp4Recorder&) = delete;

    // Either parameter set may be null; at least one must be given. False when
    // the video codec cannot be held in MP4 or the file cannot be written. A name
    // (or its ".part") that any entry holds, a link included, makes the recording
    // take a free name beside it.
    bool open(const QString& path, const AVCodecParameters* video, AVRational videoTimeBase,
        const AVCodecParameters* audio, AVRational audioTimeBase);
    // Packets before the first video key frame are skipped, and so is a damaged
    // stretch: after a damaged video packet, everything up to the next key frame.
    void write(const AVPacket* packet, bool isVideo, AVRational inputTimeBase, bool damaged = false);
    // Whether the packets of another stream with these parameters can go on in this file (same
    // codecs, picture size and set-up); if so, its video is taken from its first key frame on.
    bool continueWith(const AVCodecParameters* video, const AVCodecParameters* audio);
    // A file removed or moved while it is written takes the writes without an error; this
    // fails the recording then (ENOENT), as a failed write does.
    void checkFileStays();
    // Finishes the file. False when nothing usable was written (no file is left)
    // or a write failed (the file keeps what was written before the failure).
    // A file of the name already there stays: the recording then takes a free name.
    bool close();
    bool isOpen() const { return m_active; }
    // A write failed: the file is finished already and takes nothing more.
    bool failed() const { return m_failed; }
    qint64 durationMs() const;
    // The file of the last recording, once closed the name it was kept under.
    QString path() const { return m_path; }
    // Whether the last recording left its file (also after a failed write).
    bool kept() const { return m_kept; }
    // The errno of the write or open that failed last, 0 when none did.
    int error() const { return m_error; }

private:
    struct Track {
        int index = -1;
        AVRational timeBase { 1, 1 };
        bool seen = false;
        long long offset = 0; // added to every time stamp: starts at zero, bridges jumps
        long long lastDts = 0;
        long long lastDuration = 1;
        long long lastShownPts = -1; // the latest presentation time written
        bool seam = false; // the next packet is the first of a stream carried on into the file
    };

    // What a stream must have to go on in the file.
    struct Source {
        int codec = 0;
        int width = 0;
        int height = 0;
        int sampleRate = 0;
        int channels = 0;
        QByteArray setup;
        bool present = false;
    };
    static Source sourceOf(const AVCodecParameters* par);

    bool writeToTrack(AVPacket* packet, Track& track, AVRational inputTimeBase);
    // Makes and locks the ".part" of the wanted name or of a free one beside it.
    bool createPart(const QString& wanted);
    void finish();
    void keep();
    void reset();

    AVFormatContext* m_output = nullptr;
    int m_fd = -1; // the ".part", locked while it is written
    std::unique_ptr<AacTranscoder> m_transcoder;
    QString m_path;
    QString m_tempPath;
    Source m_videoSource;
    Source m_audioSource;
    Track m_video;
    Track m_audio;
    bool m_active = false;
    bool m_started = false;
    bool m_waitKey = false;
    bool m_failed = false;
    bool m_wroteVideo = false;
    bool m_kept = false;
    bool m_stripAdts = false; // AAC frames arrive with ADTS headers
    int m_error = 0;
    long long m_goodBytes = 0; // the file up to here is whole fragments, on disk
    long long m_headerBytes = 0;
    long long m_videoEnd = 0;
};

} // namespace vnmedia
