#pragma once

#include "provider/logbase/LogBase.h"

#include <mutex>
#include <string>

namespace vntest {

// Captures the lines of the process logger as they are formatted, without the prefix.
class LogCapture : private Base::LogListener {
public:
    LogCapture()
    {
        VnLogInitialize("");
        Base::AddLogListener(this);
    }
    ~LogCapture() override
    {
        Base::RemoveLogListener(this);
        SetLogLevel(2);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // Other threads may log while the test reads.
    std::string text() const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_text;
    }

private:
    void logLine(std::string_view line) override
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_text.append(line);
        m_text += '\n';
    }

    mutable std::mutex m_mutex;
    std::string m_text;
};

} // namespace vntest
