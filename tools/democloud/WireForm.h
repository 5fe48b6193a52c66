#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace democloud {

using WirePairs = std::vector<std::pair<std::string, std::string>>;

// Percent-decoding that leaves "+" alone: signed values may carry a literal
// "+" (tokens are Base64), so reading it as a space would break signatures.
std::string percentDecode(const std::string& text);

// "a=1&b=2" split on "&" and the first "=", each side percent-decoded.
WirePairs parseWirePairs(const std::string& text);

// The request-target's path, percent-decoded.
std::string decodedPath(const std::string& target);

// The raw query of a request-target, empty when it has none.
std::string rawQuery(const std::string& target);

std::string lowerCase(std::string text);

} // namespace democloud
