// The organisation page over the logged-in data core's store model: clicks,
// double clicks, menus by row kind, the waiting dialog, a rebuild of the
// model under a pressed row, and what the settings entry leaves in the log.
#include "FixtureTree.h"
#include "LoggedInTest.h"

#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"
#include "devicelist/DelegateStore.h"
#include "devicelist/PopupDeviceFeature.h"
#include "devicelist/PopupDeviceListFeature.h"
#include "devicelist/PopupStoreFeature.h"
#include "devicelist/WgtSelectOrganization.h"
#include "foundation/CSignalCtrlMsg.h"
#include "tests/support/LogCapture.h"
#include "uikit/WgtLoading.h"
#include "uikit/WgtPopup.h"

#include <QJsonArray>
#include <QLabel>
#include <QMovie>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <QVBoxLayout>

namespace {

// Notes what the waiting dialog showed; it shows only for a moment.
class LoadingWatch : public QObject {
public:
    // Installed on the application, this filter sees the events of every object; it acts only on
    // the Show event of a WgtLoading and records its size, modality and the joined texts of its
    // labels at that moment, because the dialog may already be closed when the test checks.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* loading = qobject_cast<WgtLoading*>(watched);
        if (loading && event->type() == QEvent::Show) {
            ++shows;
            size = loading->size();
            modal = loading->isModal();
            for (QLabel* label : loading->findChildren<QLabel*>())
                text += label->text();
        }
        // Returning false lets every event go on to its target, so the watch only observes and
        // never changes what the dialog does.
        return false;
    }
    int shows = 0;
    QSize size;
    bool modal = false;
    QString text;
};

// Each test gets a new WgtSelectOrganization in a 320x480 window, while the data core and its
// store model are shared by the whole suite.
class OrganizationPageTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        // Building the page only once no capability fetch runs keeps the store model from being
        // rebuilt under the new page.
        ASSERT_TRUE(settled());
        auto* layout = new QVBoxLayout(&window);
        page = new WgtSelectOrganization(&window);
        layout->addWidget(page);
        window.resize(320, 480);
        window.show();
        // Row rectangles and clicks at row centres need a laid-out, exposed view; before exposure
        // visualRect can be empty.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        // Expanding every store row gives the device rows visual rectangles, which later clicks
        // aim at; the first test asserts this expansion.
        emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalExpandAll();
    }

    QTreeView* tree() const { return page->treeView(); }
    QWidget* viewport() const { return tree()->viewport(); }
    // store() reads row 0 of whatever model the tree shows at the time, so it follows a model set
    // by a test.
    QModelIndex store() const { return tree()->model()->index(0, 0); }
    // device() looks the id up in the data core's store model, not in the tree's current model, so
    // its index is usable in the view only while the tree shows that model.
    QModelIndex device(const QString& id) const { return core().storeModel()->findDevice(id); }
    // The point is in viewport coordinates, which is what the QTest mouse calls on viewport()
    // expect.
    QPoint middleOf(const QModelIndex& index) const { return tree()->visualRect(index).center(); }
    // The extra 150 ms on top of the delegate's click interval is a margin so that any deferred
    // single-click action has run before the test checks.
    void waitPastClickTimer() const { QTest::qWait(StoreTreeDelegateBase::kClickMs + 150); }

    QWidget window;
    WgtSelectOrganization* page = nullptr;
};

TEST_F(OrganizationPageTest, TheTreeHoldsTheAccountsDevicesAndASingleClickTogglesAStoreAfterTheTimer)
{
    ASSERT_EQ(tree()->model(), core().storeModel());
    for (const char* id : { "sdk-demo-0001", "sdk-demo-0004", "zr-demo-0001", "zr-demo-0002" })
        EXPECT_TRUE(device(id).isValid()) << id;
    ASSERT_TRUE(tree()->isExpanded(store()));

    // Right after the click the store is still expanded: the toggle waits for the delegate's click
    // timer, so a double click can still cancel it.
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(store()));
    EXPECT_TRUE(tree()->isExpanded(store()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tree()->isExpanded(store()); }, 2000));
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(store()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree()->isExpanded(store()); }, 2000));
}

// A double click on a device emits signalDeviceNodeDoubleCllick once, and waiting past the click
// timer shows its first press does not also act as a single click.
TEST_F(OrganizationPageTest, ADoubleClickOnADeviceIsPassedUpOnceAndExpandsNothing)
{
    QSignalSpy passedUp(page, &WgtSelectOrganization::signalDeviceNodeDoubleCllick);
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(device("zr-demo-0001")));
    waitPastClickTimer();
    ASSERT_EQ(passedUp.count(), 1);
    // The signal's first argument carries the model index of the clicked device row.
    const QModelIndex index = passedUp.first().first().toModelIndex();
    EXPECT_EQ(ModelStore::itemAt(index)->info.node.deviceId, "zr-demo-0001");
    EXPECT_EQ(ModelStore::itemAt(index)->info.node.name, "Front door");
    EXPECT_TRUE(tree()->isExpanded(store()));

    // On the store row too, nothing opens or closes.
    QTest::mouseDClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(store()));
    waitPastClickTimer();
    EXPECT_TRUE(tree()->isExpanded(store()));
    EXPECT_EQ(passedUp.count(), 1);
}

TEST_F(OrganizationPageTest, ARightPressOpensTheMenuOfTheRowKindAtThePointer)
{
    const QPoint onDevice = middleOf(device("sdk-demo-0002"));
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, onDevice);
    ASSERT_TRUE(page->deviceMenu()->isVisible());
    // The menu opens at the pointer's global position moved 5 px right.
    EXPECT_EQ(page->deviceMenu()->pos(), viewport()->mapToGlobal(onDevice) + QPoint(5, 0));
    EXPECT_FALSE(page->storeMenu()->isVisible());
    page->deviceMenu()->close();

    const QPoint onStore = middleOf(store());
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, onStore);
    ASSERT_TRUE(page->storeMenu()->isVisible());
    EXPECT_EQ(page->storeMenu()->pos(), viewport()->mapToGlobal(onStore) + QPoint(5, 0));
    // The store menu's popup is 10 px wider and 10 px taller than the menu content it holds.
    EXPECT_EQ(page->storeMenu()->size(), page->storeMenu()->content()->size() + QSize(10, 10));
    page->storeMenu()->close();

    // Group rows have a menu of their own.
    FixtureTree<StoreTreeItem> groups;
    groups.add(nullptr, storeRow(TreeItemGroupAlt, "group"));
    // A one-row tree of the TreeItemGroupAlt kind replaces the store model, so the press lands on
    // a group row.
    tree()->setModel(&groups);
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, middleOf(groups.index(0, 0)));
    EXPECT_TRUE(page->groupListMenu()->isVisible());
    page->groupListMenu()->close();
    EXPECT_FALSE(page->deviceMenu()->isVisible());
    EXPECT_FALSE(page->storeMenu()->isVisible());
}

TEST_F(OrganizationPageTest, AStoreWithoutDevicesOnlyFlashesTheWaitingDialogOverTheWindow)
{
    // The store row has no children, so a click on it cannot expand anything and only shows the
    // waiting dialog.
    FixtureTree<StoreTreeItem> empty;
    empty.add(nullptr, storeRow(TreeItemGroup, "empty store"));
    tree()->setModel(&empty);
    LoadingWatch watch;
    // The filter goes in before the click so that the short-lived dialog's Show event is not
    // missed.
    qApp->installEventFilter(&watch);

    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(empty.index(0, 0)));
    waitPastClickTimer();
    // Once no modal widget is left, the dialog has closed; only then is the filter removed and its
    // notes read.
    ASSERT_TRUE(QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 2000));
    qApp->removeEventFilter(&watch);
    EXPECT_EQ(watch.shows, 1);
    EXPECT_TRUE(watch.text.contains("数据获取中...")) << watch.text.toStdString();
    // The dialog showed once, modal, at 350x100, and the store stayed collapsed with zero rows.
    EXPECT_EQ(watch.size, QSize(350, 100));
    EXPECT_TRUE(watch.modal);
    EXPECT_FALSE(tree()->isExpanded(empty.index(0, 0)));
    EXPECT_EQ(empty.rowCount(empty.index(0, 0)), 0);
}

TEST_F(OrganizationPageTest, ARebuildOfTheListsUnderAPressedRowIsHarmless)
{
    // signalExpand counts expansions the delegate asks for; a press from before a rebuild must
    // produce none afterwards.
    QSignalSpy expand(page->delegate(), &DelegateStore::signalExpand);
    QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(device("sdk-demo-0001")));
    // The rebuild comes between the click and the timer's firing, so the timer fires on an index
    // of the old model.
    core().slotAppendDevLists(); // what a refresh of the device lists ends with
    waitPastClickTimer();
    EXPECT_EQ(expand.count(), 0);

    // A whole refresh while rows are pressed again and again.
    QSignalSpy appended(&core(), &VnDataCore::signalAppendDevLists);
    core().slotRefreshCameraList();
    QTimer presser;
    // While a full refresh runs, the store row is clicked every 120 ms until signalAppendDevLists
    // is seen, for at most 15 s.
    QObject::connect(&presser, &QTimer::timeout, [&] {
        // Mid-refresh the model can be empty, so a click is made only while row 0 exists.
        if (store().isValid())
            QTest::mouseClick(viewport(), Qt::LeftButton, Qt::NoModifier, middleOf(store()));
    });
    presser.start(120);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !appended.isEmpty(); }, 15000));
    presser.stop();
    // After the refresh and a last timer interval, the device list still holds zr-demo-0002.
    ASSERT_TRUE(settled());
    waitPastClickTimer();
    EXPECT_TRUE(device("zr-demo-0002").isValid());
}

TEST_F(OrganizationPageTest, TheSettingsEntryIsCountedWithoutThePhoneNumberInTheLog)
{
    vntest::LogCapture log;
    std::string opened;
    // The first string of signalShowSettings is the device id; the page is the connection's
    // context object.
    QObject::connect(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signalShowSettings, page,
        [&](std::string id, std::string, std::string) { opened = id; });
    QTest::mousePress(viewport(), Qt::RightButton, Qt::NoModifier, middleOf(device("sdk-demo-0004")));
    // The settings entry is found by object name inside the device menu's content and clicked
    // directly.
    page->deviceMenu()->content()->findChild<QPushButton*>("pBtn_Setting")->click();
    EXPECT_EQ(opened, "sdk-demo-0004");
    EXPECT_FALSE(page->deviceMenu()->isVisible());

    const QString statistics = QStringLiteral("/api/event/statistic/addEvent");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            // Each recorded request to the statistics path is searched for the event id in its
            // "body" string, for up to 10 s.
            for (const QJsonValue& request : cloud().requests(statistics)) {
                if (request.toObject().value("body").toString().contains("pcpersonal_live_right_click_set"))
                    return true;
            }
            return false;
        },
        10000));
    // The event id reaches the log, while the demo account's phone number must not appear anywhere
    // in the captured text.
    EXPECT_NE(log.text().find("pcpersonal_live_right_click_set"), std::string::npos);
    EXPECT_EQ(log.text().find(demoPhone().toStdString()), std::string::npos);
}

TEST_F(OrganizationPageTest, TheSpinnerLiesInTheMiddleOfThePageAsItIsNowAndTurnsOnlyWhileShown)
{
    auto* spinner = page->findChild<QLabel*>(QStringLiteral("lab_Spinner"));
    ASSERT_NE(spinner, nullptr);
    ASSERT_NE(spinner->movie(), nullptr);
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(spinner->movie()->state(), QMovie::NotRunning);
    // The page is resized and given 20 ms for the layout, so that the centring check uses the new
    // size.
    window.resize(400, 600);
    QTest::qWait(20);
    page->slotStartLoading();
    ASSERT_TRUE(spinner->isVisible());
    EXPECT_EQ(spinner->size(), QSize(60, 60));
    // The spinner's centre equals the centre of the page's own rectangle, at 60x60.
    EXPECT_EQ(spinner->geometry().center(), QRect(QPoint(0, 0), page->size()).center());
    EXPECT_EQ(spinner->movie()->state(), QMovie::Running);
    // Stopping hides the spinner and stops its movie again, so the movie runs only while shown.
    page->slotStopLoading();
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_EQ(spinner->movie()->state(), QMovie::NotRunning);
}

} // namespace
