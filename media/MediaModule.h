#pragma once

#include "foundation/CSignalCtrlMsg.h"

// What the media module's source files share: their log tag, the device kinds they
// tell apart and the event hub they report to.
namespace mediamodule {

constexpr const char* kTag = "VnDataCore";
constexpr int kFactorySdk = 0;
constexpr int kFactorySecondPlatform = 3;

inline CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

} // namespace mediamodule
