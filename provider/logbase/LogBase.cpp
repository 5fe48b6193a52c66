/*
 * Keeps one process logger behind a mutex: VnLogInitialize builds it once with a daily file sink,
 * or a discarding sink when the folder or file cannot be made, and every later call takes a shared
 * copy of it. The macros check LogEnabled against an atomic threshold before building any
 * argument; LogWrite turns the LogArg values into a fmt dynamic store, formats " tag function
 * text" and hands it to spdlog. Listeners are wrapped as sinks inside a distribution sink that the
 * logger owns, so they come and go while others log. Helpers cut a function name out of a pretty
 * name and mask secrets.
 */
#include "LogBase.h"

#include "AppPaths.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include <QDir>
#include <QFileInfo>
#include <fmt/args.h>
#include <fmt/format.h>
#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/daily_file_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/null_sink.h>
#include <spdlog/spdlog.h>

namespace {

// The daily sink deletes the oldest file once more than this many exist.
constexpr uint16_t kMaxLogFiles = 90;
// Nothing is written before VnLogInitialize.
constexpr int kNoLogger = int(Base::LogLevel::Off) + 1;

std::mutex g_loggerMutex;
std::shared_ptr<spdlog::logger> g_logger;
std::atomic<int> g_threshold { kNoLogger };
// Further destinations, added and removed while the logger is in use.
const auto g_extraSinks = std::make_shared<spdlog::sinks::dist_sink_mt>();

std::shared_ptr<spdlog::logger> logger()
{
    // The caller gets its own shared reference, so the logger stays alive for the whole call.
    std::lock_guard<std::mutex> lock(g_loggerMutex);
    return g_logger;
}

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

// Hands a listener each line's text; the sink's own lock keeps it from running twice at once.
class ListenerSink : public spdlog::sinks::base_sink<std::mutex> {
public:
    explicit ListenerSink(Base::LogListener* listener)
        : m_listener(listener)
    {
    }
    Base::LogListener* listener() const { return m_listener; }

protected:
    void sink_it_(const spdlog::details::log_msg& msg) override
    {
        // Only the message text is passed; the time, thread and level of the pattern are never
        // formatted for listeners.
        m_listener->logLine(std::string_view(msg.payload.data(), msg.payload.size()));
    }
    // Nothing is buffered here, so there is nothing to flush.
    void flush_() override { }

private:
    Base::LogListener* const m_listener;
};

std::mutex g_listenersMutex;
// Kept so RemoveLogListener can find the sink object wrapping a given listener pointer.
std::vector<std::shared_ptr<ListenerSink>> g_listeners;

void addArg(fmt::dynamic_format_arg_store<fmt::format_context>& store, const Base::LogArg& arg)
{
    using Kind = Base::LogArg::Kind;
    const Base::LogArg::Value& value = arg.value();
    // Each kind reads the union member its LogArg constructor wrote; text comes from the separate
    // view, not the union.
    switch (arg.kind()) {
    case Kind::Signed:
        return store.push_back(value.signedValue);
    case Kind::Unsigned:
        return store.push_back(value.unsignedValue);
    case Kind::Float:
        return store.push_back(value.floatValue);
    case Kind::Double:
        return store.push_back(value.doubleValue);
    case Kind::Bool:
        return store.push_back(value.boolean);
    case Kind::Char:
        return store.push_back(value.character);
    case Kind::Text:
        return store.push_back(fmt::string_view(arg.text().data(), arg.text().size()));
    case Kind::Pointer:
        return store.push_back(value.pointer);
    }
}

} // namespace

void VnLogInitialize(const std::string& name)
{
    std::lock_guard<std::mutex> lock(g_loggerMutex);
    // Later calls return here and their name is ignored.
    if (g_logger)
        return;
    g_logger = makeLogger(name);
    // "%v" follows "[%l]" with no blank because every message begins with a space.
    g_logger->set_pattern("[%Y-%m-%d %H:%M:%S.%e] [%t] [%l]%v");
    // Added after the file sink, so listeners receive each line too.
    g_logger->sinks().push_back(g_extraSinks);
    g_logger->set_level(spdlog::level::info);
    // Every line at Info or above reaches the file at once.
    g_logger->flush_on(spdlog::level::info);
    g_threshold = int(Base::LogLevel::Info);
}

void SetLogLevel(int level)
{
    if (auto instance = logger()) {
        // Example: 9 becomes 6 (Off) and -1 becomes 0 (Trace); before VnLogInitialize nothing
        // changes and the threshold stays shut.
        const int clamped = std::clamp(level, 0, 6);
        instance->set_level(static_cast<spdlog::level::level_enum>(clamped));
        g_threshold = clamped;
    }
}

namespace Base {

bool LogEnabled(LogLevel level)
{
    // The explicit Off test is needed because after SetLogLevel(6) the threshold is 6 and Off's 6
    // would pass the comparison.
    return level != LogLevel::Off && int(level) >= g_threshold.load(std::memory_order_relaxed);
}

void LogWrite(LogLevel level, std::string_view tag, std::string_view function, std::string_view format,
    std::initializer_list<LogArg> values)
{
    const auto instance = logger();
    if (!instance)
        return;
    fmt::memory_buffer line;
    // The prefix is formatted on its own, so braces in the tag or function name are never taken as
    // fields.
    fmt::format_to(std::back_inserter(line), " {} {} ", tag, function);
    try {
        fmt::dynamic_format_arg_store<fmt::format_context> store;
        store.reserve(values.size(), 0);
        for (const LogArg& value : values)
            addArg(store, value);
        // Fields are taken in order from the store, so a "{}" count that does not match the values
        // throws format_error.
        fmt::vformat_to(std::back_inserter(line), fmt::string_view(format.data(), format.size()), store);
    } catch (const fmt::format_error& error) {
        // A wrong format still leaves a line that says where it came from.
        fmt::format_to(std::back_inserter(line), "[log format error: {}] {}", error.what(), format);
    }
    // The LogLevel numbers 0 to 6 line up with spdlog's level values.
    instance->log(static_cast<spdlog::level::level_enum>(level), spdlog::string_view_t(line.data(), line.size()));
}

void FlushLog()
{
    if (auto instance = logger())
        instance->flush();
}

QString ActiveLogFile()
{
    const auto instance = logger();
    if (!instance)
        return QString();
    // The discarding-sink logger has no daily sink and so yields an empty text.
    for (const auto& sink : instance->sinks()) {
        if (auto daily = std::dynamic_pointer_cast<spdlog::sinks::daily_file_sink_mt>(sink))
            return QFileInfo(QString::fromStdString(daily->filename())).absoluteFilePath();
    }
    return QString();
}

void AddLogListener(LogListener* listener)
{
    auto sink = std::make_shared<ListenerSink>(listener);
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        g_listeners.push_back(sink);
    }
    g_extraSinks->add_sink(std::move(sink));
}

void RemoveLogListener(LogListener* listener)
{
    std::vector<std::shared_ptr<ListenerSink>> removed;
    {
        std::lock_guard<std::mutex> lock(g_listenersMutex);
        // Moves every sink of this listener to the end, so a listener added twice is removed in
        // full.
        const auto end = std::stable_partition(g_listeners.begin(), g_listeners.end(),
            [listener](const std::shared_ptr<ListenerSink>& sink) { return sink->listener() != listener; });
        removed.assign(end, g_listeners.end());
        g_listeners.erase(end, g_listeners.end());
    }
    // Removal from the distribution sink happens after g_listenersMutex is released.
    for (const auto& sink : removed)
        g_extraSinks->remove_sink(sink);
}
std::string_view QualifiedFunctionName(std::string_view pretty)
{
    // The parameter list starts at the first '(' outside template brackets.
    int depth = 0;
    size_t end = pretty.size();
    // Example: "static std::vector<int> Foo::bar(int)" stops at the '(' after "bar"; the '<' and
    // '>' of the return type only change depth on the way.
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
    // Walking back from that '(' to the first blank at depth 0 gives "Foo::bar"; with no '(' the
    // whole text is searched, and with no blank the name starts at 0.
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
    // For "int *f()" the blank comes before "*f", so leading '*' and '&' are stripped to leave
    // "f".
    while (!name.empty() && (name.front() == '*' || name.front() == '&'))
        name.remove_prefix(1);
    return name;
}

std::string MaskSecret(std::string_view secret)
{
    if (secret.empty())
        return {};
    // Example: "123456" (6 characters) gives "***"; "abcdefghij" gives "abcd***".
    if (secret.size() <= kWholeMaskLength)
        return "***";
    return std::string(secret.substr(0, 4)) + "***";
}

QString MaskSecret(const QString& secret)
{
    if (secret.isEmpty())
        return {};
    // Counts UTF-16 units, where the std::string version counts bytes, so the same non-ASCII
    // secret can be split differently by the two.
    if (secret.size() <= int(kWholeMaskLength))
        return QStringLiteral("***");
    return secret.left(4) + QStringLiteral("***");
}

} // namespace Base
