#pragma once

#include "devicerecords/CameraInfo.h"

#include <vector>

class GalleryContext;
class WgtSelectOrganization;

// The demo account's devices as the data core caches them after a login:
// Lobby plays in the grid, Garage is offline, Office switched off by hand,
// Neighbour Door shared by another account.
std::vector<CameraInfo> demoDevices(const GalleryContext& context);

// Fills the page's tree with the demo devices as a login leaves them; Lobby plays in window 0.
void fillWithDemoDevices(WgtSelectOrganization* page, const GalleryContext& context);
