// The record list: how pushes of both forms are read, and what each list
// operation leaves behind and announces.
#include "FireAlarmTestSupport.h"

#include "foundation/CSignalCtrlMsg.h"
#include "tests/support/ScopedTimeZone.h"

#include <QDataWidgetMapper>
#include <QDateTime>
#include <QJsonArray>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <optional>

using namespace vntest;

namespace {

// Parses the time texts read back from ColTimeText in expectTimeTextNow. It is the same layout as
// the expected texts in the read cases, such as "2023-11-15 06:13:20".
const QString kTimeFormat = QStringLiteral("yyyy-MM-dd hh:mm:ss");

// Every announcement as "<index>/<total> <name>"; the name must follow its counter at once.
class Announcements {
public:
    // Listens on the shared singleton. signalEnableBtns only stores "<index>/<total>" as pending.
    // signalChangeDeviceName joins the pending counter to the name and clears it. A name that
    // arrives with no counter before it is recorded as "name without counter". So a wrong signal
    // order shows up as a mismatch in the expected list, not as a silent pass.
    Announcements()
    {
        FireAlarmInfos& alarms = FireAlarmInfos::Instance();
        // Each connection is kept so the destructor can detach it. The singleton outlives every
        // Announcements object, and the lambdas capture this.
        m_connections << QObject::connect(&alarms, &FireAlarmInfos::signalEnableBtns,
            [this](int index, int total) { m_pending = QStringLiteral("%1/%2").arg(index).arg(total); });
        m_connections << QObject::connect(&alarms, &FireAlarmInfos::signalChangeDeviceName, [this](QString name) {
            m_seen << (m_pending.isEmpty() ? QStringLiteral("name without counter")
                                           : m_pending + QLatin1Char(' ') + name);
            m_pending.clear();
        });
    }
    // Detaching here lets a test scope the recorder in a block, so signals raised after the block
    // are not recorded.
    ~Announcements()
    {
        for (const auto& connection : m_connections)
            QObject::disconnect(connection);
    }
    // A counter with no name after it is reported as "<counter> alone". For example, a lone
    // signalEnableBtns(1, 3) adds "1/3 alone", which fails any expectation that lists only paired
    // entries.
    QStringList seen() const { return m_pending.isEmpty() ? m_seen : m_seen + QStringList { m_pending + " alone" }; }

private:
    QList<QMetaObject::Connection> m_connections;
    // Holds the counter waiting for its name; empty means no counter is waiting.
    QString m_pending;
    QStringList m_seen;
};

// FireAlarmInfos::Instance() keeps its rows between tests in the same process. So the list is
// emptied both before and after each test.
class FireAlarmInfosTest : public ::testing::Test {
protected:
    void SetUp() override { FireAlarmInfos::Instance().Clear(); }
    void TearDown() override { FireAlarmInfos::Instance().Clear(); }
};

// One push and the expected cells of the single row it makes. kind is the record form as text: "0"
// for form A, "1" for form B.
struct ReadCase {
    const char* name;
    const char* timeZone;
    QJsonObject push;
    QString kind;
    QString deviceName;
    QString key;
    std::optional<QString> millis; // none: the time of receipt
    QString timeText;
    QString content;
};

TEST_F(FireAlarmInfosTest, ReadsBothRecordForms)
{
    // Every field that form A reads has a non-text JSON type here. The expected row has empty
    // name, key, time and content, so such values read as empty text.
    QJsonObject otherTypes { { "mac", 12 }, { "deviceName", true }, { "alarmTime", QJsonValue() },
        { "alarmContent", QJsonObject { { "a", "b" } } } };
    // A "type" that is a number, or an empty string, still reads as form A (kind "0"). Only a
    // non-empty text type selects form B.
    QJsonObject typeNotText = fireAlarmA("k1", "Hall");
    typeNotText.insert("type", 7);
    QJsonObject typeEmpty = fireAlarmA("k1", "Hall");
    typeEmpty.insert("type", "");
    // Form B joins orgName and macName with one space even when either is missing. Both missing
    // gives " ", and a missing organisation gives " Kitchen".
    QJsonObject namesMissing = fireAlarmB("k2", "", "");
    namesMissing.remove("orgName");
    namesMissing.remove("macName");
    QJsonObject orgMissing = fireAlarmB("k2", "", "Kitchen");
    orgMissing.remove("orgName");

    // Form A keeps its alarmTime text as sent, even when it is no time, and stores the receipt
    // time as its milliseconds. Form B turns eventTime text "1700000000000" (2023-11-14 22:13:20
    // UTC) into "2023-11-15 06:13:20", eight hours on, under both UTC and Asia/Shanghai. So the
    // shown time uses a fixed UTC+8 offset, not the local zone. A JSON number or non-decimal text
    // gives millis "0", which shows as "1970-01-01 08:00:00".
    const ReadCase cases[] = {
        { "form A", "Asia/Shanghai", fireAlarmA("k1", "Hall", "not a time at all", "烟雾"), "0", "Hall", "k1",
            std::nullopt, "not a time at all", "烟雾" },
        { "form A, empty type", "Asia/Shanghai", typeEmpty, "0", "Hall", "k1", std::nullopt, "2024-03-01 10:20:30",
            "Smoke" },
        { "form A, type that is no text", "UTC", typeNotText, "0", "Hall", "k1", std::nullopt, "2024-03-01 10:20:30",
            "Smoke" },
        { "form A, values of other JSON types", "UTC", otherTypes, "0", "", "", std::nullopt, "", "" },
        { "form B at UTC+8", "Asia/Shanghai", fireAlarmB("k2", "Shop", "Kitchen"), "1", "Shop Kitchen", "k2",
            QString("1700000000000"), "2023-11-15 06:13:20", "Smoke" },
        { "form B at UTC, on the devices' clock", "UTC", fireAlarmB("k2", "Shop", "Kitchen"), "1", "Shop Kitchen", "k2",
            QString("1700000000000"), "2023-11-15 06:13:20", "Smoke" },
        { "form B, time as a JSON number", "Asia/Shanghai", fireAlarmB("k2", "Shop", "Kitchen", 1700000000000.0), "1",
            "Shop Kitchen", "k2", QString("0"), "1970-01-01 08:00:00", "Smoke" },
        { "form B, time not decimal", "UTC", fireAlarmB("k2", "Shop", "Kitchen", "17e11"), "1", "Shop Kitchen", "k2",
            QString("0"), "1970-01-01 08:00:00", "Smoke" },
        { "form B, both names missing", "UTC", namesMissing, "1", " ", "k2", QString("1700000000000"),
            "2023-11-15 06:13:20", "Smoke" },
        { "form B, organisation missing", "UTC", orgMissing, "1", " Kitchen", "k2", QString("1700000000000"),
            "2023-11-15 06:13:20", "Smoke" },
    };
    // Each case runs on an emptied list under its own time zone, so no case sees another's row or
    // zone.
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedTimeZone zone(c.timeZone);
        FireAlarmInfos& alarms = FireAlarmInfos::Instance();
        alarms.Clear();
        Announcements announced;
        // Bracketing the call gives the window that a form-A receipt time must fall in.
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        alarms.setAlarmInfos(c.push);
        const qint64 after = QDateTime::currentMSecsSinceEpoch();

        // ASSERT ends this case when no row was made, since every cell read below assumes row 0.
        ASSERT_EQ(alarms.model()->rowCount(), 1);
        EXPECT_EQ(cellText(0, FireAlarmInfos::ColKind), c.kind);
        EXPECT_EQ(cellText(0, FireAlarmInfos::ColDeviceName), c.deviceName);
        EXPECT_EQ(cellText(0, FireAlarmInfos::ColDeviceKey), c.key);
        EXPECT_EQ(cellText(0, FireAlarmInfos::ColTimeText), c.timeText);
        EXPECT_EQ(cellText(0, FireAlarmInfos::ColContent), c.content);
        const QString millis = cellText(0, FireAlarmInfos::ColTimeMs);
        if (c.millis) {
            EXPECT_EQ(millis, *c.millis);
        } else {
            EXPECT_GE(millis.toLongLong(), before);
            EXPECT_LE(millis.toLongLong(), after);
        }
        // A push never fills columns 2 to 9. The item pointer stays null rather than pointing at
        // an empty item.
        for (int column : { 2, 3, 4, 5, 6, 7, 8, 9 })
            EXPECT_EQ(alarms.model()->item(0, column), nullptr) << "column " << column;
        // A push into an empty list announces exactly one counter-and-name pair, "0/1 <name>".
        EXPECT_EQ(announced.seen(), QStringList { "0/1 " + c.deviceName });
        // currentAlarmType reports the current row's kind as a number, so it must match the kind
        // cell.
        EXPECT_EQ(alarms.currentAlarmType(), c.kind.toInt());
        EXPECT_EQ(alarms.currentColumnText(FireAlarmInfos::ColDeviceKey), c.key);
    }
}

// before builds the starting list without being recorded. action is recorded. keys is the list
// newest first afterwards. currentRow is the expected current row. closes counts
// signalAlarmWgtClose. extra holds further checks, or is null.
struct ListCase {
    const char* name;
    std::function<void(FireAlarmInfos&)> before; // not announced into the results
    std::function<void(FireAlarmInfos&)> action;
    QStringList keys;
    int currentRow;
    QStringList announced;
    int closes;
    std::function<void()> extra;
};

// The row's time text lies within two seconds of now on the devices' clock (UTC+8).
void expectTimeTextNow(int row)
{
    // The parsed text carries no zone. setOffsetFromUtc keeps the date and time and marks them as
    // UTC+8, so the comparison with now works whatever the local zone is. Two seconds allow for
    // the test's own delay.
    QDateTime shown = QDateTime::fromString(cellText(row, FireAlarmInfos::ColTimeText), kTimeFormat);
    ASSERT_TRUE(shown.isValid());
    shown.setOffsetFromUtc(8 * 3600);
    EXPECT_LE(std::llabs(shown.secsTo(QDateTime::currentDateTime())), 2);
}

TEST_F(FireAlarmInfosTest, ListOperationsMoveRowsAndAnnounce)
{
    // keys gives a before step that pushes with pushAlarms, so the first key lands on row 0. then
    // runs two steps in order. at makes a row current.
    const auto keys = [](QStringList list) { return [list](FireAlarmInfos&) { pushAlarms(list); }; };
    const auto then = [](std::function<void(FireAlarmInfos&)> first, std::function<void(FireAlarmInfos&)> second) {
        return [first, second](FireAlarmInfos& alarms) {
            first(alarms);
            second(alarms);
        };
    };
    const auto at = [](int row) { return [row](FireAlarmInfos& alarms) { alarms.setCurrentIndex(row); }; };
    const QStringList four { "r0", "r1", "r2", "r3" };
    const QStringList three { "r0", "r1", "r2" };

    // A repeated key updates its row in place and moves it to the top: kind, millis and content
    // take the new values, but the stored name stays. An empty key, whether mac is missing or
    // macId is empty, is one shared key, so the second push lands on the first row and
    // re-announces "first". A previous step on row 0, or a next step on the last row, announces
    // nothing.
    const ListCase cases[] = {
        { "a push for a listed key moves its row to the top and keeps its name", keys({ "k2", "k1" }),
            [](FireAlarmInfos& alarms) { alarms.setAlarmInfos(fireAlarmB("k1", "Other", "Name", "5", "again")); },
            { "k1", "k2" }, 0, { "0/2 name-k1" }, 0,
            [] {
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColKind), "1");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColTimeMs), "5");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColContent), "again");
                EXPECT_EQ(FireAlarmInfos::Instance().currentAlarmType(), 1);
            } },
        { "a push for a new key makes a fourth row on top", keys(three),
            [](FireAlarmInfos& alarms) { alarms.setAlarmInfos(fireAlarmA("new", "New one")); },
            { "new", "r0", "r1", "r2" }, 0, { "0/4 New one" }, 0, nullptr },
        { "pushes without a key share one row", nullptr,
            [](FireAlarmInfos& alarms) {
                QJsonObject a = fireAlarmA("", "first");
                a.remove("mac");
                alarms.setAlarmInfos(a);
                alarms.setAlarmInfos(fireAlarmB("", "Org", "second"));
            },
            { "" }, 0, { "0/1 first", "0/1 first" }, 0, nullptr },
        { "previous on the newest row does nothing", keys(three), [](FireAlarmInfos& a) { a.slotPrevious(); }, three, 0,
            {}, 0, nullptr },
        { "next walks to the oldest row and stops there", keys(three),
            [](FireAlarmInfos& a) {
                a.slotNext();
                a.slotNext();
                a.slotNext();
            },
            three, 2, { "1/3 name-r1", "2/3 name-r2" }, 0, nullptr },
        { "Remove of a middle row shows the next older one", then(keys(four), at(1)),
            [](FireAlarmInfos& a) { a.Remove(); }, { "r0", "r2", "r3" }, 1, { "1/3 name-r2" }, 0, nullptr },
        { "Remove of the oldest row shows the one before it", then(keys(four), at(3)),
            [](FireAlarmInfos& a) { a.Remove(); }, { "r0", "r1", "r2" }, 2, { "2/3 name-r2" }, 0, nullptr },
        { "Remove of the newest row shows the next one", keys(four), [](FireAlarmInfos& a) { a.Remove(); },
            { "r1", "r2", "r3" }, 0, { "0/3 name-r1" }, 0, nullptr },
        { "Remove of the only row empties the list and closes the views", keys({ "r0" }),
            [](FireAlarmInfos& a) { a.Remove(); }, {}, 0, {}, 1, nullptr },
        { "Remove without a current row does nothing", nullptr,
            [](FireAlarmInfos& a) {
                a.Remove();
                pushAlarms({ "r0", "r1" });
                a.changeIndex(a.model(), a.getMapper(), -1);
                a.changeIndex(nullptr, a.getMapper(), 0);
                a.changeIndex(a.model(), nullptr, 0);
            },
            { "r0", "r1" }, 0, { "0/1 name-r1", "0/2 name-r0" }, 0, nullptr },
        { "Clear empties the list; Reflash then does nothing", keys(three),
            [](FireAlarmInfos& a) {
                a.Clear();
                a.Reflash();
            },
            {}, -1, {}, 0,
            [] {
                EXPECT_EQ(FireAlarmInfos::Instance().currentAlarmType(), 0);
                EXPECT_EQ(FireAlarmInfos::Instance().currentColumnText(FireAlarmInfos::ColDeviceName), QString());
            } },
        { "Reflash and an index out of range re-announce the current row", then(keys(three), at(2)),
            [](FireAlarmInfos& a) {
                a.Reflash();
                a.setCurrentIndex(-1);
                a.setCurrentIndex(3);
            },
            three, 2, { "2/3 name-r2", "2/3 name-r2", "2/3 name-r2" }, 0, nullptr },
        { "log-out empties the list; the next push is the first again", then(keys(three), at(2)),
            [](FireAlarmInfos& a) {
                emit CSignalCtrlMsg::Instance().signalLogout();
                a.Reflash();
                a.slotNext();
                a.setAlarmInfos(fireAlarmA("k", "After"));
            },
            { "k" }, 0, { "0/1 After" }, 0, nullptr },
        { "opening an unlisted detector adds its row on top", keys({ "r0" }),
            [](FireAlarmInfos& a) { a.attachmentDevice("dev", "Detector"); }, { "dev", "r0" }, 0, { "0/2 Detector" }, 0,
            [] {
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColKind), "");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColTimeMs), "");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColContent), "查看告警信息");
                expectTimeTextNow(0);
                EXPECT_EQ(FireAlarmInfos::Instance().currentAlarmType(), 0);
            } },
        { "opening a listed detector moves its row and changes only time and content",
            [](FireAlarmInfos& a) {
                a.setAlarmInfos(fireAlarmB("r1", "Org", "Det", "42", "Fire"));
                pushAlarms({ "r0" });
            },
            [](FireAlarmInfos& a) { a.attachmentDevice("r1", "Renamed"); }, { "r1", "r0" }, 0, { "0/2 Org Det" }, 0,
            [] {
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColKind), "1");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColTimeMs), "42");
                EXPECT_EQ(cellText(0, FireAlarmInfos::ColContent), "查看告警信息");
                expectTimeTextNow(0);
            } },
    };
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.name);
        FireAlarmInfos& alarms = FireAlarmInfos::Instance();
        // The cases share the singleton, so each one starts from an empty list.
        alarms.Clear();
        if (c.before)
            c.before(alarms);
        int closes = 0;
        // The watch is connected after before has run, so only closes caused by action are
        // counted.
        const auto closeWatch = QObject::connect(
            &CSignalCtrlMsg::Instance(), &CSignalCtrlMsg::signalAlarmWgtClose, [&closes] { ++closes; });
        {
            // Created after before has run, so only the action's announcements reach the
            // comparison. The block ends the recording before the list checks below.
            Announcements announced;
            c.action(alarms);
            EXPECT_EQ(announced.seen(), c.announced);
        }
        QObject::disconnect(closeWatch);
        EXPECT_EQ(alarmKeys(), c.keys);
        EXPECT_EQ(alarms.currentRow(), c.currentRow);
        EXPECT_EQ(closes, c.closes);
        if (c.extra)
            c.extra();
    }
}

} // namespace
