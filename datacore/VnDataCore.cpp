#include "VnDataCore.h"

// The models and the analytics worker join here as they are built.
void VnDataCore::Initialize() {}

void VnDataCore::UnInitialize() {}
