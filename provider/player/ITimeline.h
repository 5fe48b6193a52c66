#pragma once

#include "PlayerTypes.h"

#include <functional>
#include <memory>
#include <string>

namespace pel {

// Recorded sections and events of one device. Each section request answers
// with exactly one callback on another thread, which says whether the lists
// could be read (empty lists on failure); the timeline keeps itself alive
// until then. An event request blocks the caller: its one callback comes
// first, on the calling thread, newest event first.
class ITimeline {
public:
    // How a section request ended. sectionsError is 0 when the sections were
    // listed (none at all: nothing recorded in the range); else the request
    // failed and the sections are unknown: the HTTP status of a refused
    // request, the reply's code, or -1 for no usable reply (no connection,
    // no JSON, no list of sections, or rows of which none has its times).
    // eventsListed is false when the reply's events could not be read.
    struct SectionReport {
        int sectionsError = 0;
        bool eventsListed = true;
    };
    using SectionCallback = std::function<void(const SectionList&, const EventList&, const SectionReport&)>;
    using EventCallback = std::function<void(const EventList&)>;

    static std::shared_ptr<ITimeline> CreateTimeline(const _DevAuthInfo& auth);
    // 200 when the event's picture was delivered into `bytes`.
    static int EventThumbnail(const _DevAuthInfo& auth, const _EventItem& item, std::string& bytes);

    virtual ~ITimeline() = default;
    virtual void SetSectionCallback(SectionCallback callback) = 0;
    virtual void SetEventCallback(EventCallback callback) = 0;
    // selector: 0 cloud, 1 storage card
    virtual int RequestSections(std::int64_t startMs, std::int64_t endMs, int selector) = 0;
    // 1 when the range holds more events than were listed, 0 when not, -1 on failure.
    virtual int RequestEvents(std::int64_t& startMs, std::int64_t& endMs, int offset, int count, int alarmType) = 0;
};

// Device pictures.
class IThumbnail {
public:
    static std::shared_ptr<IThumbnail> CreateThumbnail();
    virtual ~IThumbnail() = default;
    // Encoded picture bytes of the device's current view, or nothing; 0 on success.
    virtual int Capture(const _PlayerInfo& info, std::string& bytes) = 0;
};

} // namespace pel
