#pragma once

namespace democloud {

class DemoCloud;

// Each group adds its paths to the server; one file per group.
void registerDevicePlatformRoutes(DemoCloud& cloud);
void registerControlRoutes(DemoCloud& cloud);
void registerMediaRoutes(DemoCloud& cloud);

} // namespace democloud
