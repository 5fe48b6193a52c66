// The main window's page switch for every menu id.
#include "MainWindowFixture.h"

#include "devicerecords/CameraInfoCache.h"
#include "liveview/WgtVideoArea.h"
#include "playback/AlarmVediosSubPage.h"
#include "playback/WgtPlayBack.h"

#include <QSignalSpy>
#include <QStackedWidget>

namespace {

struct SwitchCase {
    int id;
    int page;
    bool panelShown;
    bool sideListsHidden;
    int videoPage; // of the video area: 0 the live grid, 1 the playback cell
    QStringList cores;
    bool alarmReset; // the alarm page forgets its device and shows its first sub-page
    int history; // +1 shown, -1 hidden, 0 untouched
};

class MenuSwitchTest : public MainWindowFixture { };

} // namespace

TEST_F(MenuSwitchTest, EachIdShowsItsPageAndStopsWhatItLeaves)
{
    const QStringList stopTalk { QStringLiteral("stopTalk()") };
    const QStringList stopBoth { QStringLiteral("stopTalk()"), QStringLiteral("stopPlayback()") };
    const SwitchCase cases[] = {
        { 0, 0, true, true, 0, { QStringLiteral("stopPlayback()") }, false, +1 },
        { 1, 0, true, true, 1, stopTalk, false, -1 },
        { 2, 4, true, true, 0, stopBoth, true, -1 },
        { 3, 2, false, true, 0, stopBoth, false, 0 },
        // The user button has no page: the page and the side lists stay.
        { 4, 1, true, false, 0, {}, false, 0 },
        { 5, 1, false, true, 0, stopBoth, false, 0 },
        { 6, 1, false, true, 0, {}, false, 0 },
    };
    for (const SwitchCase& c : cases) {
        SCOPED_TRACE(c.id);
        auto window = makeWindow();
        // The alarm page lists a camera's alarm and plays it in its pop-up.
        CameraInfo camera;
        camera.deviceId = QStringLiteral("zr-cam-9");
        camera.factoryType = 3;
        SetCameraInfo(camera.deviceId, camera);
        recordAlarmQueries(window.get());
        AlarmVedioPage* alarms = alarmPage(window.get());
        alarms->setDeviceId(camera.deviceId);
        ASSERT_EQ(alarms->currentSubPage(), AlarmVedioPage::ListPage);
        alarms->list()->player()->show();
        services->calls.clear();
        status().homeMenuId = c.id == 3 ? 0 : 3;
        showPage(window.get(), 1);
        placeholder(window.get(), "m_pListWidget")->show();
        placeholder(window.get(), "m_pInspectionWidget")->show();
        // The other page than the one the menu asks for, so that a page left alone shows.
        auto* videoStack
            = window->findChild<WgtVideoArea*>()->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"));
        videoStack->setCurrentIndex(c.id == 0 ? 1 : 0);
        QSignalSpy shown(window.get(), &VornVmsClient::signalShowHomeHistory);
        QSignalSpy hidden(window.get(), &VornVmsClient::signalHideHomeHistory);

        window->slotOnSwitchMenu(c.id);

        EXPECT_EQ(currentPage(window.get()), c.page);
        PagePlaceholder* panel = placeholder(window.get(), "m_pHomeMenuWidget");
        EXPECT_EQ(!panel->isHidden(), c.panelShown);
        EXPECT_EQ(placeholder(window.get(), "m_pListWidget")->isHidden(), c.sideListsHidden);
        EXPECT_EQ(placeholder(window.get(), "m_pInspectionWidget")->isHidden(), c.sideListsHidden);
        EXPECT_EQ(videoStack->currentIndex(), c.videoPage);
        EXPECT_EQ(services->calls, c.cores);
        EXPECT_EQ(alarms->deviceId().isEmpty(), c.alarmReset);
        EXPECT_EQ(alarms->currentSubPage() == AlarmVedioPage::NoDevicePage, c.alarmReset);
        // Every other menu closes the alarm's player.
        EXPECT_EQ(alarms->list()->player()->isVisible(), c.id == 2);
        alarms->list()->player()->hide();
        ClearCameraInfo();
        EXPECT_EQ(shown.count(), c.history > 0 ? 1 : 0);
        EXPECT_EQ(hidden.count(), c.history < 0 ? 1 : 0);
        // The pages that show the panel show its header too; the panel follows the menu last.
        QStringList panelCalls { QStringLiteral("switchMenu(%1)").arg(c.id) };
        if (c.id <= 2)
            panelCalls.prepend(QStringLiteral("setTabHeaderVisible(true)"));
        EXPECT_EQ(panel->calls(), panelCalls);
    }
}

TEST_F(MenuSwitchTest, TheCurrentIdChangesNothing)
{
    auto window = makeWindow();
    window->slotOnSwitchMenu(1);
    status().homeMenuId = 1;
    services->calls.clear();
    for (PagePlaceholder* page : window->findChildren<PagePlaceholder*>())
        page->clearCalls();

    window->slotOnSwitchMenu(1);

    EXPECT_TRUE(services->calls.isEmpty());
    for (PagePlaceholder* page : window->findChildren<PagePlaceholder*>())
        EXPECT_TRUE(page->calls().isEmpty()) << page->objectName().toStdString();
}

TEST_F(MenuSwitchTest, LiveToAlarmsAndBackShowsTheHistoryAgain)
{
    auto window = makeWindow();
    CTitleWidget* title = window->titleWidget();
    QSignalSpy shown(window.get(), &VornVmsClient::signalShowHomeHistory);
    QSignalSpy hidden(window.get(), &VornVmsClient::signalHideHomeHistory);

    // As the title bar's menu does it: the switch, then the status.
    emit title->signalSwitchHomeMenu(2);
    status().homeMenuId = 2;
    EXPECT_EQ(currentPage(window.get()), 4);
    EXPECT_EQ(hidden.count(), 1);
    emit title->signalSwitchHomeMenu(0);
    EXPECT_EQ(currentPage(window.get()), 0);
    EXPECT_EQ(shown.count(), 1);
}
