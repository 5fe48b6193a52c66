#pragma once

#include "CSignalCtrlMsg.h"

// Shared by the source files that together implement VnCore.
namespace vncore {

constexpr const char* kTag = "VnDataCore";
constexpr int kFactorySdk = 0;
constexpr int kFactorySecondPlatform = 3;

inline CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

} // namespace vncore
