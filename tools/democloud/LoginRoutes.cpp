// Login of the device platform: SMS codes, SMS login and password login.
// In demo mode no SMS is sent; the code is printed on the server's output.
#include "DemoCloud.h"
#include "PlatformRoutes.h"
#include "RouteGroups.h"
#include "cloud/CloudResultCodes.h"

#include <QJsonDocument>

#include <cstdio>
#include <memory>
#include <mutex>
#include <random>

namespace democloud {

namespace {

// A code is accepted until 300000 ms after it was issued, with that instant included. A new code
// may be asked for 60000 ms after the last unused one. Five wrong tries lock the current code.
constexpr int64_t kCodeLifetimeMs = 5 * 60 * 1000;
constexpr int64_t kResendPauseMs = 60 * 1000;
constexpr int kMaxFailures = 5;

// Keeps the first four characters, so "12345678901" prints as "1234***"; text shorter than four
// characters is kept whole before the stars.
std::string masked(const std::string& text)
{
    return text.substr(0, 4) + "***";
}

// The SMS codes handed out, one per phone.
class SmsCodeBook {
public:
    // Ok marks the code used. Used means the right code came again after a success. Wrong also
    // covers a phone with no code or an expired code.
    enum class Check { Ok, Wrong, Used, TooManyFailures };

    // False when the phone's last code is unused and younger than the pause.
    bool issue(const std::string& phone, int64_t nowMs, std::string* code)
    {
        // Every member locks the same mutex because the route handlers may run on several server
        // threads at once.
        std::lock_guard<std::mutex> lock(m_mutex);
        // operator[] creates an empty entry for a new phone; its empty code lets the pause check
        // below pass.
        Entry& entry = m_entries[phone];
        // A used code never blocks a new one, so after a successful login a fresh code can be
        // asked for at once.
        if (!entry.code.empty() && !entry.used && nowMs - entry.issuedMs < kResendPauseMs)
            return false;
        std::uniform_int_distribution<int> digits(0, 999999);
        char text[8];
        // Zero-padded to six digits, so 42 becomes "000042"; those seven characters with the
        // terminator fit the buffer.
        std::snprintf(text, sizeof(text), "%06d", digits(m_engine));
        // Replacing the whole entry clears the used flag and the failure count, so each new code
        // gets five fresh tries.
        entry = Entry { text, nowMs, false, 0 };
        *code = entry.code;
        return true;
    }

    Check check(const std::string& phone, const std::string& code, int64_t nowMs)
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(phone);
        // An expired code is rejected without counting as a failure.
        if (it == m_entries.end() || it->second.code.empty() || nowMs - it->second.issuedMs > kCodeLifetimeMs)
            return Check::Wrong;
        Entry& entry = it->second;
        // This runs before the comparison, so after five wrong codes even the right one is refused
        // until a new code is issued.
        if (entry.failures >= kMaxFailures)
            return Check::TooManyFailures;
        if (entry.code != code) {
            ++entry.failures;
            return Check::Wrong;
        }
        // Reached only with the right code, so a reused code is reported apart from a wrong one.
        if (entry.used)
            return Check::Used;
        entry.used = true;
        return Check::Ok;
    }

    // Returns the stored code whatever its age or use, or empty for a phone never sent one.
    std::string lastCode(const std::string& phone) const
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = m_entries.find(phone);
        return it == m_entries.end() ? std::string() : it->second.code;
    }

private:
    struct Entry {
        std::string code;
        int64_t issuedMs = 0;
        bool used = false;
        int failures = 0;
    };
    mutable std::mutex m_mutex;
    std::map<std::string, Entry> m_entries;
    std::mt19937 m_engine { std::random_device {}() };
};

// Exactly eleven ASCII digits, with no plus sign, spaces or dashes.
bool isPhoneNumber(const std::string& text)
{
    return text.size() == 11 && text.find_first_not_of("0123456789") == std::string::npos;
}

void replyLogin(httplib::Response& response, const std::string& token, const std::string& phone)
{
    QJsonObject body = platformEnvelope(cloudcode::kOk, "success");
    body.insert(QStringLiteral("data"),
        QJsonObject { { QStringLiteral("token"), QString::fromStdString(token) },
            { QStringLiteral("phone"), QString::fromStdString(phone) } });
    DemoCloud::replyJson(response, body);
}

} // namespace

void registerLoginRoutes(DemoCloud& cloud)
{
    // One book is captured by the code, SMS-login and control handlers, so a code issued by one
    // route is checked and read by the others.
    auto codes = std::make_shared<SmsCodeBook>();

    addPlatformRoute("user/login/getVerifyCode",
        { "POST", false, [codes](DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
             const std::string phone = platformParam(call, "phone");
             // Checks run as format, known account, then resend pause, so no code is ever stored
             // for a phone without an account.
             if (!isPhoneNumber(phone))
                 return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kBadPhone, "phone number invalid"));
             if (!cloud.accounts().hasPhone(phone))
                 return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kNoSuchUser, "user not exist"));
             std::string code;
             if (!codes->issue(phone, DemoCloud::nowMs(), &code))
                 return DemoCloud::replyJson(
                     response, platformEnvelope(cloudcode::kSmsCodeStillValid, "code still valid"));
             std::printf("demo SMS to %s: verification code %s\n", masked(phone).c_str(), code.c_str());
             // Flushed at once so a process reading the server's output sees the code while the
             // server keeps running.
             std::fflush(stdout);
             DemoCloud::replyJson(response, platformEnvelope(cloudcode::kOk, "success"));
         } });

    addPlatformRoute("user/login/userAuthBySms",
        { "POST", false, [codes](DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
             const std::string phone = platformParam(call, "phone");
             // An incomplete request gets the code-invalid result without the code being checked,
             // so it neither counts as a failure nor uses the code.
             if (platformParam(call, "deviceId").empty() || platformParam(call, "appkey").empty())
                 return DemoCloud::replyJson(
                     response, platformEnvelope(cloudcode::kSmsCodeInvalid, "request incomplete"));
             // The code is checked before the account lookup, so a right code is marked used even
             // when loginByPhone then returns no token.
             switch (codes->check(phone, platformParam(call, "code"), DemoCloud::nowMs())) {
             case SmsCodeBook::Check::Ok:
                 break;
             case SmsCodeBook::Check::Wrong:
                 return DemoCloud::replyJson(
                     response, platformEnvelope(cloudcode::kSmsCodeInvalid, "verify code invalid"));
             case SmsCodeBook::Check::Used:
                 return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kSmsCodeUsed, "verify code used"));
             case SmsCodeBook::Check::TooManyFailures:
                 return DemoCloud::replyJson(
                     response, platformEnvelope(cloudcode::kTooManyFailures, "too many failures"));
             }
             const std::string token = cloud.accounts().loginByPhone(phone);
             if (token.empty())
                 return DemoCloud::replyJson(response, platformEnvelope(cloudcode::kNoSuchUser, "user not exist"));
             replyLogin(response, token, phone);
         } });

    addPlatformRoute("user/login/viLoginByPwdV2",
        { "POST", false, [](DemoCloud& cloud, const PlatformCall& call, httplib::Response& response) {
             std::string phone;
             // loginByPassword fills phone with the account's phone, which the reply carries next
             // to the token.
             const std::string token = cloud.accounts().loginByPassword(
                 platformParam(call, "viNumber"), platformParam(call, "password"), &phone);
             if (token.empty())
                 return DemoCloud::replyJson(
                     response, platformEnvelope(cloudcode::kWrongPassword, "account or password wrong"));
             replyLogin(response, token, phone);
         } });

    // The test-only route below exists only when control routes are enabled.
    if (!cloud.controlEnabled())
        return;
    // Tests read the code a person would get by SMS.
    cloud.server().Get("/control/sms", [codes](const httplib::Request& request, httplib::Response& response) {
        // Answers an empty code string when no code was ever issued for the phone.
        DemoCloud::replyJson(response,
            QJsonObject { { QStringLiteral("code"),
                QString::fromStdString(codes->lastCode(request.get_param_value("phone"))) } });
    });
}

} // namespace democloud
