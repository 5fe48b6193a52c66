#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace vnmedia {

// The decoder of the best stream of one kind in an opened input.
struct StreamDecoder {
    AVCodecContext* context = nullptr;
    int stream = -1;
    AVRational timeBase { 1, 1 };

    StreamDecoder() = default;
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    // False when the input has no such stream or its codec does not open.
    bool open(AVFormatContext* format, AVMediaType type);
};

} // namespace vnmedia
