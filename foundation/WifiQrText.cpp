/*
 * Builds the text a camera's QR code carries: a fixed header, the network name, the password
 * scrambled with its own step, a flag digit and a language code. It then scrambles the whole text
 * again with a second step. Steps come from a per-thread generator seeded from the system clock.
 */
#include "WifiQrText.h"

#include <QString>

#include <chrono>
#include <random>

namespace {

const char* const kLanguageCodes[] = { "zh_CN", "en_US", "zh_TW", "de_DE", "it_IT", "ja_JA", "fr_FR", "es_ES" };

std::string languageCode(int index)
{
    constexpr int count = int(sizeof(kLanguageCodes) / sizeof(kLanguageCodes[0]));
    // An index outside the table falls back to the first code.
    return kLanguageCodes[index >= 0 && index < count ? index : 0];
}

int randomStep()
{
    static thread_local std::mt19937 generator(
        static_cast<unsigned>(std::chrono::system_clock::now().time_since_epoch().count()));
    std::uniform_int_distribution<int> steps(1, 80);
    return steps(generator);
}

} // namespace

std::string ScrambleWifiText(const std::string& text, int step)
{
    if (text.empty())
        return text;
    const long long n = static_cast<long long>(text.size());
    std::string out = text;
    for (long long i = 0; i < n; ++i) {
        const int code = static_cast<unsigned char>(text[i]);
        if (code < 33 || code > 126)
            continue;
        const long long s = code + n * n + i * step;
        // Example: for a 3-character text n*n is 9; 'A' (65) at i 2 with step 5 gives 84, which is
        // kept; 'z' (122) at i 0 gives 131, which wraps to (131-126)%94+33 = 38.
        out[i] = static_cast<char>(s < 127 ? s : (s - 126) % 94 + 33);
    }
    // The step is appended as one character, so the output is one byte longer than the input; step
    // 1 appends code 34.
    out.push_back(static_cast<char>(33 + step));
    return out;
}

std::string ScrambleWifiPassword(const std::string& text)
{
    return ScrambleWifiText(text, randomStep());
}

std::string BuildWifiQrText(const std::string& ssid, const std::string& password, int languageIndex,
    std::uint16_t flag, std::uint16_t convert)
{
    return BuildWifiQrTextWithSteps(ssid, password, languageIndex, flag, convert, randomStep(), randomStep());
}

std::string BuildWifiQrTextWithSteps(const std::string& ssid, const std::string& password, int languageIndex,
    std::uint16_t flag, std::uint16_t convert, int passwordStep, int textStep)
{
    std::string name = ssid;
    std::string secret = password;
    if (convert) {
        // The local 8-bit code page of this platform.
        name = QString::fromLocal8Bit(ssid.c_str()).toStdString();
        secret = QString::fromLocal8Bit(password.c_str()).toStdString();
    }
    const std::string text = "o1\nrvms_lan\n\n" + name + "\n" + ScrambleWifiText(secret, passwordStep) + "\n"
        + (flag ? "1" : "0") + languageCode(languageIndex) + "\n";
    return ScrambleWifiText(text, textStep);
}
