#include "LogBase.h"

#include "AppPaths.h"

#include <algorithm>
#include <mutex>

#include <QDir>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/null_sink.h>

namespace {

constexpr uint16_t kMaxLogFiles = 90;

std::mutex g_loggerMutex;
std::shared_ptr<spdlog::logger> g_logger;
// Further destinations, added and removed while the logger is in use.
const auto g_extraSinks = std::make_shared<spdlog::sinks::dist_sink_mt>();

std::shared_ptr<spdlog::logger> makeLogger(const std::string& name)
{
    const std::string base = name.empty() ? std::string("vornVms") : name;
    const QString folder = Base::GetLogPath();
    if (!Base::CreateFileFloder(folder))
        return std::make_shared<spdlog::logger>(base, std::make_shared<spdlog::sinks::null_sink_mt>());
    const QString file = QDir(folder).filePath(QString::fromStdString(base) + ".log");
    try {
        // A bound even when the clean-up of old logs never runs; it keeps the configured days.
        auto sink = std::make_shared<spdlog::sinks::daily_file_sink_mt>(file.toStdString(), 0, 0, false, kMaxLogFiles);
        return std::make_shared<spdlog::logger>(base, std::move(sink));
    } catch (const spdlog::spdlog_ex&) {
        return std::make_shared<spdlog::logger>(base, std::make_shared<spdlog::sinks::null_sink_mt>());
    }
}

} // namespace

void VnLogInitialize(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_loggerMutex);
    if (g_logger)
        return;
    g_logger = makeLogger(name);
    g_logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%t] [%l]%v");
    g_logger->sinks().push_back(g_extraSinks);
    g_logger->set_level(spdlog::level::info);
    g_logger->flush_on(spdlog::level::info);
}

std::shared_ptr<spdlog::logger> GetLogInstance()
{
    std::lock_guard<std::mutex> lock(g_loggerMutex);
    return g_logger;
}

void SetLogLevel(int level)
{
    if (auto logger = GetLogInstance())
        logger->set_level(static_cast<spdlog::level::level_enum>(std::clamp(level, 0, 6)));
}

namespace Base {

void AddLogSink(std::shared_ptr<spdlog::sinks::sink> sink)
{
    g_extraSinks->add_sink(std::move(sink));
}

void RemoveLogSink(const std::shared_ptr<spdlog::sinks::sink>& sink)
{
    g_extraSinks->remove_sink(sink);
}

std::string_view QualifiedFunctionName(std::string_view pretty)
{
    // The parameter list starts at the first '(' outside template brackets.
    int depth = 0;
    size_t end = pretty.size();
    for (size_t i = 0; i < pretty.size(); ++i) {
        const char c = pretty[i];
        if (c == '<')
            ++depth;
        else if (c == '>')
            --depth;
        else if (c == '(' && depth == 0) {
            end = i;
            break;
        }
    }
    // The name starts after the last blank outside template brackets.
    depth = 0;
    size_t begin = 0;
    for (size_t i = end; i-- > 0;) {
        const char c = pretty[i];
        if (c == '>')
            ++depth;
        else if (c == '<')
            --depth;
        else if (c == ' ' && depth == 0) {
            begin = i + 1;
            break;
        }
    }
    std::string_view name = pretty.substr(begin, end - begin);
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.remove_prefix(1);
    return name;
}

std::string MaskSecret(std::string_view secret)
{
    if (secret.empty())
        return {};
    if (secret.size() <= kWholeMaskLength)
        return "***";
    return std::string(secret.substr(0, 4)) + "***";
}

QString MaskSecret(const QString& secret)
{
    if (secret.isEmpty())
        return {};
    if (secret.size() <= int(kWholeMaskLength))
        return QStringLiteral("***");
    return secret.left(4) + QStringLiteral("***");
}

} // namespace Base
