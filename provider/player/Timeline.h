/*
 * Declares two providers: a timeline, and a thumbnail grabber that fills a byte string from player
 * info. The timeline keeps its own copy of the device auth info, a mutex and the section and event
 * callbacks it is given, and can hand out shared pointers to itself through
 * enable_shared_from_this.
 */
#pragma once

#include "ITimeline.h"

#include <mutex>

namespace pel {

class Timeline : public ITimeline, public std::enable_shared_from_this<Timeline> {
public:
    explicit Timeline(const _DevAuthInfo& auth);

    void SetSectionCallback(SectionCallback callback) override;
    void SetEventCallback(EventCallback callback) override;
    int RequestSections(std::int64_t startMs, std::int64_t endMs, int selector) override;
    int RequestEvents(std::int64_t& startMs, std::int64_t& endMs, int offset, int count, int alarmType) override;

private:
    const _DevAuthInfo m_auth;
    std::mutex m_mutex;
    SectionCallback m_sectionCallback;
    EventCallback m_eventCallback;
};

class Thumbnail : public IThumbnail {
public:
    int Capture(const _PlayerInfo& info, std::string& bytes) override;
};

} // namespace pel
