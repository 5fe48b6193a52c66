// The store and inspection menus' reloads against the logged-in data core:
// the store reload's hand-shake with the data core's report, and the
// inspection reload off the GUI thread.
#include "LoggedInTest.h"

#include "datacore/ModelInspection.h"
#include "datacore/VnDataCore.h"
#include "devicelist/PopupInspectionFeature.h"
#include "devicelist/PopupStoreFeature.h"
#include "foundation/CSignalCtrlMsg.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QPushButton>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

namespace {

const QString kSdkDevices = QStringLiteral("/sdk/v1/user/devices");

class ReloadMenusTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(settled());
        ASSERT_TRUE(cloud().resetControl());
    }
    void TearDown() override { EXPECT_TRUE(settled()); }

    // A popup window with the menu in it, shown.
    template <typename Menu> Menu* openMenu()
    {
        auto* menu = new Menu(&popup);
        popup.show();
        return menu;
    }
    static QPushButton* reloadEntry(QWidget* menu)
    {
        return menu->findChild<QPushButton*>(QStringLiteral("pBtn_Videotape"));
    }
    static void reportFinish() { emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalDevListRefreshFinish(); }
    static bool reloadEnded(PopupStoreFeature* menu, int timeoutMs = 5000)
    {
        return QTest::qWaitFor([&] { return !menu->isRefreshing() && !menu->isHidden(); }, timeoutMs);
    }

    QWidget popup { nullptr, Qt::Popup };
};

TEST_F(ReloadMenusTest, TwoClicksBeforeTheFirstIsHandledReloadTheListsOnce)
{
    auto* menu = openMenu<PopupStoreFeature>();
    const int before = cloud().requests(kSdkDevices).size();
    QSignalSpy finished(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalDevListRefreshFinish);

    reloadEntry(menu)->click();
    reloadEntry(menu)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isRefreshing(); }, 1000));
    EXPECT_TRUE(menu->isHidden()); // an open popup shows no entries meanwhile
    EXPECT_FALSE(popup.isVisible());

    ASSERT_TRUE(reloadEnded(menu, 15000));
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(cloud().requests(kSdkDevices).size(), before + 1);
}

TEST_F(ReloadMenusTest, AReportBeforeTheTaskWaitsEndsTheReload)
{
    auto* menu = openMenu<PopupStoreFeature>();
    // The refresh ends as soon as it starts; the pool is busy, so the waiting
    // task runs only after the report has been handled.
    menu->setRefreshAction(reportFinish);
    QThreadPool* pool = QThreadPool::globalInstance();
    QSemaphore release;
    for (int i = 0; i < pool->maxThreadCount(); ++i)
        QtConcurrent::run([&release] { release.acquire(); });

    reloadEntry(menu)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isRefreshing(); }, 1000));
    QTest::qWait(50);
    release.release(pool->maxThreadCount());
    QElapsedTimer elapsed;
    elapsed.start();
    ASSERT_TRUE(reloadEnded(menu));
    EXPECT_LT(elapsed.elapsed(), 2000);
}

TEST_F(ReloadMenusTest, AReloadWithoutReportEndsAtItsTimeLimitAndTheNextClickReloadsAgain)
{
    auto* menu = openMenu<PopupStoreFeature>();
    int refreshes = 0;
    menu->setRefreshAction([&refreshes] { ++refreshes; });
    menu->setWaitLimitMs(300);

    reloadEntry(menu)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isRefreshing(); }, 1000));
    ASSERT_TRUE(reloadEnded(menu));
    reloadEntry(menu)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isRefreshing(); }, 1000));
    ASSERT_TRUE(reloadEnded(menu));
    EXPECT_EQ(refreshes, 2);
}

TEST_F(ReloadMenusTest, AReportWhileNoReloadRunsIsNotKeptForTheNextOne)
{
    auto* menu = openMenu<PopupStoreFeature>();
    menu->setRefreshAction([] {});
    menu->setWaitLimitMs(800);
    reportFinish();
    QTest::qWait(20);
    EXPECT_FALSE(menu->isRefreshing());
    EXPECT_FALSE(menu->isHidden());

    reloadEntry(menu)->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isRefreshing(); }, 1000));
    QTest::qWait(300);
    EXPECT_TRUE(menu->isRefreshing());
    reportFinish();
    ASSERT_TRUE(reloadEnded(menu, 400));
}

TEST_F(ReloadMenusTest, TheInspectionReloadLeavesTheGuiResponsiveAndItsEntryDisabledUntilTheTreeIsRebuilt)
{
    // The second platform's list is slow and now empty.
    ASSERT_TRUE(cloud().queueReply(QJsonObject { { "path", "/api/camera/tessaline/v3/cam/list_new" }, { "code", 0 },
        { "data", QJsonArray() }, { "delayMs", 1500 } }));
    ModelInspection* model = core().inspectionModel();
    QSignalSpy rebuilt(model, &QAbstractItemModel::modelReset);
    auto* menu = openMenu<PopupInspectionFeature>();

    reloadEntry(menu)->click();
    EXPECT_FALSE(reloadEntry(menu)->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !popup.isVisible(); }, 1000)); // closed before the reload starts
    // The GUI thread turns events over while the lists are fetched.
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ticks += rebuilt.isEmpty() ? 1 : 0; });
    ticker.start(100);
    EXPECT_FALSE(core().RefreshDevicesInBackground(nullptr)); // one at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return reloadEntry(menu)->isEnabled(); }, 15000));
    EXPECT_GE(ticks, 5);
    ASSERT_EQ(rebuilt.count(), 1);
    // The demo account's SDK devices, and no device of the emptied list.
    const QModelIndex devices = model->index(0, 0);
    ASSERT_EQ(model->rowCount(devices), 4);
    for (int row = 0; row < 4; ++row)
        EXPECT_TRUE(ModelInspection::itemAt(model->index(row, 0, devices))->info.node.deviceId.startsWith("sdk-demo-"));
}

} // namespace
