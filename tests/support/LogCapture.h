#pragma once

#include "LogBase.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>

#include <spdlog/sinks/ostream_sink.h>

namespace vntest {

// Captures the lines of the process logger as they are formatted, without the prefix.
class LogCapture {
public:
    LogCapture()
        : m_sink(std::make_shared<spdlog::sinks::ostream_sink_mt>(m_out))
    {
        VnLogInitialize("");
        m_sink->set_pattern("%v");
        GetLogInstance()->sinks().push_back(m_sink);
    }
    ~LogCapture()
    {
        auto& sinks = GetLogInstance()->sinks();
        sinks.erase(std::remove(sinks.begin(), sinks.end(), m_sink), sinks.end());
        SetLogLevel(2);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_out.str(); }

private:
    std::ostringstream m_out;
    std::shared_ptr<spdlog::sinks::ostream_sink_mt> m_sink;
};

} // namespace vntest
