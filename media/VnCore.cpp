#include "VnCore.h"

// The player objects and the provider libraries' start-up join here as they are built.
void VnCore::Initialize() {}

void VnCore::UnIntialize() {}
