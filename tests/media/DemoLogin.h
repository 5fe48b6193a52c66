#pragma once

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/DemoCloudFixture.h"

#include <gtest/gtest.h>

#include <functional>

// Logs an account of the demo cloud in through the data core and waits until `ready`
// (device lists, tokens, message stream: whatever the test needs).
inline ::testing::AssertionResult logInToDemo(
    vntest::DemoCloudFixture& cloud, const QString& phone, const std::function<bool()>& ready)
{
    ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
    data.setPhone(phone);
    data.setToken(cloud.currentToken(phone));
    if (data.token().isEmpty())
        return ::testing::AssertionFailure() << "the demo cloud has no token for " << phone.toStdString();
    VnDataCore& core = Base::CSingleton<VnDataCore>::Instance();
    core.Initialize();
    core.slotLoginSuccess();
    if (!vntest::waitUntil(ready, 15000))
        return ::testing::AssertionFailure() << "the login did not get ready in 15 s";
    return ::testing::AssertionSuccess();
}
