#pragma once

#include "provider/mediaengine/MediaEngine.h"

extern "C" {
#include <libavformat/avformat.h>
}

#include <functional>
#include <string>

namespace vnmedia {

// Opens the source and reads its head as the player does, with short probing:
// a live picture should not wait on guesses. `interrupt` ends a wait on the
// source; `beforeWait` runs before each step that waits on it, to restart a
// time-out. Returns the FFmpeg result; *format is the open input on success.
int openMediaInput(AVFormatContext** format, const std::string& url, const EngineOptions& options,
    const AVIOInterruptCB& interrupt, const std::function<void()>& beforeWait = {});

} // namespace vnmedia
