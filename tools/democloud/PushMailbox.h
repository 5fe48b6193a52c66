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
class PushMailbox {
public:
    void queue(const std::string& phone, const QJsonObject& message);
    // Queued for the account and not yet taken by any of its streams, oldest first.
    std::vector<QJsonObject> pending(const std::string& phone) const;

    // A new stream of the account; its id for take() and close().
    int open(const std::string& phone);
    // What the stream has not received yet, oldest first.
    std::vector<QJsonObject> take(int stream);
    void close(int stream);
    void clear();

private:
    struct Account {
        uint64_t first = 0; // sequence number of items.front()
        uint64_t untaken = 0; // the first push no stream has taken
        std::deque<QJsonObject> items;
    };
    struct Stream {
        std::string phone;
        uint64_t next = 0;
    };
    void trim(const std::string& phone);

    mutable std::mutex m_mutex;
    std::map<std::string, Account> m_accounts; // by phone
    std::map<int, Stream> m_streams;
    int m_lastStream = 0;
};

} // namespace democloud
