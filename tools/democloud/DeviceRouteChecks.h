#pragma once

#include "PlatformRoutes.h"

#include <cstdint>
#include <string>

namespace democloud {

class DemoDeviceRecords;

// The records of the one server in this process.
DemoDeviceRecords& deviceRecords(DemoCloud& cloud);

// Each check answers the request itself when it fails.
bool requireOwner(DemoCloud& cloud, const PlatformCall& call, const std::string& macId, httplib::Response& response);
// A data-service request: the device's current token must come with it too.
bool requireDeviceToken(
    DemoCloud& cloud, const PlatformCall& call, const std::string& macId, httplib::Response& response);
bool requireSelf(const PlatformCall& call, const std::string& phone, httplib::Response& response);
// A decimal parameter; false (answered) when missing or not a number.
bool requireNumber(const PlatformCall& call, const char* key, int64_t* value, httplib::Response& response);

void replyData(httplib::Response& response, const QJsonValue& data);
void replyBadParameter(httplib::Response& response, const char* what);

} // namespace democloud
