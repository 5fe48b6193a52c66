#pragma once

#include "PlayerTypes.h"

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace vnmedia {
class MicrophoneCapture;
class TalkStream;
} // namespace vnmedia

namespace pel {

// The talk of one player to its device: asks the cloud for the device's voice
// channel, sends the microphone's sound over it and ends when the cloud ends
// it. Calls may come from any thread.
class PlayerTalk {
public:
    // A talk that ended by itself, after its microphone closed, with the player error that
    // says why (PLAYER_ERROR_TALK_ENDED or PLAYER_ERROR_TALK_MICROPHONE_LOST); on a thread of the talk.
    using Ended = std::function<void(int error)>;

    PlayerTalk();
    ~PlayerTalk();
    PlayerTalk(const PlayerTalk&) = delete;
    PlayerTalk& operator=(const PlayerTalk&) = delete;

    // 0 once the sound flows, else a PlayerTalkResult. A running talk ends first.
    int start(const _PlayerInfo& device, Ended ended);
    // Ends a running talk without `ended`; true when one was running.
    bool stop();

private:
    struct Running;
    void endByItself(std::uint64_t serial, int reason);

    std::mutex m_mutex;
    std::condition_variable m_endingDone;
    std::unique_ptr<Running> m_running;
    std::uint64_t m_serial = 0;
    int m_ending = 0; // talks ending by themselves right now
    std::thread::id m_endingThread;
};

} // namespace pel
