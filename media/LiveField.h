#pragma once

#include <mutex>

// A record field that several threads read and write one at a time through a
// shared record: every access is whole, and the record stays copyable.
template <typename T> class LiveField {
public:
    LiveField(const T& value = T())
        : m_value(value)
    {
    }
    LiveField(const LiveField& other)
        : m_value(other.load())
    {
    }
    LiveField& operator=(const LiveField& other)
    {
        store(other.load());
        return *this;
    }
    LiveField& operator=(const T& value)
    {
        store(value);
        return *this;
    }
    operator T() const { return load(); }
    T load() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_value;
    }
    void store(const T& value)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_value = value;
    }

private:
    mutable std::mutex m_mutex;
    T m_value;
};
