/*
 * Tests the event-name singleton: each member holds its own name as text, the object keeps a start
 * time for each device, and its debug recording asks an injected lookup for a device's factory
 * type.
 */
#include "foundation/ZREventName.h"

#include <gtest/gtest.h>

TEST(ZREventName, NamesKeepTheirTextsAndOrder)
{
    const ZREventName& names = ZREventName::getInstance();
    EXPECT_EQ(names.pcpersonal_login_success, "pcpersonal_login_success");
    EXPECT_EQ(names.pcpersonal_live_16_screen, "pcpersonal_live_16_screen");
    EXPECT_EQ(names.pcpersonal_replay_sd_card, "pcpersonal_replay_sd_card");
    EXPECT_EQ(names.inspection_enter_Pcind, "inspection_enter_Pcind");

    // The 53 members sit in declaration order, first and last at the ends.
    const auto* first = reinterpret_cast<const char*>(&names.pcpersonal_login_success);
    const auto* last = reinterpret_cast<const char*>(&names.inspection_enter_Pcind);
    EXPECT_EQ(last - first, std::ptrdiff_t(52 * sizeof(QString)));
}

TEST(ZREventName, TwoInstancesKeepSeparateStartTimes)
{
    // getInstance and the generic singleton give two distinct objects, so a start time set on one
    // does not show on the other.
    ZREventName& shared = ZREventName::getInstance();
    ZREventName& other = Base::CSingleton<ZREventName>::Instance();
    ASSERT_NE(&shared, &other);

    shared.setEventStartTime("dev-1", 1600000000000);
    EXPECT_EQ(shared.getEventStartTime("dev-1"), 1600000000000);
    EXPECT_EQ(other.getEventStartTime("dev-1"), 0);
}

TEST(ZREventName, SettingTwiceKeepsTheSecondTime)
{
    ZREventName& names = ZREventName::getInstance();
    names.setEventStartTime("dev-2", 10);
    names.setEventStartTime("dev-2", 20);
    EXPECT_EQ(names.getEventStartTime("dev-2"), 20);
    // A device that was never set reads 0.
    EXPECT_EQ(names.getEventStartTime("unknown"), 0);
}

TEST(ZREventName, DebugLineAsksTheInjectedLookup)
{
    QString asked;
    // The lookup is static, so it is cleared afterwards to keep later tests from calling this
    // lambda.
    ZREventName::setFactoryTypeLookup([&asked](const QString& id) {
        asked = id;
        return 3;
    });
    Base::CSingleton<ZREventName>::Instance().willRecordEventWithDeviceId("dev-3");
    ZREventName::setFactoryTypeLookup({});
    EXPECT_EQ(asked, "dev-3");
}
