#pragma once

#include <QJsonObject>

#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace democloud {

// The pushes of each account and the streams that carry them. Every stream
// open on an account receives every push queued after it opened; what is
// queued while no stream has taken it waits for the first stream of its
// account, so a push sent just before the companion connects still arrives.
// Each push has a sequence number in its account; the last kKeptPushes stay
// after every stream has taken them, so that a stream opened again from the
// number its reader expected next carries what a lost stream took but never
// brought.
class PushMailbox {
public:
    static constexpr size_t kKeptPushes = 100;

    void queue(const std::string& phone, const QJsonObject& message);
    // Queued for the account and not yet taken by any of its streams, oldest first.
    std::vector<QJsonObject> pending(const std::string& phone) const;

    // A new stream of the account; its id for take() and close(). With from
    // (a sequence number, or -1 for none) it starts with that push, if kept.
    int open(const std::string& phone, int64_t from = -1);
    // The sequence number of the next push the stream carries.
    uint64_t next(int stream) const;
    // What the stream has not received yet, oldest first, each with its "seq".
    std::vector<QJsonObject> take(int stream);
    void close(int stream);
    void clear();

    // The account's streams open now go on taking their pushes but are to carry nothing more.
    void freezeOpenStreams(const std::string& phone);
    bool isFrozen(int stream) const;

private:
    struct Account {
        uint64_t first = 0; // sequence number of items.front()
        uint64_t untaken = 0; // the first push no stream has taken
        std::deque<QJsonObject> items;
    };
    struct Stream {
        std::string phone;
        uint64_t next = 0;
        bool frozen = false;
    };
    void trim(const std::string& phone);

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts; // by phone
    std::map<int, Stream> m_streams;
    int m_lastStream = 0;
};

} // namespace democloud
