#pragma once

#include <list>
#include <mutex>

// A FIFO of copies shared by many producers and one consumer; each call
// holds the lock only for the list operation.
template <typename T> class Context {
public:
    void PushContext(const T& record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_records.push_back(record);
    }

    // False (record untouched) when the queue is empty.
    bool PopContext(T& record)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_records.empty())
            return false;
        record = m_records.front();
        m_records.pop_front();
        return true;
    }

private:
    std::list<T> m_records;
    std::mutex m_mutex;
};
