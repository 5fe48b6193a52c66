// The title bar's menu: the deferred switch, the status record, usage events,
// the device-list refresh, hover highlights and the maximise button.
#include "MainWindowFixture.h"

#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "foundation/CSignalCtrlMsg.h"
#include "mainwindow/CSelectWidget.h"
#include "mainwindow/CTiltlePushButton.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "tests/support/LogCapture.h"

#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <utility>

namespace {

// Object names of the title bar's menu buttons, indexed by menu id: 0 to 3 are the page buttons
// that pageButtonsEnabled and the highlight helpers walk, and 4 is the user button, which opens
// the settings pop-up instead of switching pages.
const char* const kMenuButtons[]
    = { "m_pBtnMonitor", "m_pBtnPlayback", "m_pBtnOfflineAlarm", "m_pBtnSetting", "m_pBtn_Set" };

// Both accessors return process-wide singletons, so state one case leaves there, such as the
// camera mode or current menu index, carries into the next unless that case sets it again.
VnDataCore& dataCore()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Builds a title bar without a main window; host owns it, so resetting host destroys the title bar
// and ends its work.
class TitleMenuTest : public MainWindowFixture {
protected:
    // A title bar in a plain window: no main window reacts to its switches.
    CTitleWidget* makeTitle()
    {
        // Replacing host deletes the title bar of any earlier call, so each call leaves exactly
        // one title bar alive.
        host = std::make_unique<QWidget>();
        host->resize(1400, 100);
        auto* title = new CTitleWidget(host.get());
        title->resize(1400, 72);
        host->show();
        // The records are cleared after the title bar is built, so usage and calls made during its
        // construction are not counted by the case.
        services->usage.clear();
        services->calls.clear();
        return title;
    }
    static CTiltlePushButton* button(QObject* title, int id)
    {
        return child<CTiltlePushButton>(title, kMenuButtons[id]);
    }
    // True only when all four page buttons are enabled; the user button is left out, so a case can
    // wait on this to see the deferred switch end.
    static bool pageButtonsEnabled(QObject* title)
    {
        for (int id = 0; id < 4; ++id) {
            if (!button(title, id)->isEnabled())
                return false;
        }
        return true;
    }
    // Finds a highlight by its index, not its object name, and returns nullptr if none has that
    // index; shownHighlights expects one for each id from 0 to 3.
    static CSelectWidget* highlight(QObject* title, int id)
    {
        for (CSelectWidget* item : title->findChildren<CSelectWidget*>()) {
            if (item->index() == id)
                return item;
        }
        return nullptr;
    }
    static QList<int> shownHighlights(QObject* title)
    {
        QList<int> ids;
        for (int id = 0; id < 4; ++id) {
            if (!highlight(title, id)->isHidden())
                ids << id;
        }
        return ids;
    }

    std::unique_ptr<QWidget> host;
};

// One menu id with what a click on it must do: usage is the exact list of usage events the click
// must record, empty for id 2.
struct MenuCase {
    int id;
    bool switches; // the page switch, the status and the camera mode
    QStringList usage;
};

} // namespace

// For each id, the page buttons turn off at once and nothing is emitted until they come back on,
// at least 50 ms later, which leaves timer slack under the sixty in the name.
TEST_F(TitleMenuTest, AClickActsAfterSixtyMillisecondsWithTheSwitchStatusAndUsageOfItsId)
{
    const MenuCase cases[] = {
        { 0, true, { QStringLiteral("pcpersonal_live") } },
        { 1, true, { QStringLiteral("pcpersonal_replay") } },
        { 2, true, {} },
        { 3, true, { QStringLiteral("pcpersonal_app") } },
        { 4, false, { QStringLiteral("pcpersonal_setting") } },
    };
    for (const MenuCase& c : cases) {
        SCOPED_TRACE(c.id);
        CTitleWidget* title = makeTitle();
        // The case starts from a page other than the one clicked: id 0 from page 3, every other id
        // from page 0.
        const int from = c.id == 0 ? 3 : 0;
        status().homeMenuId = from;
        // Camera mode 1 and menu index -1 are set beforehand, so the checks after the click pass
        // only if the click writes them; for id 3 the expected mode 1 equals the starting value.
        dataCore().setCamerasMode(1);
        dataCore().setCurrentMenuIndex(-1);
        QSignalSpy switched(title, &CTitleWidget::signalSwitchHomeMenu);
        QSignalSpy settings(title, &CTitleWidget::signalShowSettingWgt);
        QSignalSpy sound(&hub(), &CSignalCtrlMsg::signalChangeSplitScreenVideoSound);
        QElapsedTimer clock;
        clock.start();

        button(title, c.id)->click();

        EXPECT_FALSE(pageButtonsEnabled(title));
        EXPECT_TRUE(switched.isEmpty());
        EXPECT_TRUE(settings.isEmpty());
        ASSERT_TRUE(QTest::qWaitFor([&] { return pageButtonsEnabled(title); }, 1000));
        EXPECT_GE(clock.elapsed(), 50);

        EXPECT_EQ(dataCore().currentMenuIndex(), c.id);
        EXPECT_EQ(services->usage, c.usage);
        if (c.switches) {
            EXPECT_EQ(switched.count(), 1);
            EXPECT_EQ(switched.value(0).value(0).toInt(), c.id);
            EXPECT_EQ(status().homeMenuId, c.id);
            EXPECT_EQ(dataCore().camerasMode(), c.id <= 2 ? 0 : 1);
            ASSERT_EQ(sound.count(), 1);
            EXPECT_EQ(sound.at(0).at(0).toBool(), c.id != 0) << "only the live page has sound";
            EXPECT_TRUE(settings.isEmpty());
        } else {
            EXPECT_TRUE(switched.isEmpty());
            EXPECT_EQ(status().homeMenuId, from);
            EXPECT_EQ(dataCore().camerasMode(), 1);
            ASSERT_EQ(settings.count(), 1);
            QPushButton* user = button(title, 4);
            // The pop-up point is the user button's local point (-51, height + 4) mapped to global
            // coordinates; with a height of 30 that is (-51, 34).
            EXPECT_EQ(settings.at(0).at(0).toPoint(), user->mapToGlobal(QPoint(-51, user->height() - 1 + 5)));
        }
        // The refresh runs on the title bar's pool, which finishes its task when the title bar goes.
        host.reset();
        EXPECT_EQ(services->fetches.load(), c.id == 0 ? 1 : 0) << "only the live page refreshes the lists";
        services->fetches = 0;
    }
}

// Cell 5, selected when the case leaves the live page, is the one applied on return, not the 0
// selected meanwhile, and it is applied only once, on the way back.
TEST_F(TitleMenuTest, LeavingLiveKeepsTheSelectedWindowForTheReturn)
{
    CTitleWidget* title = makeTitle();
    services->selected = 5;
    button(title, 1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 1; }, 1000));
    services->selected = 0;

    button(title, 0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 0; }, 1000));
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("setSelectedWindow(5)") });
}

// Five routes back to live must each restore the kept cell 5 once, send one sound signal with
// false, and have the bar's last refresh see page 0 with cell 5, so the restore comes before that
// refresh.
TEST_F(TitleMenuTest, EveryWayBackToLiveFramesTheKeptCellAndRefreshesTheBar)
{
    const struct {
        const char* way;
        std::function<void(CTitleWidget*)> back;
    } ways[] = {
        { "menu", [](CTitleWidget* title) { button(title, 0)->click(); } },
        { "follow menu", [](CTitleWidget*) { emit hub().signalSwitchHomeMenu(0); } },
        { "map play",
            [](CTitleWidget*) {
                emit Base::CSingleton<VnJsBridge>::Instance().signalPlayVideoFormMap(QStringLiteral("zr-map-1"));
            } },
        { "alarm detail",
            [](CTitleWidget*) { emit hub().signal_showYanganWgt(QStringLiteral("smoke-1"), QStringLiteral("Hall")); } },
        { "login", [](CTitleWidget* title) { title->slotLoginSucc(); } },
    };
    for (const auto& w : ways) {
        SCOPED_TRACE(w.way);
        CTitleWidget* title = makeTitle();
        services->selected = 5;
        button(title, 1)->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 1; }, 1000));
        services->calls.clear();
        // What the bar reads when it refreshes: the page and the framed cell at that moment.
        QList<std::pair<int, int>> refreshes;
        // watch is the connection's context; it is destroyed at the end of each pass, which drops
        // the connection so the lambda never writes to a finished list.
        QObject watch;
        QObject::connect(&hub(), &CSignalCtrlMsg::signalVideoInfoChange, &watch, [&] {
            refreshes.append({ status().homeMenuId, services->selected });
        });
        QSignalSpy sound(&hub(), &CSignalCtrlMsg::signalChangeSplitScreenVideoSound);

        w.back(title);
        ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 0; }, 1000));

        EXPECT_EQ(services->calls.filter(QStringLiteral("setSelectedWindow")),
            QStringList { QStringLiteral("setSelectedWindow(5)") });
        ASSERT_FALSE(refreshes.isEmpty());
        // Only the last refresh is checked: earlier ones on the way back may see other values.
        EXPECT_EQ(refreshes.last(), std::make_pair(0, 5));
        ASSERT_EQ(sound.count(), 1);
        EXPECT_FALSE(sound.at(0).at(0).toBool());
        host.reset();
    }

    // A way to the live page while it shows already frames nothing anew.
    CTitleWidget* title = makeTitle();
    services->selected = 3;
    // The status still holds page 0 from the last route, so this call finds the live page already
    // showing.
    title->switchToLivePage();
    EXPECT_TRUE(services->calls.filter(QStringLiteral("setSelectedWindow")).isEmpty());
}

// While the first refresh is held, a return to live logs instead of fetching again, yet still
// sends the sound signal; after release, a later live click fetches a second time.
TEST_F(TitleMenuTest, AReturnToLiveWhileTheListsRefreshOnlyLogs)
{
    vntest::LogCapture log;
    CTitleWidget* title = makeTitle();
    // holdFetch together with release keeps the first fetch running, so isGettingDevices stays
    // true until release is called.
    services->holdFetch = true;
    status().homeMenuId = 3;
    button(title, 0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->fetches.load() == 1; }, 1000));
    EXPECT_TRUE(title->isGettingDevices());

    button(title, 1)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 1; }, 1000));
    QSignalSpy sound(&hub(), &CSignalCtrlMsg::signalChangeSplitScreenVideoSound);
    button(title, 0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return status().homeMenuId == 0; }, 1000));

    // The message is matched exactly as the code logs it, double space included.
    EXPECT_NE(log.text().find("It  is Getting Devices"), std::string::npos);
    EXPECT_EQ(services->fetches.load(), 1);
    ASSERT_EQ(sound.count(), 1);
    EXPECT_FALSE(sound.at(0).at(0).toBool()) << "the grid still gets its sound back";

    services->release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !title->isGettingDevices(); }, 1000));
    services->holdFetch = false;
    button(title, 0)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return services->fetches.load() == 2; }, 1000));
}

// The refresh on the title bar's pool fills the store from the camera cache; every reset or insert
// the store signals must arrive on the test's own thread.
TEST_F(TitleMenuTest, TheRefreshedListsReachTheTreeOnTheGuiThread)
{
    dataCore().Initialize();
    ModelStore* store = dataCore().storeModel();
    QList<QThread*> changedOn;
    // The model outlives the case: the watch ends with it, or a later reset writes to a dead list.
    QObject watch;
    QObject::connect(store, &QAbstractItemModel::modelReset, &watch, [&] { changedOn << QThread::currentThread(); });
    QObject::connect(store, &QAbstractItemModel::rowsInserted, &watch, [&] { changedOn << QThread::currentThread(); });
    CTitleWidget* title = makeTitle();
    CameraInfo camera;
    camera.deviceId = QStringLiteral("zr-fresh-1");
    camera.name = QStringLiteral("新相机");
    camera.factoryType = 3;
    // The cache is cleared first so the refresh finds only this camera.
    ClearCameraInfo();
    SetCameraInfo(camera.deviceId, camera);

    status().homeMenuId = 3;
    button(title, 0)->click();

    ASSERT_TRUE(QTest::qWaitFor([&] { return store->findDevice(camera.deviceId).isValid(); }, 2000));
    ASSERT_FALSE(changedOn.isEmpty());
    for (QThread* thread : changedOn)
        EXPECT_EQ(thread, QThread::currentThread());
}

// At start only the chosen menu, id 0, is highlighted; hovering a page button adds its highlight,
// while hovering the user button adds none. After selectUserMenu nothing is highlighted, even on
// hover, and the status records id 4.
TEST_F(TitleMenuTest, HoverShowsAPictureBesideTheChosenOneButNotInTheUserState)
{
    CTitleWidget* title = makeTitle();
    ASSERT_EQ(shownHighlights(title), QList<int> { 0 });
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);

    QApplication::sendEvent(button(title, 2), &enter);
    EXPECT_EQ(shownHighlights(title), (QList<int> { 0, 2 }));
    QApplication::sendEvent(button(title, 2), &leave);
    EXPECT_EQ(shownHighlights(title), QList<int> { 0 });
    QApplication::sendEvent(button(title, 4), &enter);
    EXPECT_EQ(shownHighlights(title), QList<int> { 0 });

    title->selectUserMenu();
    EXPECT_TRUE(shownHighlights(title).isEmpty());
    QApplication::sendEvent(button(title, 1), &enter);
    EXPECT_TRUE(shownHighlights(title).isEmpty());
    EXPECT_EQ(status().homeMenuId, 4);

    // The picture sits over its button, reaching above it.
    QPushButton* playback = button(title, 1);
    // The highlight sits 6 pixels left of the button's position and 10 below it, in the same
    // parent's coordinates.
    EXPECT_EQ(highlight(title, 1)->pos(), playback->pos() + QPoint(-6, 10));
    EXPECT_EQ(highlight(title, 1)->text(), QStringLiteral("查看回放"));
}

// The button's status property and tooltip follow the window's maximised state, whether it changes
// through showMaximized or through the button, which toggles it on each click.
TEST_F(TitleMenuTest, TheMaximiseButtonFollowsTheWindow)
{
    auto window = makeWindow();
    auto* max = child<QPushButton>(window.get(), "pBtn_Max");
    const auto look = [max] { return QStringList { max->property("status").toString(), max->toolTip() }; };
    EXPECT_EQ(look(), (QStringList { QStringLiteral("normal"), QStringLiteral("最大化") }));

    window->showMaximized();
    EXPECT_EQ(look(), (QStringList { QStringLiteral("max"), QStringLiteral("恢复") }));
    max->click();
    EXPECT_FALSE(window->isMaximized());
    EXPECT_EQ(look(), (QStringList { QStringLiteral("normal"), QStringLiteral("最大化") }));
    max->click();
    EXPECT_TRUE(window->isMaximized());
    EXPECT_EQ(look(), (QStringList { QStringLiteral("max"), QStringLiteral("恢复") }));
}

TEST_F(TitleMenuTest, EverySwitchToLiveWritesTheStatusSoDoubleClicksStartLive)
{
    auto window = makeWindow();
    // The window goes to page 3, and the status is set to match, so the hub's switch below is a
    // real change back to live.
    window->slotOnSwitchMenu(3);
    status().homeMenuId = 3;

    // The follow menu asks for the live page through the hub.
    emit hub().signalSwitchHomeMenu(0);

    EXPECT_EQ(currentPage(window.get()), 0);
    EXPECT_EQ(status().homeMenuId, 0);
    EXPECT_TRUE(child<QPushButton>(window.get(), "m_pBtnMonitor")->isChecked());
    ModelStore model;
    CameraInfo camera;
    camera.deviceId = QStringLiteral("zr-cam-9");
    camera.factoryType = 3;
    // A separate model holding one camera gives the double-click a valid index without touching
    // the shared store.
    model.AppendItems(QModelIndex(), { camera }, 0);
    services->calls.clear();
    window->slotDeviceDoubleClick(model.findDevice(camera.deviceId));
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("attachDevice(zr-cam-9,0)") });
}

// A map play from page 3 must attach the device exactly once, with -1 as recorded, and leave the
// window on page 0 with status 0.
TEST_F(TitleMenuTest, AMapPlayStartsTheDeviceOnceOnTheLivePage)
{
    auto window = makeWindow();
    window->slotOnSwitchMenu(3);
    status().homeMenuId = 3;
    services->calls.clear();

    emit Base::CSingleton<VnJsBridge>::Instance().signalPlayVideoFormMap(QStringLiteral("zr-map-1"));

    EXPECT_EQ(services->calls.filter(QStringLiteral("attachDevice")),
        QStringList { QStringLiteral("attachDevice(zr-map-1,-1)") });
    EXPECT_EQ(currentPage(window.get()), 0);
    EXPECT_EQ(status().homeMenuId, 0);
}

TEST_F(TitleMenuTest, AnEmptyTitleShowsTheProductName)
{
    auto window = makeWindow();
    auto* label = child<QLabel>(window.get(), "lab_Title");
    EXPECT_EQ(label->text(), QStringLiteral("vornVms"));
    emit hub().signal_changeAppName(QStringLiteral("我的门店"));
    EXPECT_EQ(label->text(), QStringLiteral("我的门店"));
    // An empty name from the hub falls back to the product name instead of leaving the title
    // blank.
    emit hub().signal_changeAppName(QString());
    EXPECT_EQ(label->text(), QStringLiteral("vornVms"));
}
