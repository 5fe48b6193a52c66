/*
 * Builds per-device demo records from the fixture once, at construction, and answers the routes'
 * queries about them. Recorded sections, events and alarms are never stored as lists: each call
 * computes them from a per-day count by splitting the 86400-second day that starts at the
 * fixture's dayStart into equal slots. Names, configuration and content checks can change after
 * construction, and rename, applyConfig and commitContent make those changes under m_mutex. Every
 * per-device query goes through the private find() lookup by MAC id.
 */
#include "DemoDeviceRecords.h"

#include <QJsonArray>

#include <algorithm>

namespace democloud {

namespace {

// One fixture day in seconds; every generated slot is an equal share of it.
constexpr int64_t kDaySecs = 86400;
// Fixed length given to each generated event span.
constexpr int64_t kEventSecs = 30;

// Turns an object of type-to-count members into a map. Non-numbers read as 0 through toInt, and
// negative counts are clamped to 0, so the later divisions by a count are reached only after the
// count == 0 checks.
std::map<std::string, int> counts(const QJsonObject& object)
{
    std::map<std::string, int> result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result[it.key().toStdString()] = std::max(0, it.value().toInt());
    return result;
}

// Objects are merged member by member; anything else replaces.
QJsonObject merged(QJsonObject base, const QJsonObject& change)
{
    for (auto it = change.begin(); it != change.end(); ++it) {
        const QJsonValue old = base.value(it.key());
        // Recurses only when both the old and new values are objects. For example, base
        // {a:{x:1,y:2}} with change {a:{y:3}} gives {a:{x:1,y:3}}, while a change {a:5} replaces
        // the whole object.
        base.insert(it.key(),
            old.isObject() && it.value().isObject() ? QJsonValue(merged(old.toObject(), it.value().toObject()))
                                                    : it.value());
    }
    return base;
}

// Accepts a change only if every video_encoding.quality it sets is sd, hd or fhd. Channels without
// a quality member are skipped, and a change with no channels passes.
bool qualitiesKnown(const QJsonObject& change)
{
    for (const QJsonValue& channel : change.value(QStringLiteral("channels")).toObject()) {
        const QJsonValue quality
            = channel.toObject().value(QStringLiteral("video_encoding")).toObject().value(QStringLiteral("quality"));
        if (quality.isUndefined())
            continue;
        static const QStringList known { QStringLiteral("sd"), QStringLiteral("hd"), QStringLiteral("fhd") };
        if (!known.contains(quality.toString()))
            return false;
    }
    return true;
}

} // namespace

// Every account in the fixture's devices array gets a Device, even without an entry under
// deviceRecords.devices; such a device then has zero counts and empty objects. A later account
// with the same macId replaces an earlier one.
DemoDeviceRecords::DemoDeviceRecords(const QJsonObject& fixture)
{
    const QJsonObject records = fixture.value(QStringLiteral("deviceRecords")).toObject();
    m_dayStart = int64_t(records.value(QStringLiteral("dayStart")).toDouble());
    // Stored decoded; an absent member decodes to an empty array, which the snapshot route answers
    // with 404.
    m_snapshot = QByteArray::fromBase64(records.value(QStringLiteral("snapshotPng")).toString().toLatin1());
    m_entrances = fixture.value(QStringLiteral("entrances")).toObject();
    const QJsonObject perDevice = records.value(QStringLiteral("devices")).toObject();
    for (const QJsonValue& value : fixture.value(QStringLiteral("devices")).toArray()) {
        const QJsonObject account = value.toObject();
        const QString macId = account.value(QStringLiteral("macId")).toString();
        const QJsonObject entry = perDevice.value(macId).toObject();
        Device device;
        device.name = account.value(QStringLiteral("name")).toString().toStdString();
        device.sections = std::max(0, entry.value(QStringLiteral("sections")).toInt());
        device.events = counts(entry.value(QStringLiteral("events")).toObject());
        device.alarms = counts(entry.value(QStringLiteral("alarms")).toObject());
        device.capabilities = entry.value(QStringLiteral("capabilities")).toObject();
        device.config = entry.value(QStringLiteral("config")).toObject();
        device.hardware = entry.value(QStringLiteral("hardware")).toObject();
        // Any positive orders count only marks that the device has an order.
        device.order = entry.value(QStringLiteral("orders")).toInt() > 0;
        m_devices[macId.toStdString()] = device;
    }
    const QJsonObject checks = fixture.value(QStringLiteral("contentChecks")).toObject();
    for (auto it = checks.begin(); it != checks.end(); ++it) {
        const QJsonObject check = it.value().toObject();
        // Missing members read as 0 or empty strings.
        m_contentChecks[it.key().toStdString()] = { check.value(QStringLiteral("checkResult")).toInt(),
            check.value(QStringLiteral("contentEnable")).toString().toStdString(),
            check.value(QStringLiteral("latestContent")).toString().toStdString() };
    }
}

// std::map keeps element addresses stable, so the returned pointer survives later inserts.
const DemoDeviceRecords::Device* DemoDeviceRecords::find(const std::string& macId) const
{
    const auto it = m_devices.find(macId);
    return it == m_devices.end() ? nullptr : &it->second;
}

std::vector<DemoDeviceRecords::Span> DemoDeviceRecords::sections(
    const std::string& macId, int64_t from, int64_t to) const
{
    std::vector<Span> result;
    const Device* device = find(macId);
    // An unknown device or zero sections gives an empty list, which also keeps the division below
    // from dividing by zero.
    if (!device || device->sections == 0)
        return result;
    // Each section gets an equal slot and covers its first four fifths. With 4 sections the slot
    // is 21600 s, and section 1 spans dayStart+21600 to dayStart+38880.
    const int64_t slot = kDaySecs / device->sections;
    // Walks from the last slot down so the result comes out newest first.
    for (int i = device->sections - 1; i >= 0; --i) {
        const Span span { m_dayStart + i * slot, m_dayStart + i * slot + slot * 4 / 5 };
        // Kept when it overlaps [from, to) at all, so a section cut by either bound is still
        // listed whole.
        if (span.end > from && span.start < to)
            result.push_back(span);
    }
    return result;
}

std::vector<DemoDeviceRecords::Span> DemoDeviceRecords::events(
    const std::string& macId, const std::string& type, int64_t from, int64_t to) const
{
    std::vector<Span> result;
    const Device* device = find(macId);
    const auto count = device ? device->events.find(type) : std::map<std::string, int>::const_iterator();
    // An unknown device or type, or a zero count, gives no events.
    if (!device || count == device->events.end() || count->second == 0)
        return result;
    const int64_t slot = kDaySecs / count->second;
    for (int i = 0; i < count->second; ++i) {
        // Events sit one third into each equal slot. With 3 events the slot is 28800 s, and starts
        // are dayStart+9600, +38400 and +67200, each lasting kEventSecs.
        const int64_t start = m_dayStart + i * slot + slot / 3;
        // Only the start must lie in [from, to); an event may run past to.
        if (start >= from && start < to)
            result.push_back({ start, start + kEventSecs });
    }
    return result;
}

std::vector<DemoDeviceRecords::Alarm> DemoDeviceRecords::alarms(
    const std::string& macId, const std::set<std::string>& types, int64_t fromMs, int64_t toMs) const
{
    std::vector<Alarm> result;
    const Device* device = find(macId);
    // A reversed range gives no alarms.
    if (!device || toMs < fromMs)
        return result;
    // The fixture's day repeats on every day since, so the last days hold alarms too.
    constexpr int64_t kDayMs = kDaySecs * 1000;
    constexpr int64_t kMaxDays = 62;
    const int64_t firstDay = m_dayStart * 1000;
    // Day indices count from the fixture day as 0. Times before dayStart clamp to day 0, so
    // nothing is generated before the fixture day.
    const int64_t lastDay = std::max<int64_t>(0, (toMs - firstDay) / kDayMs);
    // Starts one day before the day holding fromMs, but never more than kMaxDays before lastDay.
    // For example, fromMs on day 2 and toMs on day 100 gives lastDay 100 and earliestDay max(0, 1,
    // 38) = 38, so days 2 to 37 are not generated.
    const int64_t earliestDay = std::max<int64_t>({ 0, (fromMs - firstDay) / kDayMs - 1, lastDay - kMaxDays });
    for (int64_t day = earliestDay; day <= lastDay; ++day) {
        // kind is the 1-based position of the type in the map's key order. It is counted even for
        // types skipped below, so each type keeps the same offset whatever types are asked for.
        int kind = 0;
        for (const auto& [type, count] : device->alarms) {
            ++kind;
            if (count == 0 || !types.count(type))
                continue;
            const int64_t slotMs = kDayMs / count;
            for (int i = 0; i < count; ++i) {
                // Alarms of one type are spread evenly over the day, and each type is shifted by
                // kind*7 s within its slots.
                const int64_t timeMs = firstDay + day * kDayMs + i * slotMs + kind * 7000;
                // Both bounds are inclusive here, unlike in sections and events.
                if (timeMs < fromMs || timeMs > toMs)
                    continue;
                char id[64];
                // The id is A, then the time in ms padded to 13 digits, then a 2-digit kind. For
                // example, time 1700000000000 with kind 2 gives A170000000000002, so while times
                // have 13 digits, ids compare like times.
                std::snprintf(id, sizeof(id), "A%013lld%02d", static_cast<long long>(timeMs), kind);
                // Every other alarm of a type, starting with the first, is marked cloud.
                result.push_back({ id, timeMs, type, i % 2 == 0 });
            }
        }
    }
    // Sorting ids descending puts the newest first, with the higher kind first at equal times.
    std::sort(result.begin(), result.end(), [](const Alarm& a, const Alarm& b) { return a.id > b.id; });
    return result;
}

QJsonObject DemoDeviceRecords::capabilities(const std::string& macId) const
{
    const Device* device = find(macId);
    // Unknown devices give an empty object, as in config and hardware.
    return device ? device->capabilities : QJsonObject();
}

QJsonObject DemoDeviceRecords::config(const std::string& macId) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const Device* device = find(macId);
    return device ? device->config : QJsonObject();
}

QJsonObject DemoDeviceRecords::hardware(const std::string& macId) const
{
    const Device* device = find(macId);
    return device ? device->hardware : QJsonObject();
}

bool DemoDeviceRecords::applyConfig(const std::string& macId, const QJsonObject& change)
{
    // An empty change or an unknown quality is rejected before the lock is taken.
    if (change.isEmpty() || !qualitiesKnown(change))
        return false;
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(macId);
    if (it == m_devices.end())
        return false;
    // The stored config becomes the recursive merge, so members the change omits are kept.
    it->second.config = merged(it->second.config, change);
    return true;
}

bool DemoDeviceRecords::hasOrder(const std::string& macId) const
{
    const Device* device = find(macId);
    return device && device->order;
}

std::string DemoDeviceRecords::name(const std::string& macId) const
{
    // Returns a copy under the lock because rename can change the name from another request.
    std::lock_guard<std::mutex> lock(m_mutex);
    const Device* device = find(macId);
    return device ? device->name : std::string();
}

void DemoDeviceRecords::rename(const std::string& macId, const std::string& name)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_devices.find(macId);
    // An unknown MAC id is ignored; the rename route checks ownership before calling.
    if (it != m_devices.end())
        it->second.name = name;
}

DemoDeviceRecords::ContentCheck DemoDeviceRecords::contentCheck(const std::string& phone) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_contentChecks.find(phone);
    // -1 marks an account with no check in the fixture.
    return it == m_contentChecks.end() ? ContentCheck { -1, {}, {} } : it->second;
}

void DemoDeviceRecords::commitContent(const std::string& phone, const std::string& content)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // operator[] creates a check for a phone the fixture lacks, leaving its contentEnable empty.
    ContentCheck& check = m_contentChecks[phone];
    // A new text is under review (0); the approved one stays until then.
    check.checkResult = 0;
    check.latestContent = content;
}

QJsonObject DemoDeviceRecords::entrance(const std::string& branchId) const
{
    // An unknown branch yields an empty object.
    return m_entrances.value(QString::fromStdString(branchId)).toObject();
}

} // namespace democloud
