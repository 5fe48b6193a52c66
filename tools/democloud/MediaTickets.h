#pragma once

#include <string>

namespace democloud {

// A short-lived permission to fetch one device's media, already percent-encoded
// for a query; empty while the media routes are not registered.
std::string issueMediaTicket(const std::string& deviceId);

} // namespace democloud
