/*
 * Calls VnApplication::RegisterMetaTypes, then looks up each type name with QMetaType::type; an
 * unregistered name gives UnknownType and the failure names it.
 */
#include "app/VnApplication.h"

#include <QMetaType>
#include <gtest/gtest.h>

// Queued signals find their argument types by these names; a missing one fails only at run time.
TEST(MetaTypes, EveryNameTheQueuedSignalsUseIsRegistered)
{
    VnApplication::RegisterMetaTypes();
    // The lookup goes by the exact text, so each name must be spelled as the signals spell it,
    // with its template arguments, namespaces and pointer star.
    const char* const names[] = { "void*", "VnStatus", "VnUInt64", "VnInt64", "VnUInt32", "VnInt32", "VnBoolean",
        "PLAY_STATUS_E", "VIDEO_MODE", "POLL_TIME_E", "std::vector<SPECIFIC_REGION>", "VN_DEVICE_INFO",
        "LAN_PLAY_ITEM*", "std::shared_ptr<CAMERA_DETAIL>", "std::shared_ptr<vn::DEVICE_CURRENT_SETTING_NEEDED>",
        "std::shared_ptr<std::list<WIFI_NETWORK_ITEM>>", "std::string", "QList<ZR_VIDEO_QUALITY_E>",
        "std::vector<EventItem>", "std::vector<SectionItem>", "QVector<std::shared_ptr<MemberInfoModel>>",
        "std::shared_ptr<MemberInfoModel>", "SectionList", "EventList", "EventItem", "ZR_DEV_STATUS_E" };
    for (const char* name : names)
        EXPECT_NE(QMetaType::type(name), int(QMetaType::UnknownType)) << name;
}
