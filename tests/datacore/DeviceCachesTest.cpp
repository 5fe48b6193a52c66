/*
 * Unit tests for three device-state stores: a cache of per-device-id flags and cloud status, a set
 * of global free functions that mark devices and track one selected key, and a process-wide
 * singleton holding two string maps and named string lists. The cache tests check defaults for
 * unseen ids, that each flag is kept apart, overwrites, and writes from several threads. The mark
 * tests rely on their fixture clearing the global marks before and after each case. The singleton
 * tests check that repeated calls and separate threads all get the same instance.
 */
#include "datacore/DeviceInfoCache.h"
#include "datacore/DeviceMarks.h"
#include "datacore/ZRDeviceCacheManager.h"

#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Unseen ids read as false and zero. Flags are kept per id and per kind, so setting talk on "a"
// leaves its face-detect flag false. A later set replaces the earlier value.
TEST(DeviceInfoCache, DefaultsAndOverwrites)
{
    DeviceInfoCache cache;
    EXPECT_FALSE(cache.isTalk("never"));
    EXPECT_FALSE(cache.isPtz("never"));
    EXPECT_FALSE(cache.isFaceDetect("never"));
    EXPECT_EQ(cache.cloudStatus("never"), 0);

    cache.setTalk("a", true);
    cache.setPtz("a", true);
    cache.setFaceDetect("b", true);
    cache.setCloudStatus("a", 7);
    EXPECT_TRUE(cache.isTalk("a"));
    EXPECT_TRUE(cache.isPtz("a"));
    EXPECT_FALSE(cache.isFaceDetect("a"));
    EXPECT_TRUE(cache.isFaceDetect("b"));
    EXPECT_FALSE(cache.isTalk("b"));
    EXPECT_EQ(cache.cloudStatus("a"), 7);
    cache.setTalk("a", false);
    cache.setCloudStatus("a", 2);
    EXPECT_FALSE(cache.isTalk("a"));
    EXPECT_EQ(cache.cloudStatus("a"), 2);
}

// Four threads each write 500 distinct ids such as "2-321", so no key is shared between threads.
// After the joins, spot checks on the last id of thread 3 and a middle id of thread 2 must see the
// values written.
TEST(DeviceInfoCache, WritersOnManyThreads)
{
    DeviceInfoCache cache;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&cache, t] {
            for (int i = 0; i < 500; ++i) {
                const QString id = QStringLiteral("%1-%2").arg(t).arg(i);
                cache.setPtz(id, true);
                cache.setCloudStatus(id, i);
            }
        });
    }
    for (auto& thread : threads)
        thread.join();
    EXPECT_TRUE(cache.isPtz("3-499"));
    EXPECT_EQ(cache.cloudStatus("2-321"), 321);
}

// The marks are global state shared by every test in the binary. Clearing them on both sides of
// each case keeps one test's selection or current key from leaking into the next.
class DeviceMarksTest : public ::testing::Test {
protected:
    void SetUp() override { ClearDeviceMarks(); }
    void TearDown() override { ClearDeviceMarks(); }
};

// Selecting a known key deselects the previous one. An empty key leaves the current selection in
// place, and a key never marked is never reported selected.
TEST_F(DeviceMarksTest, SelectionMovesBetweenKnownKeys)
{
    SetDeviceMark("A", false);
    SetDeviceMark("B", false);
    SetSelectedDeviceMark("A");
    EXPECT_TRUE(IsDeviceSelectedMark("A"));
    SetSelectedDeviceMark("B");
    EXPECT_FALSE(IsDeviceSelectedMark("A"));
    EXPECT_TRUE(IsDeviceSelectedMark("B"));
    SetSelectedDeviceMark("");
    EXPECT_TRUE(IsDeviceSelectedMark("B"));
    EXPECT_FALSE(IsDeviceSelectedMark("unknown"));
}

// Selecting a key absent from the map still records it as current. While it is current, selecting
// the known "B" does not take effect; only ClearDeviceMarks lets a later selection work again.
TEST_F(DeviceMarksTest, AnUnknownCurrentKeyBlocksUntilCleared)
{
    SetDeviceMark("B", false);
    SetSelectedDeviceMark("A"); // not in the map, but becomes the current key
    SetSelectedDeviceMark("B");
    EXPECT_FALSE(IsDeviceSelectedMark("B"));
    ClearDeviceMarks();
    SetDeviceMark("B", false);
    SetSelectedDeviceMark("B");
    EXPECT_TRUE(IsDeviceSelectedMark("B"));
}

// ClearSelectedDeviceMark unselects "A" but keeps the current key. Selecting "B" afterwards still
// works and does not reselect "A".
TEST_F(DeviceMarksTest, ClearingTheSelectionKeepsTheCurrentKey)
{
    SetDeviceMark("A", false);
    SetDeviceMark("B", false);
    SetSelectedDeviceMark("A");
    ClearSelectedDeviceMark();
    EXPECT_FALSE(IsDeviceSelectedMark("A"));
    SetSelectedDeviceMark("B");
    EXPECT_FALSE(IsDeviceSelectedMark("A"));
    EXPECT_TRUE(IsDeviceSelectedMark("B"));
}

// The manager is a singleton, so values written here persist into any later test that uses the
// same keys. insert overwrites, value and valueA read separate maps, and a missing key gives an
// empty string. A list starts empty, keeps append order and is empty again after clearList.
TEST(ZRDeviceCacheManager, MapsAndLists)
{
    ZRDeviceCacheManager* manager = ZRDeviceCacheManager::Instance();
    EXPECT_EQ(manager, ZRDeviceCacheManager::Instance());
    manager->insert("k", "v1");
    manager->insert("k", "v2");
    EXPECT_EQ(manager->value("k"), QStringLiteral("v2"));
    EXPECT_EQ(manager->valueA("k"), QString()); // the two maps are apart
    manager->insertA("k", "a");
    EXPECT_EQ(manager->valueA("k"), QStringLiteral("a"));
    EXPECT_EQ(manager->value("missing"), QString());

    EXPECT_TRUE(manager->list("l").isEmpty());
    manager->appendToList("l", "x");
    manager->appendToList("l", "y");
    EXPECT_EQ(manager->list("l"), QStringList({ "x", "y" }));
    manager->clearList("l");
    EXPECT_TRUE(manager->list("l").isEmpty());
}

// Eight threads each store the pointer they get into their own slot, so no slot is written twice.
// After joining, every slot must equal the main thread's instance, which fails if concurrent first
// calls built separate instances.
TEST(ZRDeviceCacheManager, OneInstanceForAllThreads)
{
    std::vector<ZRDeviceCacheManager*> seen(8, nullptr);
    std::vector<std::thread> threads;
    for (int t = 0; t < 8; ++t)
        threads.emplace_back([&seen, t] { seen[std::size_t(t)] = ZRDeviceCacheManager::Instance(); });
    for (auto& thread : threads)
        thread.join();
    for (ZRDeviceCacheManager* instance : seen)
        EXPECT_EQ(instance, ZRDeviceCacheManager::Instance());
}

} // namespace
