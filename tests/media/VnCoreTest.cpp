// The media core without a cloud: players per window, forwarding to the hub,
// attach refusals, selection, split mode and the play-device rows.
#include "media/VnCore.h"
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "foundation/ZRTools.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/ZRVideoManagerPlus.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/update/IUpdate.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <set>

namespace {

// SetUp makes kPhone the current user. Play-device rows are queried per phone, and kOtherPhone is
// used to show that one user's actions leave the other's rows alone.
const QString kPhone = QStringLiteral("13800000000");
const QString kOtherPhone = QStringLiteral("13900000000");
// SetUp caches both devices as switched off before every test. The names Porch and Yard are what
// the selection checks expect.
const QString kOffA = QStringLiteral("sdk-off-a");
const QString kOffB = QStringLiteral("sdk-off-b");

// The process-wide signal hub, where the core forwards player and layout notices.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// These tests run without a cloud. Each one starts as kPhone, with every cell stopped, a one-cell
// layout, the two switched-off devices cached and the usage-record queue empty.
class VnCoreTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        qRegisterMetaType<PLAY_STATUS_E>("PLAY_STATUS_E");
        qRegisterMetaType<SPLIT_SCREEN_MODE>("SPLIT_SCREEN_MODE");
        if (core().getVideoManager(0))
            return;
        // The log is captured only on the run that initializes the core. If another suite
        // initialized it first, initLog stays empty and the no-error check passes trivially.
        vntest::LogCapture log;
        core().Initialize();
        initLog = log.text();
    }
    void SetUp() override
    {
        Base::CSingleton<ZRHttpData>::Instance().setPhone(kPhone);
        // StopAll runs while kPhone is current, so it also deletes kPhone's rows left by the
        // previous test.
        core().StopAll();
        core().SetCurrentSplitScreenMode(1);
        ClearCameraInfo();
        cacheSwitchedOff(kOffA, QStringLiteral("Porch"));
        cacheSwitchedOff(kOffB, QStringLiteral("Yard"));
        UsageRecord drained;
        // PopContext returns false once the queue is empty. Draining it lets the split-mode test
        // assert that its own change produced exactly one record.
        while (dataCore().PopContext(drained)) { }
    }
    void TearDown() override
    {
        core().StopAll();
        ClearCameraInfo();
    }

    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }
    static VnDataCore& dataCore() { return Base::CSingleton<VnDataCore>::Instance(); }

    // Devices switched off by their owner attach without any request.
    static void cacheSwitchedOff(const QString& id, const QString& name)
    {
        CameraInfo info;
        info.deviceId = id;
        info.name = name;
        info.factoryType = 0;
        // This status, with factory type 0, is what makes AttachDeviceAsync take the switched-off
        // path. That path attaches at once, so refusals and side effects can be checked
        // synchronously.
        info.status = 7;
        SetCameraInfo(id, info);
    }
    static void markPlaying(int cell, const QString& id)
    {
        // Writes only the live-info registry: no player starts, no row is stored and no signal
        // fires. It just makes a cell or device look busy.
        SetLiveDeviceId(cell, id);
        SetLivePlayState(cell, true);
    }
    static std::vector<StruPlayDeviceInfo> rows(const QString& phone)
    {
        std::vector<StruPlayDeviceInfo> result;
        // Fills the vector with every stored play-device row of the given phone.
        Base::CSingleton<VnDataBase>::Instance().QueryAllPlayDeviceInfos(phone, result);
        return result;
    }

    static std::string initLog;
};

std::string VnCoreTest::initLog;

TEST_F(VnCoreTest, EveryWindowHasItsOwnPlayersAndLibrariesStarted)
{
    // A set removes duplicates. 16 cells with two players each, plus four playback and event-list
    // players, gives 36 only if every pointer is distinct.
    std::set<QObject*> players;
    for (int i = 0; i < VnCore::kGridCells; ++i) {
        ASSERT_NE(core().getVideoManager(i), nullptr) << i;
        ASSERT_NE(core().getZrVideoManager(i), nullptr) << i;
        players.insert(core().getVideoManager(i));
        players.insert(core().getZrVideoManager(i));
    }
    players.insert(core().getPlaybackVideoManager());
    players.insert(core().getPlaybackZrVideoManager());
    players.insert(core().getEventListVideoManager());
    players.insert(core().getEventListZrVideoManager());
    // A null accessor result is dropped, so it lowers the count instead of being counted as a
    // player.
    players.erase(nullptr);
    EXPECT_EQ(players.size(), 36u);

    // 16 is the first index past the grid. Both it and -1 must give null rather than an
    // out-of-range player.
    EXPECT_EQ(core().getVideoManager(16), nullptr);
    EXPECT_EQ(core().getZrVideoManager(16), nullptr);
    EXPECT_EQ(core().getVideoManager(-1), nullptr);

    // Window indexes are the registry keys the players write to.
    GetVideoLiveInfo(VnCore::kPlaybackWindow);
    // Players write their status into the registry under their own window index, so the playback
    // player's status is read back at kPlaybackWindow.
    core().getPlaybackVideoManager()->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    EXPECT_EQ(GetVideoLiveInfo(VnCore::kPlaybackWindow)->playStatus.load(), PLAY_STATUS_LOADING);
    core().getEventListZrVideoManager()->setLiveInfo(QStringLiteral("ev"), true);
    EXPECT_EQ(GetVideoLiveDeviceId(VnCore::kEventListWindow), QStringLiteral("ev"));

    // Initialize logs a line with "ret is" codes when the libraries refuse to start. Its absence
    // means all of them started.
    EXPECT_EQ(initLog.find("ret is"), std::string::npos) << initLog;
    EXPECT_EQ(QString::fromStdString(pel::IUpdate::AppId()), ZRTools::GetSdkAppId());
}

TEST_F(VnCoreTest, OnlyTheSelectedCellsStatusReachesTheHub)
{
    QSignalSpy hubStatus(&hub(), &CSignalCtrlMsg::signalPlayStatusChange);
    QSignalSpy cellStatus(core().getVideoManager(2), &VideoMgrBase::signal_PlayStatusChanged);

    // Cell 2 is not yet selected, so only its own signal fires and the hub sees nothing.
    core().getVideoManager(2)->setPlayStatus(PLAY_STATUS_LOADING, QVariant());
    EXPECT_EQ(cellStatus.count(), 1);
    EXPECT_EQ(hubStatus.count(), 0);

    core().setSelectedWindow(2);
    core().getVideoManager(2)->setPlayStatus(PLAY_STATUS_PLAYING, QVariant());
    ASSERT_EQ(hubStatus.count(), 1);
    EXPECT_EQ(hubStatus.at(0).at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_PLAYING);

    // The second platform's status never goes to the hub; its saved-file notice always does.
    QSignalSpy savedFile(&hub(), &CSignalCtrlMsg::signalUIOpenAlreadySaveFile);
    emit core().getZrVideoManager(2)->signal_PlayStatusChanged(PLAY_STATUS_PLAYING, QVariant());
    // Cell 9 is not selected, yet its saved-file notice still reaches the hub.
    emit core().getZrVideoManager(9)->signal_UIOpenAlreadySaveFile("folder", "cover");
    EXPECT_EQ(hubStatus.count(), 1);
    ASSERT_EQ(savedFile.count(), 1);
    EXPECT_EQ(savedFile.at(0).at(0).toString(), QStringLiteral("folder"));
}

TEST_F(VnCoreTest, IndexesThatNameNoCellAreRefused)
{
    struct Case {
        const char* what;
        std::function<void()> call;
    };
    // The switched-off device would attach at once, with a row, a history entry and a status.
    const std::vector<Case> cases = {
        { "attach 16", [] { core().AttachDeviceAsync(kOffA, 16); } },
        { "attach -2", [] { core().AttachDeviceAsync(kOffA, -2); } },
        { "attach empty id", [] { core().AttachDeviceAsync(QString(), 0); } },
        { "stop 16", [] { core().StopVideo(16); } },
        { "stop -3", [] { core().StopVideo(-3); } },
        { "del player 99", [] { core().DelVideoPlayer(99); } },
        { "attach window -7", [] { core().attachWindow(-7, nullptr); } },
    };
    QSignalSpy history(&hub(), &CSignalCtrlMsg::signalAddHistoryRecord);
    QSignalSpy infoChange(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);
    QSignalSpy status(core().getVideoManager(0), &VideoMgrBase::signal_PlayStatusChanged);
    // kOffA would attach synchronously, so any call that slipped past the index check would leave
    // a record, a row, a flag, a selection or a signal behind.
    for (const Case& c : cases) {
        c.call();
        EXPECT_TRUE(GetAllVideoLiveInfos().empty()) << c.what;
        EXPECT_TRUE(rows(kPhone).empty()) << c.what;
        EXPECT_FALSE(core().getPlayingFlag(0)) << c.what;
        EXPECT_TRUE(core().getSelectedDeviceId().isEmpty()) << c.what;
        EXPECT_EQ(history.count() + infoChange.count() + status.count(), 0) << c.what;
    }

    vntest::LogCapture log;
    // An out-of-range flag write is ignored and only logged with its index.
    core().setPlayingFlag(16, true);
    EXPECT_FALSE(core().getPlayingFlag(16));
    EXPECT_NE(log.text().find("VnCore#SetPlayingFlag index : 16"), std::string::npos);
}

TEST_F(VnCoreTest, SwitchedOffDeviceShowsItsPageAndIsRecorded)
{
    QSignalSpy status(core().getVideoManager(0), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy history(&hub(), &CSignalCtrlMsg::signalAddHistoryRecord);
    QSignalSpy infoChange(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);

    // -1 means the selected cell. With a one-cell layout that is cell 0, and the selection stays
    // there because no other cell exists.
    core().AttachDeviceAsync(kOffA, -1);

    ASSERT_FALSE(status.isEmpty());
    EXPECT_EQ(status.last().at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_DEVICE_SWITCHED_OFF);
    // The switched-off status is reported with 535 as its detail argument.
    EXPECT_EQ(status.last().at(1).toInt(), 535);
    EXPECT_EQ(GetVideoLiveDeviceId(0), kOffA);
    EXPECT_TRUE(IsLivePlaying(0));
    EXPECT_TRUE(core().getPlayingFlag(0));
    EXPECT_EQ(core().getSelectedDeviceId(), kOffA);
    EXPECT_EQ(core().getSelectedDeviceName(), QStringLiteral("Porch"));
    EXPECT_EQ(core().getSelectedWindow(), 0); // one cell, nothing free
    ASSERT_EQ(history.count(), 1);
    EXPECT_EQ(history.at(0).at(0).toString(), kOffA);
    EXPECT_EQ(infoChange.count(), 1);

    const std::vector<StruPlayDeviceInfo> stored = rows(kPhone);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].cell, 0);
    EXPECT_EQ(vn::ReadFixedText(stored[0].deviceId), kOffA);
    EXPECT_EQ(stored[0].factoryType, 0);
    // The row keeps the layout in force when the device attached, here one cell.
    EXPECT_EQ(stored[0].restoreSplitMode, 1);
}

TEST_F(VnCoreTest, DeviceAlreadyPlayingIsRefusedWhateverCellIsAsked)
{
    markPlaying(5, kOffA);
    QSignalSpy already(&hub(), &CSignalCtrlMsg::signalDeviceAlreadyPlayInIndex);
    QSignalSpy history(&hub(), &CSignalCtrlMsg::signalAddHistoryRecord);

    // kOffA already plays in cell 5. The core reports that cell instead of starting a second copy
    // in cell 2, and records nothing.
    core().AttachDeviceAsync(kOffA, 2);

    ASSERT_EQ(already.count(), 1);
    EXPECT_EQ(already.at(0).at(0).toInt(), 5);
    EXPECT_EQ(history.count(), 0);
    EXPECT_FALSE(core().getPlayingFlag(2));
    EXPECT_TRUE(rows(kPhone).empty());
}

TEST_F(VnCoreTest, AttachingIntoABusyCellReplacesItsDeviceAndRow)
{
    core().SetCurrentSplitScreenMode(2);
    core().AttachDeviceAsync(kOffA, 3);
    // After an attach, selection moves to the next free cell above. Cell 3 is the last cell of a 2
    // x 2 grid, so selection stays on it.
    EXPECT_EQ(core().getSelectedWindow(), 3); // no free cell above 3
    // Attaching into the busy cell replaces its device. The old row is replaced rather than added
    // to, so one row remains.
    core().AttachDeviceAsync(kOffB, 3);

    EXPECT_EQ(GetVideoLiveDeviceId(3), kOffB);
    const std::vector<StruPlayDeviceInfo> stored = rows(kPhone);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(vn::ReadFixedText(stored[0].deviceId), kOffB);
    EXPECT_EQ(stored[0].cell, 3);
    EXPECT_EQ(stored[0].splitMode, 2);
}

TEST_F(VnCoreTest, FreeCellSearchOnlyLooksUpwardsInsideTheGrid)
{
    core().SetCurrentSplitScreenMode(2);
    // Attaching into cell 1 moves the selection up to the free cell 2.
    core().AttachDeviceAsync(kOffA, 1);
    EXPECT_EQ(core().getSelectedWindow(), 2);

    markPlaying(2, QStringLiteral("busy-2"));
    markPlaying(3, QStringLiteral("busy-3"));
    core().setSelectedWindow(1);
    // With cells 1 to 3 busy and nothing free above, the search returns the index it was given.
    // The free cell 0 is never looked at because the search only goes upward.
    EXPECT_EQ(core()._FindFreeManager(1), 1); // cell 0 is free but below
    markPlaying(4, QStringLiteral("outside"));
    RemoveVideoLiveInfo(3);
    // Once cell 3's record is removed, it is the first free cell above cell 1.
    EXPECT_EQ(core()._FindFreeManager(1), 3);
    EXPECT_EQ(core()._FindFreeManager(3), 3); // cell 4 is outside a 2 x 2 grid
}

TEST_F(VnCoreTest, DeviceListFillsCellsFromTheSelectedOne)
{
    core().SetCurrentSplitScreenMode(2);
    core().setSelectedWindow(1);
    QSignalSpy enable(&hub(), &CSignalCtrlMsg::signalUIStopAllEnable);

    // The list fills cells upward from the selected cell 1, so kOffA lands in cell 1 and kOffB in
    // cell 2, and the selection ends on the next free cell, 3.
    core().AttachDeviceList({ kOffA, kOffB });

    EXPECT_EQ(GetVideoLiveDeviceId(1), kOffA);
    EXPECT_EQ(GetVideoLiveDeviceId(2), kOffB);
    EXPECT_EQ(core().getSelectedWindow(), 3);
    // The stop-all control is disabled while the list attaches, then enabled again, giving exactly
    // two notices.
    ASSERT_EQ(enable.count(), 2);
    EXPECT_FALSE(enable.at(0).at(0).toBool());
    EXPECT_TRUE(enable.at(1).at(0).toBool());
}

TEST_F(VnCoreTest, TheCurrentDeviceIsWhatPlaysInTheSelectedCell)
{
    core().SetCurrentSplitScreenMode(2);
    const struct {
        const char* step;
        std::function<void()> act;
        int window;
        QString device;
        QString name;
    } steps[] = {
        { "attach to cell 0 moves on to free cell 1", [] { core().AttachDeviceAsync(kOffA, 0); }, 1, {}, {} },
        { "attach to the selected cell", [] { core().AttachDeviceAsync(kOffB, -1); }, 2, {}, {} },
        { "click on the first camera", [] { core().setSelectedWindow(0); }, 0, kOffA, "Porch" },
        { "click on an empty cell", [] { core().setSelectedWindow(3); }, 3, {}, {} },
        { "click on the second camera", [] { core().setSelectedWindow(1); }, 1, kOffB, "Yard" },
        { "layout change frames cell 0", [] { core().SetCurrentSplitScreenMode(3); }, 0, kOffA, "Porch" },
        { "stopping another cell", [] { core().StopVideo(1); }, 0, kOffA, "Porch" },
        { "stopping the selected cell", [] { core().StopVideo(0); }, 0, {}, {} },
        { "one cell keeps the camera just started",
            [] {
                core().SetCurrentSplitScreenMode(1);
                core().AttachDeviceAsync(kOffB, -1);
            },
            0, kOffB, "Yard" },
        { "stop all", [] { core().StopAll(); }, 0, {}, {} },
    };
    // SCOPED_TRACE names the failing step, because later steps depend on the state the earlier
    // ones left.
    for (const auto& s : steps) {
        SCOPED_TRACE(s.step);
        s.act();
        EXPECT_EQ(core().getSelectedWindow(), s.window);
        EXPECT_EQ(core().getSelectedDeviceId(), s.device);
        EXPECT_EQ(core().getSelectedDeviceName(), s.name);
    }
}

TEST_F(VnCoreTest, SplitModeChangesAreSignalledStoredAndCounted)
{
    core().AttachDeviceAsync(kOffA, 0);
    QSignalSpy modeChange(&hub(), &CSignalCtrlMsg::signalSplitScreenModeChange);
    QSignalSpy infoChange(&hub(), &CSignalCtrlMsg::signalVideoInfoChange);

    // Modes outside the accepted range, 5 and 0 here, are ignored without a signal, and the layout
    // stays at one cell.
    core().SetCurrentSplitScreenMode(5);
    core().SetCurrentSplitScreenMode(0);
    EXPECT_EQ(modeChange.count(), 0);
    EXPECT_EQ(core().getSplitScreenMode(), 1);

    core().SetCurrentSplitScreenMode(3);
    ASSERT_EQ(modeChange.count(), 1);
    // Mode 3 is signalled as the nine-cell layout. The change also resets the selection to cell 0
    // and updates the stored row's restore layout.
    EXPECT_EQ(modeChange.at(0).at(0).value<SPLIT_SCREEN_MODE>(), SPLIT_SCREEN_9);
    EXPECT_EQ(infoChange.count(), 1);
    EXPECT_EQ(core().getSplitScreenMode(), 3);
    EXPECT_EQ(core().getSelectedWindow(), 0);
    const std::vector<StruPlayDeviceInfo> stored = rows(kPhone);
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(stored[0].restoreSplitMode, 3);

    UsageRecord record;
    ASSERT_TRUE(dataCore().PopContext(record));
    // A layout the user picks leaves one usage record naming the event, the current user and the
    // record type.
    EXPECT_EQ(record.value("eventId").toString(), QStringLiteral("pcpersonal_live_9_screen"));
    EXPECT_EQ(record.value("userId").toString(), kPhone);
    EXPECT_EQ(record.value("type").toString(), QStringLiteral("recordEvent"));

    // A layout the client raises is stored but is not the user's choice; one read back at login is neither.
    core().SetCurrentSplitScreenMode(4, VnCore::LayoutOrigin::Client);
    // A client-raised layout updates the stored restore layout but adds no usage record.
    EXPECT_EQ(rows(kPhone)[0].restoreSplitMode, 4);
    core().SetCurrentSplitScreenMode(2, VnCore::LayoutOrigin::Restored);
    EXPECT_EQ(core().getSplitScreenMode(), 2);
    // Both the client-raised and the restored change are signalled, bringing the count to three.
    EXPECT_EQ(modeChange.count(), 3);
    // A restored layout is applied and signalled, but it neither overwrites the stored restore
    // layout nor adds a usage record.
    EXPECT_EQ(rows(kPhone)[0].restoreSplitMode, 4);
    EXPECT_FALSE(dataCore().PopContext(record));
}

TEST_F(VnCoreTest, StoppingAnEmptyCellShowsIdleAndStillDeletesItsRow)
{
    core().AttachDeviceAsync(kOffA, 0);
    // Removing only the registry record leaves the stored row and the playing flag in place, which
    // is the state StopVideo must still clean up.
    RemoveVideoLiveInfo(0); // the cell lost its record, the row stays
    QSignalSpy status(core().getVideoManager(0), &VideoMgrBase::signal_PlayStatusChanged);
    vntest::LogCapture log;

    core().StopVideo(0);

    EXPECT_NE(log.text().find("StopVideo device ID is empty..."), std::string::npos);
    // Even without a device id the player shows STOPPED once, the flag is cleared and the row is
    // deleted.
    ASSERT_EQ(status.count(), 1);
    EXPECT_EQ(status.at(0).at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_STOPPED);
    EXPECT_FALSE(core().getPlayingFlag(0));
    EXPECT_TRUE(rows(kPhone).empty());
}

TEST_F(VnCoreTest, PlayDeviceRowsBelongToTheirUser)
{
    core().AttachDeviceAsync(kOffA, 0);
    Base::CSingleton<ZRHttpData>::Instance().setPhone(kOtherPhone);
    EXPECT_TRUE(rows(kOtherPhone).empty());
    // StopAll while kOtherPhone is current deletes only that phone's rows. The layout change that
    // follows must not touch kPhone's row either.
    core().StopAll(); // the other user's stop-all leaves the first user's rows
    core().SetCurrentSplitScreenMode(2);
    ASSERT_EQ(rows(kPhone).size(), 1u);
    EXPECT_EQ(rows(kPhone)[0].restoreSplitMode, 1);

    Base::CSingleton<ZRHttpData>::Instance().setPhone(kPhone);
    core().StopAll();
    // Back as kPhone, StopAll removes the row, the registry records and the playing flag together.
    EXPECT_TRUE(rows(kPhone).empty());
    EXPECT_TRUE(GetAllVideoLiveInfos().empty());
    EXPECT_FALSE(core().getPlayingFlag(0));
}

TEST_F(VnCoreTest, PlaybackOperationsNoPageUsesShowTheirStatusesOrOnlyLog)
{
    QSignalSpy eventList(core().getEventListVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy playback(core().getPlaybackVideoManager(), &VideoMgrBase::signal_PlayStatusChanged);
    QSignalSpy cleared(&hub(), &CSignalCtrlMsg::signalClearSectionAndEventLis);
    QSignalSpy day(&hub(), &CSignalCtrlMsg::signal_zr_UIChangeTimelineDate);
    vntest::LogCapture log;

    // A play type with a device goes to the event-list player. It shows LOADING, and the request
    // is logged with the type and device id.
    core().AttachRealPlayDevice(1, kOffA);
    ASSERT_EQ(eventList.count(), 1);
    EXPECT_EQ(eventList.at(0).at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_LOADING);
    EXPECT_NE(log.text().find("AttachEventListDevice playType:1,deviceId:sdk-off-a"), std::string::npos);

    // With no cloud recording, the section and event lists are cleared and the timeline day is
    // sent as milliseconds since the epoch.
    core().sendSignalWhenNoCloudStorageVedio(QDateTime::fromMSecsSinceEpoch(1700000000000));
    EXPECT_EQ(cleared.count(), 1);
    ASSERT_EQ(day.count(), 1);
    EXPECT_EQ(day.at(0).at(0).value<VnInt64>(), 1700000000000);
    // The global playback status and the playback player's status both become FURTHER_ERROR, the
    // latter with 532 as detail.
    EXPECT_EQ(GetGlobalLiveInfo().playStatus.load(), int(PLAY_STATUS_FURTHER_ERROR));
    ASSERT_EQ(playback.count(), 1);
    EXPECT_EQ(playback.at(0).at(0).value<PLAY_STATUS_E>(), PLAY_STATUS_FURTHER_ERROR);
    EXPECT_EQ(playback.at(0).at(1).toInt(), 532);
    SetGlobalPlaybackState(0);

    core().RequetEventList(QStringLiteral("https://cloud.example/events?token=abcdefgh1234"));
    core().RequestRegionList(kOffB);
    const std::string lines = log.text();
    EXPECT_NE(lines.find("RequetEventList,url:https://cloud.example/events"), std::string::npos);
    // The URL is logged only up to its path, so the query's token value never appears in the log.
    EXPECT_EQ(lines.find("abcdefgh1234"), std::string::npos);
    EXPECT_NE(lines.find("RequestRegionList,deviceId:sdk-off-b"), std::string::npos);
}

} // namespace
