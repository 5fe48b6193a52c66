#pragma once

#include <cstdint>
#include <string>

// The network text a camera reads from a QR code: the network name, the
// password, the flag and a language code, scrambled so that two calls with
// the same arguments usually differ.
std::string BuildWifiQrText(const std::string& ssid, const std::string& password, int languageIndex,
    std::uint16_t flag, std::uint16_t convert);

// The same text with the scrambler's two steps given: the password's and the whole text's.
std::string BuildWifiQrTextWithSteps(const std::string& ssid, const std::string& password, int languageIndex,
    std::uint16_t flag, std::uint16_t convert, int passwordStep, int textStep);

// The camera's scrambler with a given step (1 to 80): each printable
// character moves by n*n + i*step within 33..126, and the step is appended as
// the character 33 + step. An empty text stays empty.
std::string ScrambleWifiText(const std::string& text, int step);
// The same with a step drawn at random.
std::string ScrambleWifiPassword(const std::string& text);
