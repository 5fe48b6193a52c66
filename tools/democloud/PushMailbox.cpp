/*
 * Keeps each account's pushes in a deque numbered from Account::first, plus the open streams, each
 * holding the number it reads next. queue() appends; take() copies everything from a stream's next
 * position to the end and stamps each copy with its "seq"; pending() shows what lies past untaken.
 * After take() and close(), trim() drops the front pushes that every stream has passed, but keeps
 * at least kKeptPushes so that open() can resume from an earlier number. Every public method holds
 * m_mutex for its whole body.
 */
#include "PushMailbox.h"

#include <algorithm>

namespace democloud {

void PushMailbox::queue(const std::string& phone, const QJsonObject& message)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_accounts[phone].items.push_back(message);
}

std::vector<QJsonObject> PushMailbox::pending(const std::string& phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_accounts.find(phone);
    if (it == m_accounts.end())
        return {};
    const Account& account = it->second;
    // untaken is never below first: trim stops at untaken, and clear sets the two equal. So this
    // offset never goes negative.
    return std::vector<QJsonObject>(account.items.begin() + long(account.untaken - account.first), account.items.end());
}

int PushMailbox::open(const std::string& phone, int64_t from)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const int id = ++m_lastStream;
    const Account& account = m_accounts[phone];
    // end is one past the last number given; for example, first 40 with 100 items gives 140.
    const uint64_t end = account.first + account.items.size();
    // A number this mailbox never gave (it was cleared, or restarted) starts where a new stream would.
    uint64_t next = account.untaken;
    if (from >= 0 && uint64_t(from) <= end)
        next = std::max(uint64_t(from), account.first);
    m_streams[id] = Stream { phone, next };
    return id;
}

std::vector<QJsonObject> PushMailbox::take(int stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_streams.find(stream);
    if (it == m_streams.end())
        return {};
    Stream& reader = it->second;
    Account& account = m_accounts[reader.phone];
    const uint64_t end = account.first + account.items.size();
    std::vector<QJsonObject> taken;
    for (uint64_t seq = reader.next; seq < end; ++seq) {
        taken.push_back(account.items[size_t(seq - account.first)]);
        taken.back().insert(QStringLiteral("seq"), double(seq));
    }
    reader.next = end;
    // Once any stream has taken a push, it no longer counts as pending for the account.
    account.untaken = std::max(account.untaken, end);
    trim(reader.phone);
    return taken;
}

void PushMailbox::close(int stream)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_streams.find(stream);
    if (it == m_streams.end())
        return;
    const std::string phone = it->second.phone;
    m_streams.erase(it);
    trim(phone);
}

void PushMailbox::freezeOpenStreams(const std::string& phone)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto& [id, stream] : m_streams) {
        if (stream.phone == phone)
            stream.frozen = true;
    }
}

uint64_t PushMailbox::next(int stream) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_streams.find(stream);
    return it != m_streams.end() ? it->second.next : 0;
}

bool PushMailbox::isFrozen(int stream) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_streams.find(stream);
    return it != m_streams.end() && it->second.frozen;
}

void PushMailbox::clear()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Open streams keep reading from the start of the emptied queues.
    for (auto& [phone, account] : m_accounts) {
        account.first += account.items.size();
        account.untaken = account.first;
        account.items.clear();
    }
    for (auto& [id, stream] : m_streams)
        stream.next = m_accounts[stream.phone].first;
}

// Drops what every open stream of the account and the waiting queue are past,
// but for the last kKeptPushes.
void PushMailbox::trim(const std::string& phone)
{
    // Only take() and close() call this, and both already hold m_mutex.
    Account& account = m_accounts[phone];
    uint64_t keepFrom = account.untaken;
    for (const auto& [id, stream] : m_streams)
        if (stream.phone == phone)
            keepFrom = std::min(keepFrom, stream.next);
    // For example, 150 items from 0, with every stream and untaken at 150, drops 50 items and
    // leaves first at 50 with 100 items.
    while (account.first < keepFrom && account.items.size() > kKeptPushes) {
        account.items.pop_front();
        ++account.first;
    }
}

} // namespace democloud
