/*
 * Buffers microphone samples pushed from any thread and sends them in whole packets from a sender
 * thread, while a watcher thread polls the owner's check or reacts to a failure reported through
 * fail(). Both threads and the public methods share one State through a shared_ptr: start
 * publishes it atomically, and stop swaps it out, marks it over and joins the threads. Whichever
 * of check, a failed send or fail() ends the call first runs `ended` once through finish. stop
 * clears `ended` beforehand, so a stop the owner asked for reports nothing.
 */
#include "TalkStream.h"

#include "RtpAudioSender.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace vnmedia {

namespace {

// Five seconds: some sources hand their sound over in blocks of two seconds.
constexpr std::size_t kMaxBufferedSamples = 5 * 8000;

} // namespace

// Shared with the threads, so that a thread that ends the call outlives the stream safely.
struct TalkStream::State {
    // Guards buffer, over, failure and ended; sent is atomic so samplesSent can read it without
    // this lock.
    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::int16_t> buffer;
    // Set once, by finish or stop; both thread loops leave on it.
    bool over = false;
    int failure = 0; // reported by the owner, ended on the watcher
    Ended ended;
    std::atomic<std::int64_t> sent { 0 };
    std::thread sender;
    std::thread watcher;

    // The first end wins; `ended` only for an end that the owner did not ask for.
    void finish(int reason)
    {
        // `ended` is moved out under the lock but called after it is released, so the handler may
        // call stop without blocking on this mutex.
        Ended report;
        {
            std::lock_guard<std::mutex> lock(mutex);
            if (over)
                return;
            over = true;
            report = std::move(ended);
        }
        wake.notify_all();
        if (report)
            report(reason);
    }
};

TalkStream::TalkStream() = default;

TalkStream::~TalkStream()
{
    stop();
}

bool TalkStream::start(const TalkTarget& target, Check check, Ended ended, std::string* error, int checkEveryMs)
{
    // A second start first ends the previous call and joins its threads.
    stop();
    auto sender = std::make_unique<RtpAudioSender>();
    // On failure no thread starts and m_state stays null, so push, fail and samplesSent do
    // nothing.
    if (!sender->open(target, error))
        return false;
    auto state = std::make_shared<State>();
    state->ended = std::move(ended);
    state->sender = std::thread([state, sender = std::move(sender)] {
        std::vector<std::int16_t> packet(RtpAudioSender::kSamplesPerPacket);
        std::unique_lock<std::mutex> lock(state->mutex);
        while (!state->over) {
            // Fewer samples than a packet wait for the next push, which wakes this thread.
            if (state->buffer.size() < packet.size()) {
                state->wake.wait(lock);
                continue;
            }
            std::copy_n(state->buffer.begin(), packet.size(), packet.begin());
            state->buffer.erase(state->buffer.begin(), state->buffer.begin() + std::ptrdiff_t(packet.size()));
            // The send runs unlocked so push and fail are not held up by network I/O.
            lock.unlock();
            const bool ok = sender->send(packet.data());
            if (ok)
                state->sent += std::int64_t(packet.size());
            else
                state->finish(kMediaFailed);
            lock.lock();
        }
    });
    state->watcher = std::thread([state, check = std::move(check), checkEveryMs] {
        std::unique_lock<std::mutex> lock(state->mutex);
        // The predicate wakes the watcher early only for an end or a reported failure.
        const auto due = [&] { return state->over || state->failure != 0; };
        while (!state->over) {
            // wait_for returns true when the predicate held and false on a timeout, so `woken`
            // means a failure was reported.
            const bool woken = state->wake.wait_for(lock, std::chrono::milliseconds(checkEveryMs), due);
            if (state->over)
                break;
            const int failure = state->failure;
            lock.unlock();
            // On a timeout the owner's check runs, unlocked so it may take time or call push or
            // fail; on a wake the reported failure ends the call.
            const int reason = woken ? failure : check();
            if (reason != 0)
                state->finish(reason);
            lock.lock();
        }
    });
    // Published only after both threads run; until then push and fail see null and return.
    std::atomic_store(&m_state, state);
    return true;
}

void TalkStream::push(const std::int16_t* samples, int count)
{
    const std::shared_ptr<State> state = std::atomic_load(&m_state);
    if (!state || count <= 0)
        return;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        if (state->over)
            return;
        state->buffer.insert(state->buffer.end(), samples, samples + count);
        // Drops the oldest samples: 39,900 buffered plus a push of 320 is 40,220, so the first 220
        // are erased.
        if (state->buffer.size() > kMaxBufferedSamples)
            state->buffer.erase(state->buffer.begin(),
                state->buffer.begin() + std::ptrdiff_t(state->buffer.size() - kMaxBufferedSamples));
    }
    state->wake.notify_all();
}

void TalkStream::fail(int reason)
{
    const std::shared_ptr<State> state = std::atomic_load(&m_state);
    if (!state || reason == 0)
        return;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        // Only the first reported failure counts, and none once the call is over.
        if (state->over || state->failure != 0)
            return;
        state->failure = reason;
    }
    state->wake.notify_all();
}

void TalkStream::stop()
{
    // The exchange gives the state to exactly one caller, so a repeated or concurrent stop returns
    // here.
    const std::shared_ptr<State> state = std::atomic_exchange(&m_state, std::shared_ptr<State>());
    if (!state)
        return;
    {
        std::lock_guard<std::mutex> lock(state->mutex);
        state->over = true;
        // Cleared so a finish that has not yet taken `ended` reports nothing.
        state->ended = nullptr;
    }
    state->wake.notify_all();
    for (std::thread* thread : { &state->sender, &state->watcher }) {
        // A thread cannot join itself; when stop runs inside `ended`, that thread is detached and
        // keeps State alive through its captured pointer.
        if (thread->get_id() == std::this_thread::get_id())
            thread->detach();
        else if (thread->joinable())
            thread->join();
    }
}

std::int64_t TalkStream::samplesSent() const
{
    const std::shared_ptr<State> state = std::atomic_load(&m_state);
    return state ? state->sent.load() : 0;
}

} // namespace vnmedia
