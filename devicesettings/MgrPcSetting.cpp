#include "MgrPcSetting.h"

void MgrPcSetting::init() {}
