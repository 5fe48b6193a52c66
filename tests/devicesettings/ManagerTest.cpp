// Each request of the settings manager, with its ids unset, half set and set:
// which answer comes, and on which thread.
#include "devicesettings/MgrPcSetting.h"
#include "foundation/CSignalCtrlMsg.h"

#include <QThread>
#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

// Which of the manager's ids are set: none, only the device id, or the device id and the token;
// the channel stays empty in every state.
enum class Ids { None, DeviceOnly, All };

// A signal's kind and value; operator== and the stream operator let EXPECT_EQ compare vectors of
// answers and print them on failure.
struct Answer {
    std::string kind;
    int value = 0;
    bool operator==(const Answer& other) const { return kind == other.kind && value == other.value; }
};

std::ostream& operator<<(std::ostream& out, const Answer& answer)
{
    return out << answer.kind << "(" << answer.value << ")";
}

// Expected answers per id state; with no ids set, every request expects nothing, so no column is
// needed for that state.
struct RequestCase {
    const char* name;
    std::function<void(MgrPcSetting&)> request;
    std::vector<Answer> whenDeviceOnly;
    std::vector<Answer> whenAll;
};

const Answer kFailedChange { "finishChange", MgrPcSetting::kNotCarriedOut };

class ManagerTest : public ::testing::Test {
protected:
    // The manager is a process-wide singleton; the static lambda starts its thread exactly once,
    // on the first call, and every later test reuses that running manager, so ids set in one test
    // persist into the next.
    static MgrPcSetting& manager()
    {
        static bool started = [] {
            Base::CSingleton<MgrPcSetting>::Instance().startThread();
            return true;
        }();
        (void)started;
        return Base::CSingleton<MgrPcSetting>::Instance();
    }

    void SetUp() override
    {
        MgrPcSetting& mgr = manager();
        // Each answer is recorded with the thread that emitted it, so the test can check where
        // answers come from as well as what they are.
        auto note = [this](const char* kind, int value) {
            answers.push_back({ kind, value });
            threads.push_back(QThread::currentThread());
        };
        m_connections = {
            QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalFinishChangeSetting,
                [note](VnStatus status) { note("finishChange", status); }),
            QObject::connect(&mgr, &MgrPcSetting::signalFinishGetCameraDetail,
                [note](VnStatus status, std::shared_ptr<CAMERA_DETAIL> detail) {
                    // Records the status only when the detail exists and text1 and text5 are
                    // empty; otherwise it records 99, which no case expects, so a missing or
                    // filled detail fails the comparison.
                    note("cameraDetail", detail && detail->text1.isEmpty() && detail->text5.isEmpty() ? status : 99);
                }),
            QObject::connect(&mgr, &MgrPcSetting::signalStartWaitting, [note] { note("startWaiting", 0); }),
            QObject::connect(&mgr, &MgrPcSetting::signalFormatSdCardEnd, [note](int r) { note("formatEnd", r); }),
            QObject::connect(&mgr, &MgrPcSetting::signalPassengerFlowSettingResult,
                [note](VnStatus status) { note("passengerFlow", status); }),
        };
    }

    void TearDown() override
    {
        // The singleton outlives the fixture, so without these disconnects the lambdas capturing
        // this fixture would run for requests made in later tests.
        for (const auto& connection : m_connections)
            QObject::disconnect(connection);
    }

    // Every request queued before has been handled once this returns.
    static void drain()
    {
        // The empty lambda is queued to the manager's thread behind the events queued earlier, and
        // the caller blocks until it runs; calling this from the manager's own thread would
        // deadlock.
        QMetaObject::invokeMethod(&manager(), [] {}, Qt::BlockingQueuedConnection);
    }

    std::vector<Answer> answers;
    std::vector<QThread*> threads;

private:
    std::vector<QMetaObject::Connection> m_connections;
};

TEST_F(ManagerTest, EachRequestAnswersOnTheManagersThreadOnlyWhenItsIdsAreSet)
{
    const std::vector<RequestCase> cases = {
        { "GetDeviceCurrentSettings", [](MgrPcSetting& m) { emit m.signalGetDeviceCurrentSettings(); },
            { { "cameraDetail", 0 } }, { { "cameraDetail", 0 } } },
        { "ModifyCameraStatus", [](MgrPcSetting& m) { emit m.signalModifyCameraStatus(1); }, {}, { kFailedChange } },
        { "ModifyHDStatus", [](MgrPcSetting& m) { emit m.signalModifyHDStatus(1); }, {}, { kFailedChange } },
        { "ModifyCameraSound", [](MgrPcSetting& m) { emit m.signalModifyCameraSound(0); }, {}, { kFailedChange } },
        { "ModifyStatusLight", [](MgrPcSetting& m) { emit m.signalModifyStatusLight(1); }, {}, { kFailedChange } },
        { "ModifyCameraImageRotate", [](MgrPcSetting& m) { emit m.signalModifyCameraImageRotate(1); }, {},
            { kFailedChange } },
        { "ModifySoundSensitivity", [](MgrPcSetting& m) { emit m.signalModifySoundSensitivity(50); }, {},
            { kFailedChange } },
        { "ModifyMotionSensitivity", [](MgrPcSetting& m) { emit m.signalModifyMotionSensitivity(3); }, {},
            { kFailedChange } },
        { "ModifyPersonRegion", [](MgrPcSetting& m) { emit m.signalModifyPersonRegion(); }, {}, {} },
        { "FormatSDCard", [](MgrPcSetting& m) { emit m.signalFormatSDCard(); }, {},
            { { "startWaiting", 0 }, { "formatEnd", -1 } } },
        { "RestartDevice", [](MgrPcSetting& m) { emit m.signalRestartDevice(); }, {}, {} },
        { "RemoveDevice", [](MgrPcSetting& m) { emit m.signalRemoveDevice(); }, {}, {} },
        { "ConnectWifi", [](MgrPcSetting& m) { emit m.signalConnectWifi("b", "wpa", "ssid", "key"); }, {}, {} },
        { "ChangeRecordModel 0", [](MgrPcSetting& m) { emit m.signalChangeRecordModel(0); }, {},
            { { "finishChange", -1 } } },
        { "ChangeRecordModel 7", [](MgrPcSetting& m) { emit m.signalChangeRecordModel(7); }, {},
            { { "finishChange", -1 } } },
        { "SetPassengerFlowRegion", [](MgrPcSetting& m) { emit m.signalSetPassengerFlowRegion(0, 0, 1000, 1000); },
            {}, { { "passengerFlow", -1 } } },
        { "SetPassengerFlowSchedules", [](MgrPcSetting& m) { emit m.signalSetPassengerFlowSchedules(0, 3600); }, {},
            {} },
        { "SetPassengerFlowStatus", [](MgrPcSetting& m) { emit m.signalSetPassengerFlowStatus(true); }, {}, {} },
        { "ModifyTimeZone", [](MgrPcSetting& m) { emit m.signalModifyTimeZone("+08:00"); }, {}, {} },
    };
    MgrPcSetting& mgr = manager();
    // The manager keeps its ids between states, so each state first sets them for all of its
    // cases.
    for (const Ids ids : { Ids::None, Ids::DeviceOnly, Ids::All }) {
        // Worked: DeviceOnly sets ("sdk-demo-0001", "", ""), and All additionally sets the token
        // "token-1".
        mgr.setDeviceIds(ids == Ids::None ? "" : "sdk-demo-0001", "", ids == Ids::All ? "token-1" : "");
        for (const RequestCase& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " with ids " + std::to_string(int(ids)));
            answers.clear();
            threads.clear();
            c.request(mgr);
            drain();
            const std::vector<Answer> expected
                = ids == Ids::None ? std::vector<Answer>() : (ids == Ids::DeviceOnly ? c.whenDeviceOnly : c.whenAll);
            EXPECT_EQ(answers, expected);
            // Answers emitted from the test thread would fail here, even when their kinds and
            // values match.
            for (QThread* thread : threads)
                EXPECT_EQ(thread, mgr.workerThread()) << "answered off the manager's thread";
        }
    }
}

TEST_F(ManagerTest, IdsClearedByTheWindowSilenceEveryRequest)
{
    MgrPcSetting& mgr = manager();
    // The getters return exactly what was set, including the channel.
    mgr.setDeviceIds("sdk-demo-0001", "1", "token-1");
    EXPECT_EQ(mgr.getDeviceId(), "sdk-demo-0001");
    EXPECT_EQ(mgr.getChannelNo(), "1");
    // Clearing all three ids returns the manager to the no-ids state, in which none of the three
    // requests below produces any answer.
    mgr.setDeviceIds("", "", "");
    emit mgr.signalGetDeviceCurrentSettings();
    emit mgr.signalModifyHDStatus(1);
    emit mgr.signalFormatSDCard();
    drain();
    EXPECT_TRUE(answers.empty());
    EXPECT_TRUE(mgr.getDeviceId().empty());
    EXPECT_TRUE(mgr.getDeviceToken().empty());
}

} // namespace
