#pragma once

#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

// Records of the media player library as the program reads them.
namespace pel {

struct _SectionItem {
    std::int64_t id = 0;
    std::int64_t startTime = 0; // ms since the epoch
    std::int64_t endTime = 0;
};

struct _EventItem {
    std::string eventId;
    std::string eventName;
    std::string text3;
    std::string text4;
    std::int32_t alarmType = 0;
    std::int64_t startTime = 0; // ms since the epoch
    std::int64_t endTime = 0;
};

} // namespace pel

using SectionItem = pel::_SectionItem;
using EventItem = pel::_EventItem;
using SectionList = std::vector<SectionItem>;
using EventList = std::vector<EventItem>;

Q_DECLARE_METATYPE(SectionItem)
Q_DECLARE_METATYPE(EventItem)
Q_DECLARE_METATYPE(SectionList)
Q_DECLARE_METATYPE(EventList)
