#pragma once

#include <QByteArray>
#include <QJsonObject>

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

namespace democloud {

// What the platform knows about each demo device beyond its account: a day
// of recorded sections, events and alarms made from the fixture's counts,
// capabilities, configuration, orders, names after renames, and each
// account's content check. One instance per server.
class DemoDeviceRecords {
public:
    struct Span {
        int64_t start = 0; // seconds
        int64_t end = 0;
    };
    struct Alarm {
        std::string id;
        int64_t timeMs = 0;
        std::string type;
        bool cloud = false;
    };
    struct ContentCheck {
        int checkResult = 0;
        std::string contentEnable;
        std::string latestContent;
    };

    explicit DemoDeviceRecords(const QJsonObject& fixture);

    int64_t dayStart() const { return m_dayStart; }
    // Sections overlapping [from, to) in seconds, newest first as the platform lists them.
    std::vector<Span> sections(const std::string& macId, int64_t from, int64_t to) const;
    // Events of one type starting in [from, to), oldest first.
    std::vector<Span> events(const std::string& macId, const std::string& type, int64_t from, int64_t to) const;
    // Alarms of the given types in [fromMs, toMs], newest first; the day's
    // alarms come again on every later day (at most 62 days are listed).
    std::vector<Alarm> alarms(
        const std::string& macId, const std::set<std::string>& types, int64_t fromMs, int64_t toMs) const;

    QJsonObject capabilities(const std::string& macId) const;
    QJsonObject config(const std::string& macId) const;
    // The model, MAC address and firmware the full-info reply carries; empty members are left out.
    QJsonObject hardware(const std::string& macId) const;
    // Merges a change into the configuration; false when it is not an object of known members.
    bool applyConfig(const std::string& macId, const QJsonObject& change);
    bool hasOrder(const std::string& macId) const;

    std::string name(const std::string& macId) const;
    void rename(const std::string& macId, const std::string& name);

    const QByteArray& snapshot() const { return m_snapshot; }

    ContentCheck contentCheck(const std::string& phone) const;
    void commitContent(const std::string& phone, const std::string& content);
    QJsonObject entrance(const std::string& branchId) const;

private:
    struct Device {
        int sections = 0;
        std::map<std::string, int> events; // by type
        std::map<std::string, int> alarms; // by alarm type
        QJsonObject capabilities;
        QJsonObject config;
        QJsonObject hardware;
        bool order = false;
        std::string name;
    };

    const Device* find(const std::string& macId) const;

    int64_t m_dayStart = 0;
    QByteArray m_snapshot;
    QJsonObject m_entrances;
    mutable std::mutex m_mutex;
    std::map<std::string, Device> m_devices;
    std::map<std::string, ContentCheck> m_contentChecks;
};

} // namespace democloud
