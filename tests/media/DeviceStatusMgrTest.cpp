/*
 * Tests two device-status registries, KVDeviceStatusMgr and ZRDeviceStatusMgr, through their
 * shared DeviceStatusMgrBase interface. Each one holds entries keyed by device id, with a window,
 * a player pointer and a status, and calls injected replay handlers when a waiting device comes
 * online or is replayed. Both registries are process-wide singletons. SetUp therefore clears them
 * and installs handlers that write to this fixture's `calls` and `stops`. TearDown empties the
 * handlers before clearing, so that a later test never reaches a destroyed fixture through a
 * captured `this`.
 */
#include "media/KVDeviceStatusMgr.h"
#include "media/ZRDeviceStatusMgr.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// One handler invocation: `kind` is "sd" for the first handler and "zr" for the second, followed
// by the device id and the window that was passed.
struct ReplayCall {
    QString kind;
    QString id;
    int window;
};

class DeviceStatusMgrTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Both registries are handled through the base pointer, so the same reset and the same
        // three handlers apply to each.
        for (DeviceStatusMgrBase* registry :
            { static_cast<DeviceStatusMgrBase*>(&kv), static_cast<DeviceStatusMgrBase*>(&zr) }) {
            registry->clear();
            // Handler order is first, second, then stop. In these tests the KV registry's online
            // replay reaches the first handler and the ZR registry's replay() reaches the second.
            registry->setReplayHandlers(
                [this](const QString& id, int w) {
                    calls.push_back({ "sd", id, w });
                },
                [this](const QString& id, int w) {
                    calls.push_back({ "zr", id, w });
                },
                [this] { ++stops; });
        }
    }
    void TearDown() override
    {
        // The lambdas capture `this`, and the singletons outlive the fixture, so the handlers are
        // emptied first.
        kv.setReplayHandlers({}, {}, {});
        zr.setReplayHandlers({}, {}, {});
        kv.clear();
        zr.clear();
    }

    // References to singletons, which is why entries would carry over between tests without the
    // clear() calls in SetUp.
    KVDeviceStatusMgr& kv = Base::CSingleton<KVDeviceStatusMgr>::Instance();
    ZRDeviceStatusMgr& zr = Base::CSingleton<ZRDeviceStatusMgr>::Instance();
    std::vector<ReplayCall> calls;
    int stops = 0;
    // Only its address is used, as a non-null player pointer. The value itself is never read.
    int handle = 0;
};

TEST_F(DeviceStatusMgrTest, AddRefusesIncompleteEntries)
{
    struct Case {
        QString id;
        int window;
        void* player;
    };
    // Each case leaves one field incomplete: an empty id, a null player, or a negative window. A
    // window of 0 is accepted further down.
    const Case refused[] = { { "", 0, &handle }, { "A", 0, nullptr }, { "A", -1, &handle }, { "A", -2, &handle } };
    for (const Case& c : refused) {
        EXPECT_FALSE(kv.addDevice(c.id, c.window, c.player, 0));
        EXPECT_FALSE(kv.contains("A"));
    }
    EXPECT_TRUE(kv.addDevice("A", 0, &handle, 0));
    EXPECT_TRUE(kv.contains("A"));
    EXPECT_FALSE(kv.contains(""));
    EXPECT_FALSE(zr.contains("A")); // the two registries are separate
}

TEST_F(DeviceStatusMgrTest, LatestStartDecidesTheWindow)
{
    // Adding an id a second time replaces its entry. Status 1 marks it as waiting, so the online
    // report replays it with the later window, 9.
    ASSERT_TRUE(kv.addDevice("A", 2, &handle, 1));
    ASSERT_TRUE(kv.addDevice("A", 9, &handle, 1));
    kv.onDeviceOnline("A", 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].window, 9);
}

TEST_F(DeviceStatusMgrTest, OnlineReportReplaysOnlyAWaitingDeviceOnce)
{
    // Status 0 means not waiting, so the first online report replays nothing.
    ASSERT_TRUE(kv.addDevice("A", 4, &handle, 0));
    kv.onDeviceOnline("A", 0);
    EXPECT_TRUE(calls.empty());

    EXPECT_TRUE(kv.updateStatus("A", 1));
    // After updateStatus sets 1, the report replays once and resets the status to 0. That reset is
    // why the third report adds no call.
    kv.onDeviceOnline("A", 0);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "sd");
    EXPECT_EQ(calls[0].id, "A");
    EXPECT_EQ(calls[0].window, 4);
    EXPECT_EQ(kv.entry("A").status, 0);

    kv.onDeviceOnline("A", 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_FALSE(kv.updateStatus("B", 1));
}

TEST_F(DeviceStatusMgrTest, RemovedOrClearedDevicesAreNeverReplayed)
{
    ASSERT_TRUE(kv.addDevice("A", 1, &handle, 1));
    ASSERT_TRUE(kv.addDevice("B", 2, &handle, 1));
    // removeDevice returns true only for an entry that exists, so a second removal and an empty id
    // both return false.
    EXPECT_TRUE(kv.removeDevice("A"));
    EXPECT_FALSE(kv.removeDevice("A"));
    EXPECT_FALSE(kv.removeDevice(""));
    kv.onDeviceOnline("A", 0);
    kv.clear();
    kv.onDeviceOnline("B", 0);
    EXPECT_TRUE(calls.empty());
}

TEST_F(DeviceStatusMgrTest, ReplayAsksTheCoreWithTheRegisteredWindow)
{
    // Replaying an unknown id does nothing. Once the id is added, replay passes the registered
    // window to the second handler.
    zr.replay("A");
    EXPECT_TRUE(calls.empty());
    ASSERT_TRUE(zr.addDevice("A", 6, &handle, 1));
    zr.replay("A");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].kind, "zr");
    EXPECT_EQ(calls[0].window, 6);

    // stopReplay only invokes the stop handler, once per call.
    zr.stopReplay();
    EXPECT_EQ(stops, 1);
    EXPECT_TRUE(zr.contains("A")); // stopping the timer leaves the registry alone
}

TEST_F(DeviceStatusMgrTest, HandlerMayCallBackIntoTheRegistry)
{
    // The core's replay registers the device again; the registry must not be locked then.
    kv.setReplayHandlers([this](const QString& id, int w) { kv.addDevice(id, w, &handle, 0); }, {}, {});
    // Re-adding from inside the handler, with status 0 and the same window, has to complete for
    // the entry to read window 3 afterwards.
    ASSERT_TRUE(kv.addDevice("A", 3, &handle, 1));
    kv.onDeviceOnline("A", 0);
    EXPECT_EQ(kv.entry("A").window, 3);
}

} // namespace
