/*
 * Converts between wide strings and UTF-8, treating each wchar_t as one code point. Both
 * directions stop at the first invalid input. They print its position or value to standard error
 * and return an empty string, which an empty input also yields.
 */
#include "StringConversions.h"

#include <iostream>
#include <type_traits>

namespace {

bool isScalarValue(unsigned long code)
{
    // Unicode scalar values: up to U+10FFFF, excluding the surrogates U+D800 to U+DFFF.
    return code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

void appendUtf8(std::string& out, unsigned long code)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        // Example: U+00E9 gives 0xC3 and then 0xA9.
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

} // namespace

std::string WideToUtf8(const std::wstring& text)
{
    std::string out;
    out.reserve(text.size());
    for (wchar_t ch : text) {
        // Going through wchar_t's unsigned type takes the value bit for bit.
        const auto code = static_cast<unsigned long>(static_cast<std::make_unsigned_t<wchar_t>>(ch));
        if (!isScalarValue(code)) {
            std::cerr << "WideToUtf8: invalid code point " << code << std::endl;
            return std::string();
        }
        appendUtf8(out, code);
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text)
{
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int extra;
        unsigned long code;
        unsigned long minimum;
        if (lead < 0x80) {
            extra = 0, code = lead, minimum = 0;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, code = lead & 0x1F, minimum = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, code = lead & 0x0F, minimum = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, code = lead & 0x07, minimum = 0x10000;
        } else {
            std::cerr << "Utf8ToWide: invalid lead byte at " << i << std::endl;
            return std::wstring();
        }
        // The last continuation byte must lie inside the text. A 2-byte lead at the final index
        // (extra 1, i = size - 1) counts as truncated.
        if (i + size_t(extra) >= text.size()) {
            std::cerr << "Utf8ToWide: truncated sequence at " << i << std::endl;
            return std::wstring();
        }
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + size_t(k)]);
            if ((next & 0xC0) != 0x80) {
                std::cerr << "Utf8ToWide: invalid continuation byte at " << i + size_t(k) << std::endl;
                return std::wstring();
            }
            // Each continuation byte adds 6 bits below those already gathered.
            code = (code << 6) | (next & 0x3F);
        }
        // minimum rejects overlong forms: 0xC0 0x80 decodes to 0, but a 2-byte form needs at least
        // 0x80.
        if (code < minimum || !isScalarValue(code)) {
            std::cerr << "Utf8ToWide: invalid sequence at " << i << std::endl;
            return std::wstring();
        }
        out += static_cast<wchar_t>(code);
        i += size_t(extra) + 1;
    }
    return out;
}
