#pragma once

#include <QString>

namespace vn {

enum _HOST_TYPE_E {
    HOST_GATEWAY = 0,          // signed gateway and store service
    HOST_DEVICE_PLATFORM = 1,  // second platform's device API
    HOST_STORE_PLAYLIST = 11,
    HOST_WEB = 12,             // host of the embedded web pages
};

// Base address of a cloud service, ending with "/". A setting
// ("hostUrls" by index) overrides the built-in address of the demo cloud.
QString GetHostUrl(_HOST_TYPE_E type);

// The built-in address, used while the configuration names none.
QString DefaultHostUrl(_HOST_TYPE_E type);

} // namespace vn
