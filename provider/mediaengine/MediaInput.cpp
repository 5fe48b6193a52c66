#include "provider/mediaengine/MediaInput.h"

namespace vnmedia {

int openMediaInput(AVFormatContext** format, const std::string& url, const EngineOptions& options,
    const AVIOInterruptCB& interrupt, const std::function<void()>& beforeWait)
{
    *format = avformat_alloc_context();
    if (!*format)
        return AVERROR(ENOMEM);
    (*format)->interrupt_callback = interrupt;
    // Streams carry their codec set-up up front; probing seconds of a live stream only delays the picture.
    (*format)->max_analyze_duration = 1000000;
    (*format)->probesize = 1 << 19;
    // The frame rate comes from the time stamps; waiting for 20 frames to guess it costs most of a second.
    (*format)->fps_probe_size = 0;
    AVDictionary* dict = nullptr;
    av_dict_set(&dict, "rw_timeout", std::to_string(qint64(options.stallTimeoutMs) * 1000).c_str(), 0);
    // https sources are always verified, host name included; without a file of
    // authorities the TLS library's system store decides.
    av_dict_set(&dict, "tls_verify", "1", 0);
    if (!options.caFile.empty())
        av_dict_set(&dict, "ca_file", options.caFile.c_str(), 0);
    std::string headers;
    for (const auto& [name, value] : options.headers)
        headers += name + ": " + value + "\r\n";
    if (!headers.empty())
        av_dict_set(&dict, "headers", headers.c_str(), 0);

    if (beforeWait)
        beforeWait();
    int rc = avformat_open_input(format, url.c_str(), nullptr, &dict);
    av_dict_free(&dict);
    if (rc >= 0) {
        if (beforeWait)
            beforeWait();
        rc = avformat_find_stream_info(*format, nullptr);
    }
    return rc;
}

} // namespace vnmedia
