#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <QByteArray>
#include <QString>
#include <fmt/format.h>
#include <spdlog/spdlog.h>

// Text types of Qt are formatted as UTF-8 in log lines.
template <> struct fmt::formatter<QString> : fmt::formatter<std::string_view> {
    template <typename Ctx> auto format(const QString& s, Ctx& ctx) const
    {
        const QByteArray utf8 = s.toUtf8();
        return fmt::formatter<std::string_view>::format(std::string_view(utf8.constData(), size_t(utf8.size())), ctx);
    }
};

template <> struct fmt::formatter<QByteArray> : fmt::formatter<std::string_view> {
    template <typename Ctx> auto format(const QByteArray& s, Ctx& ctx) const
    {
        return fmt::formatter<std::string_view>::format(std::string_view(s.constData(), size_t(s.size())), ctx);
    }
};

// Sets up the process logger; the name selects the log file's base name
// ("vornVms" when empty). Safe to call again: later calls keep the logger.
void VnLogInitialize(const std::string& name);

// The process logger, or none before VnLogInitialize.
std::shared_ptr<spdlog::logger> GetLogInstance();

// 0 trace .. 6 off; out-of-range values are clamped.
void SetLogLevel(int level);

namespace spdlog::sinks {
class sink;
}

namespace Base {

// Adds or removes a further destination of the process logger; safe while other threads log.
void AddLogSink(std::shared_ptr<spdlog::sinks::sink> sink);
void RemoveLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink);

} // namespace Base

namespace Base {

// "Class::method" (or "function") out of a compiler's pretty function name.
std::string_view QualifiedFunctionName(std::string_view prettyFunction);

// Secrets this short (SMS codes, PINs) are hidden whole: four characters would give most of them away.
constexpr size_t kWholeMaskLength = 8;
// Keeps the first four characters of a longer secret and hides the rest.
std::string MaskSecret(std::string_view secret);
QString MaskSecret(const QString& secret);

} // namespace Base

// Every log line starts " {} {} " with the module tag and the function name.
#define VN_LOG(level, tag, format, ...)                                                                                \
    do {                                                                                                               \
        if (auto vnLogger_ = GetLogInstance())                                                                         \
            vnLogger_->log(                                                                                            \
                level, " {} {} " format, tag, Base::QualifiedFunctionName(__PRETTY_FUNCTION__), ##__VA_ARGS__);        \
    } while (0)

#define VN_LOG_DEBUG(tag, format, ...) VN_LOG(spdlog::level::debug, tag, format, ##__VA_ARGS__)
#define VN_LOG_INFO(tag, format, ...) VN_LOG(spdlog::level::info, tag, format, ##__VA_ARGS__)
#define VN_LOG_WARN(tag, format, ...) VN_LOG(spdlog::level::warn, tag, format, ##__VA_ARGS__)
#define VN_LOG_ERROR(tag, format, ...) VN_LOG(spdlog::level::err, tag, format, ##__VA_ARGS__)
