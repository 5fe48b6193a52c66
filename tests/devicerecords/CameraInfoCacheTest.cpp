/*
 * Exercises the process-wide camera record cache through its free functions. SetUp and TearDown
 * both clear it, so each test starts empty. Records are built with only an id, factory type and
 * name, and idsOf compares stored ids in the order they are returned. The tests fix the cache's
 * contract: when the factory type reads -1 and when it reads 0, when a lookup inserts a record,
 * that empty ids are ignored, that records come back in id order, and that updaters touch only
 * records already present. Further tests cover shared-camera rules and fields kept only for
 * factory type 3, and the last one drives the cache from six threads at once.
 */
#include "devicerecords/CameraInfoCache.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <atomic>
#include <thread>
#include <vector>

namespace {

// Only id, factory type and name are set; every other field keeps CameraInfo's default, which some
// tests compare against.
CameraInfo record(const QString& id, qint32 kind, const QString& name = QStringLiteral("cam"))
{
    CameraInfo info;
    info.deviceId = id;
    info.factoryType = kind;
    info.name = name;
    return info;
}

// Keeps the order GetAllCameraInfo returns, so comparing the lists checks order as well as
// content.
QStringList idsOf(const std::vector<CameraInfo>& records)
{
    QStringList ids;
    for (const CameraInfo& info : records)
        ids << info.deviceId;
    return ids;
}

class CameraInfoCacheTest : public ::testing::Test {
protected:
    // Clearing on both sides keeps the shared cache empty when a test starts, even after an
    // earlier test stopped partway.
    void SetUp() override { ClearCameraInfo(); }
    void TearDown() override { ClearCameraInfo(); }
};

TEST_F(CameraInfoCacheTest, FactoryTypeTellsEmptyCacheFromAbsentId)
{
    // With the cache empty an unknown id reads -1, but once any record exists the same unknown id
    // reads 0. An empty id reads -1 in both states.
    EXPECT_EQ(GetCameraFactoryType(QStringLiteral("x")), -1);
    SetCameraInfo(QStringLiteral("a"), record(QStringLiteral("a"), 3));
    EXPECT_EQ(GetCameraFactoryType(QStringLiteral("a")), 3);
    EXPECT_EQ(GetCameraFactoryType(QStringLiteral("x")), 0);
    EXPECT_EQ(GetCameraFactoryType(QString()), -1);
}

TEST_F(CameraInfoCacheTest, GetInsertsDefaultRecordButFindDoesNot)
{
    CameraInfo found;
    found.name = QStringLiteral("untouched");
    // A miss returns false, leaves the out record as it was and stores nothing, so the cache is
    // still empty afterwards.
    EXPECT_FALSE(FindCameraInfo(QStringLiteral("ghost"), &found));
    EXPECT_EQ(found.name, QStringLiteral("untouched"));
    EXPECT_TRUE(GetAllCameraInfo().empty());

    // Unlike Find, a miss here inserts a default record under that id (factoryType 0, empty name)
    // and returns it, so the Find after it succeeds.
    const CameraInfo made = GetCameraInfo(QStringLiteral("ghost"));
    EXPECT_EQ(made.deviceId, QStringLiteral("ghost"));
    EXPECT_EQ(made.factoryType, 0);
    EXPECT_TRUE(made.name.isEmpty());
    EXPECT_EQ(idsOf(GetAllCameraInfo()), QStringList { QStringLiteral("ghost") });
    EXPECT_TRUE(FindCameraInfo(QStringLiteral("ghost"), &found));
    EXPECT_TRUE(found.name.isEmpty());
}

TEST_F(CameraInfoCacheTest, EmptyIdIsNeverStored)
{
    // Each call gets an empty id and none may create a record. Find also accepts a null out
    // pointer here.
    SetCameraInfo(QString(), record(QString(), 3));
    EXPECT_TRUE(GetCameraInfo(QString()).deviceId.isEmpty());
    RemoveCameraInfo(QString());
    UpdateCameraJwToken(QString(), QStringLiteral("t"));
    EXPECT_TRUE(GetAllCameraInfo().empty());
    EXPECT_FALSE(FindCameraInfo(QString(), nullptr));
}

TEST_F(CameraInfoCacheTest, AllRecordsComeInIdOrderAndSetOverwritesWhole)
{
    // Inserted as m3, a1, z9, b2, they must come back sorted as a1, b2, m3, z9.
    for (const char* id : { "m3", "a1", "z9", "b2" })
        SetCameraInfo(QLatin1String(id), record(QLatin1String(id), 3));
    EXPECT_EQ(idsOf(GetAllCameraInfo()), (QStringList { "a1", "b2", "m3", "z9" }));

    // The second Set replaces the whole record rather than merging: factoryType goes from 3 to 0,
    // and the new quality list and name are kept.
    CameraInfo replaced = record(QStringLiteral("b2"), 0, QStringLiteral("new"));
    replaced.videoQualities = { ZR_VIDEO_QUALITY_HD };
    SetCameraInfo(QStringLiteral("b2"), replaced);
    const CameraInfo read = GetCameraInfo(QStringLiteral("b2"));
    EXPECT_EQ(read.name, QStringLiteral("new"));
    EXPECT_EQ(read.factoryType, 0);
    EXPECT_EQ(read.videoQualities, QList<ZR_VIDEO_QUALITY_E> { ZR_VIDEO_QUALITY_HD });
}

TEST_F(CameraInfoCacheTest, UpdatersTouchOnlyPresentRecords)
{
    SetCameraInfo(QStringLiteral("a"), record(QStringLiteral("a"), 3));
    UpdateCameraJwToken(QStringLiteral("a"), QStringLiteral("jw"));
    // Each updater is also called for "b", which was never stored. Afterwards "a" is still the
    // only record, and the status for "b" reads 0.
    UpdateCameraJwToken(QStringLiteral("b"), QStringLiteral("jw"));
    SetCameraName(QStringLiteral("a"), QStringLiteral("renamed"));
    SetCameraName(QStringLiteral("b"), QStringLiteral("renamed"));
    SetCameraStatus(QStringLiteral("a"), 7);
    SetCameraStatus(QStringLiteral("b"), 7);

    EXPECT_EQ(idsOf(GetAllCameraInfo()), QStringList { QStringLiteral("a") });
    const CameraInfo a = GetCameraInfo(QStringLiteral("a"));
    EXPECT_EQ(a.jwtoken, QStringLiteral("jw"));
    EXPECT_EQ(a.name, QStringLiteral("renamed"));
    EXPECT_EQ(GetCameraStatus(QStringLiteral("a")), 7);
    EXPECT_EQ(GetCameraStatus(QStringLiteral("b")), 0);

    RemoveCameraInfo(QStringLiteral("a"));
    EXPECT_TRUE(GetAllCameraInfo().empty());
}

TEST_F(CameraInfoCacheTest, SharedCameraCases)
{
    struct Case {
        qint32 kind;
        const char* shareStatus;
        qint32 shareFlag;
        bool shared;
    };
    // Factory type 0 counts as shared only when shareStatus is exactly "3" ("03" and "3 " fail),
    // whatever the flag. Type 3 counts only when shareFlag is 1, whatever the status.
    const Case cases[] = {
        { 0, "3", 0, true },
        { 0, "03", 0, false },
        { 0, "3 ", 0, false },
        { 0, "", 1, false },
        { 3, "", 1, true },
        { 3, "3", 0, false },
        { 3, "", 2, false },
    };
    for (const Case& c : cases) {
        // Each case starts from an empty cache, so one case's record cannot decide the next.
        ClearCameraInfo();
        CameraInfo info = record(QStringLiteral("d"), c.kind);
        info.shareStatus = QLatin1String(c.shareStatus);
        info.shareFlag = c.shareFlag;
        SetCameraInfo(QStringLiteral("d"), info);
        EXPECT_EQ(IsSharedCamera(QStringLiteral("d")), c.shared)
            << "kind " << c.kind << " status '" << c.shareStatus << "' flag " << c.shareFlag;
    }
    EXPECT_FALSE(IsSharedCamera(QStringLiteral("absent")));
    EXPECT_FALSE(IsSharedCamera(QString()));
}

TEST_F(CameraInfoCacheTest, BoxNumberAndProductIdOnlyForSecondPlatform)
{
    SetCameraInfo(QStringLiteral("sdk"), record(QStringLiteral("sdk"), 0));
    SetCameraInfo(QStringLiteral("zr"), record(QStringLiteral("zr"), 3));
    // The setters are applied to a type-0 record, a type-3 record and an absent id. Only "zr"
    // (type 3) keeps the values, "sdk" keeps empty fields, and "absent" is not created, which
    // leaves two records.
    for (const char* id : { "sdk", "zr", "absent" }) {
        SetCameraBoxNumber(QLatin1String(id), QStringLiteral("box"));
        SetCameraProductId(QLatin1String(id), QStringLiteral("prod"));
    }
    EXPECT_EQ(GetCameraBoxNumber(QStringLiteral("zr")), QStringLiteral("box"));
    EXPECT_EQ(GetCameraProductId(QStringLiteral("zr")), QStringLiteral("prod"));
    EXPECT_TRUE(GetCameraInfo(QStringLiteral("sdk")).boxNumber.isEmpty());
    EXPECT_TRUE(GetCameraInfo(QStringLiteral("sdk")).productId.isEmpty());
    EXPECT_TRUE(GetCameraBoxNumber(QStringLiteral("sdk")).isEmpty());
    EXPECT_TRUE(GetCameraProductId(QStringLiteral("absent")).isEmpty());
    EXPECT_EQ(GetAllCameraInfo().size(), 2u);
}

// Readers and writers on several threads; run under a sanitizer build to
// see races. Every record read must be one that some writer wrote whole.
TEST_F(CameraInfoCacheTest, ConcurrentReadersAndWritersSeeWholeRecords)
{
    // Three writers cycle over dev0 to dev6, writing name "n<w>" with a matching token, and remove
    // or clear now and then. Three readers count every record that looks partly written.
    constexpr int kRounds = 2000;
    std::atomic<int> torn { 0 };
    std::vector<std::thread> threads;
    for (int w = 0; w < 3; ++w) {
        threads.emplace_back([w] {
            for (int i = 0; i < kRounds; ++i) {
                const QString id = QStringLiteral("dev%1").arg(i % 7);
                CameraInfo info = record(id, 3, QStringLiteral("n%1").arg(w));
                info.jwtoken = info.name; // readers check the pair matches
                SetCameraInfo(id, info);
                UpdateCameraJwToken(id, info.name);
                SetCameraBoxNumber(id, info.name);
                if (i % 50 == 0)
                    RemoveCameraInfo(id);
                if (i % 500 == 0)
                    ClearCameraInfo();
            }
        });
    }
    for (int r = 0; r < 3; ++r) {
        threads.emplace_back([&torn] {
            for (int i = 0; i < kRounds; ++i) {
                for (const CameraInfo& info : GetAllCameraInfo()) {
                    // Every writer's name and token start with 'n', so only a record with an empty
                    // id or name, or a token without that prefix, shows a partial write.
                    if (info.deviceId.isEmpty() || info.name.isEmpty() || !info.jwtoken.startsWith(QLatin1Char('n')))
                        ++torn;
                }
                CameraInfo found;
                // Every writer stores factory type 3, so any other value in a found record counts
                // as torn.
                if (FindCameraInfo(QStringLiteral("dev%1").arg(i % 7), &found) && found.factoryType != 3)
                    ++torn;
                // These results are ignored; the calls are there only to race with the writers.
                IsSharedCamera(QStringLiteral("dev1"));
                GetCameraBoxNumber(QStringLiteral("dev2"));
            }
        });
    }
    for (std::thread& t : threads)
        t.join();
    // The counter is shared by all three readers, so zero means no reader saw a partial record.
    EXPECT_EQ(torn.load(), 0);
}

} // namespace
