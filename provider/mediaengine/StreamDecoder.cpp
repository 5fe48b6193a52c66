/*
 * Picks the best stream of one kind, builds a decoder context from its parameters and opens it on
 * one thread. It keeps the stream index and time base for routing packets and reading their
 * timestamps. After a failure the context may already exist; the destructor frees it.
 */
#include "provider/mediaengine/StreamDecoder.h"

namespace vnmedia {

StreamDecoder::~StreamDecoder()
{
    avcodec_free_context(&context);
}

bool StreamDecoder::open(AVFormatContext* format, AVMediaType type)
{
    const AVCodec* codec = nullptr;
    // Also sets codec to the decoder for the chosen stream.
    stream = av_find_best_stream(format, type, -1, -1, &codec, 0);
    if (stream < 0 || !codec)
        return false;
    context = avcodec_alloc_context3(codec);
    if (!context || avcodec_parameters_to_context(context, format->streams[stream]->codecpar) < 0)
        return false;
    // One thread per stream keeps latency low and many windows fair.
    context->thread_count = 1;
    timeBase = format->streams[stream]->time_base;
    return avcodec_open2(context, codec, nullptr) >= 0;
}

} // namespace vnmedia
