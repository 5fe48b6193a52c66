#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>

#include <QByteArray>
#include <QString>

// Sets up the process logger; the name selects the log file's base name
// ("vornVms" when empty). Safe to call again: later calls keep the logger.
void VnLogInitialize(const std::string& name);

// 0 trace .. 6 off; out-of-range values are clamped.
void SetLogLevel(int level);

namespace Base {

enum class LogLevel : int { Trace = 0, Debug, Info, Warn, Error, Critical, Off };

// One value of a log line. It only points at what it was made from (or holds the UTF-8 of a
// QString), so it lives no longer than the statement that logs it; the formatting itself is
// compiled once, in the logging library.
class LogArg {
public:
    enum class Kind : unsigned char { Signed, Unsigned, Float, Double, Bool, Char, Text, Pointer };
    union Value {
        long long signedValue;
        unsigned long long unsignedValue;
        float floatValue;
        double doubleValue;
        bool boolean;
        char character;
        const void* pointer;
    };

    template <typename T, std::enable_if_t<std::is_arithmetic_v<T> || std::is_enum_v<T>, int> = 0> LogArg(T value)
    {
        if constexpr (std::is_enum_v<T>) {
            // Only plain enumerations, as numbers of their underlying type's sign.
            static_assert(std::is_convertible_v<T, int>, "a scoped enumeration has no log form");
            if constexpr (std::is_signed_v<std::underlying_type_t<T>>)
                set(Kind::Signed, &Value::signedValue, static_cast<long long>(value));
            else
                set(Kind::Unsigned, &Value::unsignedValue, static_cast<unsigned long long>(value));
        } else if constexpr (std::is_same_v<T, bool>) {
            set(Kind::Bool, &Value::boolean, value);
        } else if constexpr (std::is_same_v<T, char>) {
            set(Kind::Char, &Value::character, value);
        } else if constexpr (std::is_same_v<T, float>) {
            set(Kind::Float, &Value::floatValue, value);
        } else if constexpr (std::is_floating_point_v<T>) {
            set(Kind::Double, &Value::doubleValue, static_cast<double>(value));
        } else if constexpr (std::is_signed_v<T>) {
            set(Kind::Signed, &Value::signedValue, value);
        } else {
            set(Kind::Unsigned, &Value::unsignedValue, value);
        }
    }
    LogArg(std::string_view text)
        : m_kind(Kind::Text)
        , m_text(text)
    {
    }
    LogArg(const char* text)
        : LogArg(std::string_view(text ? text : ""))
    {
    }
    LogArg(const std::string& text)
        : LogArg(std::string_view(text))
    {
    }
    LogArg(const QByteArray& bytes)
        : LogArg(std::string_view(bytes.constData(), size_t(bytes.size())))
    {
    }
    LogArg(const QString& text)
        : m_kind(Kind::Text)
        , m_owned(text.toUtf8())
        , m_text(m_owned.constData(), size_t(m_owned.size()))
    {
    }
    LogArg(const void* pointer) { set(Kind::Pointer, &Value::pointer, pointer); }
    LogArg(const LogArg&) = delete;
    LogArg& operator=(const LogArg&) = delete;

    Kind kind() const { return m_kind; }
    const Value& value() const { return m_value; }
    std::string_view text() const { return m_text; }

private:
    template <typename Member, typename T> void set(Kind kind, Member Value::*member, T value)
    {
        m_kind = kind;
        m_value.*member = value;
    }

    Kind m_kind;
    Value m_value {};
    QByteArray m_owned;
    std::string_view m_text;
};

// Whether a line of this level would be written now; the macros ask before they evaluate anything.
bool LogEnabled(LogLevel level);

// Writes " <tag> <function> " and the format's text with its "{}" fields filled from the values.
void LogWrite(LogLevel level, std::string_view tag, std::string_view function, std::string_view format,
    std::initializer_list<LogArg> values);

// Writes what the logger holds to its file.
void FlushLog();

// The file the logger writes now, or an empty text before VnLogInitialize.
QString ActiveLogFile();

// A further destination of the process logger: it is given each line's text as the macros made it
// (" <tag> <function> ..."), without time, thread or level, from whichever thread logs it.
class LogListener {
public:
    virtual ~LogListener() = default;
    virtual void logLine(std::string_view line) = 0;
};

// Safe while other threads log; the listener must outlive its registration.
void AddLogListener(LogListener* listener);
void RemoveLogListener(LogListener* listener);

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
        if (Base::LogEnabled(level))                                                                                   \
            Base::LogWrite(level, tag, Base::QualifiedFunctionName(__PRETTY_FUNCTION__), format, { __VA_ARGS__ });     \
    } while (0)

#define VN_LOG_DEBUG(tag, format, ...) VN_LOG(Base::LogLevel::Debug, tag, format, ##__VA_ARGS__)
#define VN_LOG_INFO(tag, format, ...) VN_LOG(Base::LogLevel::Info, tag, format, ##__VA_ARGS__)
#define VN_LOG_WARN(tag, format, ...) VN_LOG(Base::LogLevel::Warn, tag, format, ##__VA_ARGS__)
#define VN_LOG_ERROR(tag, format, ...) VN_LOG(Base::LogLevel::Error, tag, format, ##__VA_ARGS__)
