#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <type_traits>

namespace Base {

// True for a type whose process-wide instance must stay usable until the process is gone: threads
// and static destructors may still call it after its own end-of-process hook ran, so it is never deleted.
template <typename T> struct KeptPastExit : std::false_type {
};

// Process-wide instance created on first use. The owning pointer and the
// mutex are constant-initialised, so Instance() is safe before main().
template <typename T> class CSingleton {
public:
    static T& Instance()
    {
        T* existing = s_published.load(std::memory_order_acquire);
        if (existing)
            return *existing;
        std::lock_guard<std::mutex> lock(m_mutex);
        existing = s_published.load(std::memory_order_relaxed);
        if (!existing) {
            if constexpr (KeptPastExit<T>::value) {
                existing = new T();
            } else {
                m_Instance.reset(new T());
                existing = m_Instance.get();
            }
            s_published.store(existing, std::memory_order_release);
        }
        return *existing;
    }

    CSingleton(const CSingleton&) = delete;
    CSingleton& operator=(const CSingleton&) = delete;

protected:
    CSingleton() = default;
    ~CSingleton() = default;

private:
    static std::unique_ptr<T> m_Instance;
    static std::atomic<T*> s_published;
    static std::mutex m_mutex;
};

template <typename T> std::unique_ptr<T> CSingleton<T>::m_Instance;
template <typename T> std::atomic<T*> CSingleton<T>::s_published { nullptr };
template <typename T> std::mutex CSingleton<T>::m_mutex;

} // namespace Base
