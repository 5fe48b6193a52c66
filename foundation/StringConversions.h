#pragma once

#include <string>

// UTF-8 <-> wide text. An invalid sequence writes the reason to stderr and gives an empty result.
std::string WideToUtf8(const std::wstring& text);
std::wstring Utf8ToWide(const std::string& text);
