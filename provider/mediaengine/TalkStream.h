#pragma once

#include "TalkTarget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace vnmedia {

// The sending half of a call: takes microphone sound from any thread into a
// bounded buffer (the oldest sound is dropped when the network falls behind),
// sends it from a thread of its own (RtpAudioSender) and asks the owner's check
// every second whether the far end still holds the call. The call ends once,
// when the check answers non-zero, sending fails or the owner reports a failure;
// `ended` then runs on one of the stream's threads and may destroy the stream.
class TalkStream {
public:
    // The reason `ended` gets when the media channel failed.
    static constexpr int kMediaFailed = -1000;
    // The reason `ended` gets when the microphone stopped giving sound.
    static constexpr int kMicrophoneLost = -1001;
    // 0 while the far end holds the call, otherwise the owner's reason.
    using Check = std::function<int()>;
    using Ended = std::function<void(int reason)>;

    TalkStream();
    ~TalkStream();
    TalkStream(const TalkStream&) = delete;
    TalkStream& operator=(const TalkStream&) = delete;

    // False with the reason when the channel cannot be opened.
    bool start(const TalkTarget& target, Check check, Ended ended, std::string* error, int checkEveryMs = 1000);
    void push(const std::int16_t* samples, int count);
    // Ends the call with `reason` from the stream's own thread, so any thread may report.
    void fail(int reason);
    // Ends without `ended`; waits for the stream's threads unless called from one of them.
    void stop();
    std::int64_t samplesSent() const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vnmedia
