/*
 * Splits and percent-decodes the pieces of an HTTP request target. decodedPath keeps the part
 * before the first "?", and rawQuery keeps the part after it. parseWirePairs turns a query or form
 * body into key/value pairs in their original order, passing each side through percentDecode.
 * hexValue backs the decoder, and lowerCase folds each byte through std::tolower.
 */
#include "WireForm.h"

#include <cctype>

namespace democloud {

namespace {

// Returns the digit's value from 0 to 15, or -1 so the caller can keep a malformed escape as
// literal text.
int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::string percentDecode(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two characters after the "%". A "%" too near the end, or one followed by
        // non-hex characters as in "%zz", is copied unchanged. For example, "a%2Fb" decodes to
        // "a/b".
        if (text[i] == '%' && i + 2 < text.size()) {
            const int hi = hexValue(text[i + 1]);
            const int lo = hexValue(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out.push_back(char(hi * 16 + lo));
                i += 2;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

WirePairs parseWirePairs(const std::string& text)
{
    WirePairs pairs;
    size_t start = 0;
    // Uses <= so the item after the last "&" is still read. Empty items, as from "&&" or from an
    // empty text, are skipped. For example, "a=%41&&b" gives ("a","A") and ("b","").
    while (start <= text.size()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos)
            end = text.size();
        const std::string item = text.substr(start, end - start);
        if (!item.empty()) {
            const size_t eq = item.find('=');
            if (eq == std::string::npos)
                pairs.emplace_back(percentDecode(item), std::string());
            else
                pairs.emplace_back(percentDecode(item.substr(0, eq)), percentDecode(item.substr(eq + 1)));
        }
        start = end + 1;
    }
    return pairs;
}

std::string decodedPath(const std::string& target)
{
    return percentDecode(target.substr(0, target.find('?')));
}

std::string rawQuery(const std::string& target)
{
    const size_t mark = target.find('?');
    return mark == std::string::npos ? std::string() : target.substr(mark + 1);
}

std::string lowerCase(std::string text)
{
    for (char& c : text)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

} // namespace democloud
