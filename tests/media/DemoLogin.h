#pragma once

#include "cloud/ZRHttpData.h"
#include "cloud/ZRNetManager.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "tests/support/DemoCloudFixture.h"

#include <gtest/gtest.h>

#include <QJsonArray>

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

// The demo cloud's tokens for its first account, without a full login.
inline void useDemoTokens(vntest::MediaCloud& media)
{
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(QStringLiteral("13800000000"));
    login.setToken(media.cloud().currentToken(login.phone()));
    login.setSdkToken(QString::fromStdString(media.sdkToken()));
    Base::CSingleton<ZRNetManager>::Instance().clearDcsUrls();
}

// An online camera of the demo cloud as the device list would cache it.
inline CameraInfo demoCamera(vntest::MediaCloud& media, const QString& id, int factoryType)
{
    CameraInfo info;
    info.deviceId = id;
    info.factoryType = factoryType;
    info.status = 1;
    info.baseUrl = media.cloud().root() + QStringLiteral("api");
    for (const QJsonValue& entry : media.cloud().fixtureData().value("devices").toArray()) {
        if (entry.toObject().value("macId").toString() == id)
            info.jwtoken = entry.toObject().value("jwtoken").toString();
    }
    return info;
}
