#pragma once

#include "provider/logbase/LogBase.h"

#include <memory>
#include <mutex>
#include <string>

#include <spdlog/sinks/base_sink.h>

namespace vntest {

// Captures the lines of the process logger as they are formatted, without the prefix.
class LogCapture {
public:
    LogCapture()
        : m_sink(std::make_shared<TextSink>())
    {
        VnLogInitialize("");
        m_sink->set_pattern("%v");
        Base::AddLogSink(m_sink);
    }
    ~LogCapture()
    {
        Base::RemoveLogSink(m_sink);
        SetLogLevel(2);
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string text() const { return m_sink->text(); }

private:
    // Other threads may log while the test reads.
    class TextSink : public spdlog::sinks::base_sink<std::mutex> {
    public:
        std::string text()
        {
            std::lock_guard<std::mutex> lock(mutex_);
            return m_text;
        }

    protected:
        void sink_it_(const spdlog::details::log_msg& msg) override
        {
            spdlog::memory_buf_t formatted;
            formatter_->format(msg, formatted);
            m_text.append(formatted.data(), formatted.size());
        }
        void flush_() override { }

    private:
        std::string m_text;
    };

    std::shared_ptr<TextSink> m_sink;
};

} // namespace vntest
