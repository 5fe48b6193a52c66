#pragma once

#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/VnCore.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace vntest {

inline VnCore& core()
{
    return Base::CSingleton<VnCore>::Instance();
}

inline CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// The media core with its players; nothing plays until a test asks.
inline void startCore()
{
    if (!core().getVideoManager(0))
        core().Initialize();
}

// Live-view controls over the real cores, with the cameras each test puts in
// the cache and the usage events it can read back.
class LiveviewTest : public ::testing::Test {
protected:
    void SetUp() override { drainUsage(); }
    void TearDown() override { ClearCameraInfo(); }

    static CameraInfo addCamera(const QString& id, int factoryType, const QString& name = QString())
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = factoryType;
        info.name = name;
        SetCameraInfo(id, info);
        return info;
    }

    // The event ids queued since the last call, oldest first.
    static QStringList drainUsage()
    {
        QStringList events;
        UsageRecord record;
        while (Base::CSingleton<VnDataCore>::Instance().PopContext(record))
            events << record.value(QStringLiteral("eventId")).toString();
        return events;
    }
};

} // namespace vntest
