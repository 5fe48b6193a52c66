/*
 * Declares one registration function per route group. Each adds that group's paths to the server
 * of the DemoCloud it is given, so a forward declaration of DemoCloud is enough here.
 */
#pragma once

namespace democloud {

class DemoCloud;

// Each group adds its paths to the server; one file per group.
void registerDevicePlatformRoutes(DemoCloud& cloud);
void registerControlRoutes(DemoCloud& cloud);
void registerMediaRoutes(DemoCloud& cloud);
void registerLoginRoutes(DemoCloud& cloud);
void registerStatisticsRoutes(DemoCloud& cloud);
void registerLiveRoutes(DemoCloud& cloud);
void registerDownloadRoutes(DemoCloud& cloud);
void registerSlowFileRoutes(DemoCloud& cloud);
void registerGatewayRoutes(DemoCloud& cloud);
void registerStoreRoutes(DemoCloud& cloud);
void registerPlaybackRoutes(DemoCloud& cloud);
void registerEventRoutes(DemoCloud& cloud);
void registerDeviceRoutes(DemoCloud& cloud);
void registerContentRoutes(DemoCloud& cloud);
void registerSdkUserRoutes(DemoCloud& cloud);
void registerSdkDeviceCenterRoutes(DemoCloud& cloud);
void registerSdkMessageRoutes(DemoCloud& cloud);
void registerVoipRoutes(DemoCloud& cloud);
void registerTalkRoutes(DemoCloud& cloud);
void registerWebPageRoutes(DemoCloud& cloud);
void registerFireAlarmRoutes(DemoCloud& cloud);
void registerUpdateRoutes(DemoCloud& cloud);
// Adds the push stream and push configuration paths. It adds the /control/push and
// /control/pushFreeze paths only when the cloud's control interface is enabled.
void registerPushRoutes(DemoCloud& cloud);

} // namespace democloud
