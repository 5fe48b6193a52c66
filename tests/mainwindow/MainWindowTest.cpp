// The main window's network tip, modal frames, restore after login, page
// requests and close.
#include "MainWindowFixture.h"
#include "UrlCatcher.h"

#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "devicesettings/MgrPcSetting.h"
#include "devicesettings/WgtSettingsMain.h"
#include "foundation/CSignalCtrlMsg.h"
#include "liveview/WgtVideoControl.h"
#include "liveview/WgtVideoDownload.h"
#include "mainwindow/ModalFrameSlot.h"
#include "provider/database/FixedText.h"
#include "provider/database/VnDataBase.h"
#include "provider/jsbridge/VnJsBridge.h"
#include "uikit/QCalendarDateTimeEdit.h"
#include "uikit/VnTip.h"
#include "uikit/WgtFullScreenHelper.h"

#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QUrl>

namespace {

// Shorthand for the process-wide signal hub. It is one of the three senders of the network tip
// request and also sends the settings requests below.
CSignalCtrlMsg& hub()
{
    return Base::CSingleton<CSignalCtrlMsg>::Instance();
}

// Shorthand for the bridge singleton. Its signals carry page requests: the network tip, opening a
// URL, full screen and closing.
VnJsBridge& bridge()
{
    return Base::CSingleton<VnJsBridge>::Instance();
}

// Adds nothing to the fixture; it only gives these tests their own suite name.
class MainWindowTest : public MainWindowFixture { };

// A page that a modal frame hosts.
class SamplePage : public QWidget {
    Q_OBJECT
public:
    explicit SamplePage(QWidget* parent)
        : QWidget(parent)
    {
        // The fixed 300 by 200 size is far smaller than the windows it is shown over. A frame
        // whose geometry equals the window's was therefore stretched over the window, not sized to
        // its page.
        setFixedSize(300, 200);
    }
signals:
    // Emitted by the test as the page's own close request; the hosting frame answers it by hiding.
    void signalClose();
};

} // namespace

TEST_F(MainWindowTest, ThreeSourcesRaiseOneNetworkTip)
{
    // The window from makeWindow starts hidden, so this first request checks that a hidden window
    // makes no tip at all.
    auto window = makeWindow();
    emit bridge().signalShowNetworkNotConnectTip();
    EXPECT_TRUE(window->findChildren<VnTip*>().isEmpty()) << "no tip while the window is hidden";

    window->show();
    // Three different senders fire once the window shows. The single tip found below proves they
    // all reach one shared VnTip instead of each making its own.
    emit bridge().signalShowNetworkNotConnectTip();
    emit hub().signalShowNetworkNotConnect();
    emit Base::CSingleton<VnDataCore>::Instance().signalShowNetworkNotConnect();

    const QList<VnTip*> tips = window->findChildren<VnTip*>();
    ASSERT_EQ(tips.size(), 1);
    EXPECT_TRUE(tips.first()->isVisible());
    EXPECT_EQ(child<QLabel>(tips.first(), "lab_Desc")->text(), QStringLiteral("系统错误，请检查电脑的联网状态"));

    // A move of the window takes the tip away; the next request shows the same one.
    window->move(window->pos() + QPoint(30, 20));
    // The tip hides after the move, not during the move call, so the test waits up to one second
    // for it.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !tips.first()->isVisible(); }, 1000));
    // The list taken before the move still points at the tip that shows again, and the child count
    // stays one, so the tip is reused, not rebuilt.
    emit hub().signalShowNetworkNotConnect();
    EXPECT_TRUE(tips.first()->isVisible());
    EXPECT_EQ(window->findChildren<VnTip*>().size(), 1);
}

TEST_F(MainWindowTest, ClosingEndsTheProcessWithZero)
{
    auto window = makeWindow();
    window->show();
    window->close();
    // Closing a shown window leads to exactly one service call, ending the process with code 0.
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("endProcess(0)") });
}

TEST_F(MainWindowTest, TheWindowIsNeverSmallerThan900By600)
{
    auto window = makeWindow();
    // Both axes are raised to the minimum, so 300 by 200 becomes 900 by 600.
    window->resize(300, 200);
    EXPECT_EQ(window->size(), QSize(900, 600));
}

TEST_F(MainWindowTest, LoginRestoresTheStoredGridAndStartsOnTheLivePage)
{
    const QString phone = QStringLiteral("13800000000");
    Base::CSingleton<ZRHttpData>::Instance().setPhone(phone);
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    // Deleting this phone's stored grid rows first makes the first login find no stored layout.
    database.DeletePlayDeviceInfos(phone);
    auto window = makeWindow();
    // A nonzero menu id before login shows that the login resets it to 0, the live page.
    status().homeMenuId = 2;

    emit Base::CSingleton<VnDataCore>::Instance().signalLoginFinish();
    EXPECT_EQ(services->calls, QStringList { QStringLiteral("stopAll()") }) << "no stored grid, no mode";
    EXPECT_TRUE(status().loggedIn);
    EXPECT_EQ(status().homeMenuId, 0);

    StruPlayDeviceInfo row;
    row.cell = 0;
    vn::WriteFixedText(row.deviceId, QStringLiteral("zr-cam-1"));
    // One stored row with split mode 3 is enough for the next login to restore a three-way grid.
    row.splitMode = 3;
    row.restoreSplitMode = 3;
    ASSERT_TRUE(database.InsertPlayDeviceInfo(row, phone));
    // Drops the first login's calls so only the second login's are compared.
    services->calls.clear();
    emit Base::CSingleton<VnDataCore>::Instance().signalLoginFinish();
    // Order matters: the stored split mode is set before playback is stopped.
    EXPECT_EQ(services->calls, (QStringList { QStringLiteral("setSplitScreenMode(3)"), QStringLiteral("stopAll()") }));
}

TEST_F(MainWindowTest, StoredGridDevicesPlayAgainInTheirCells)
{
    const QString phone = QStringLiteral("13800000000");
    Base::CSingleton<ZRHttpData>::Instance().setPhone(phone);
    auto& database = Base::CSingleton<VnDataBase>::Instance();
    database.DeletePlayDeviceInfos(phone);
    // Two rows in cells 0 and 5 with different id prefixes. Each device must come back attached to
    // its own cell.
    for (const auto& [cell, id] : { std::pair<int, QString> { 0, "zr-cam-1" }, { 5, "sdk-cam-2" } }) {
        StruPlayDeviceInfo row;
        row.cell = cell;
        vn::WriteFixedText(row.deviceId, id);
        ASSERT_TRUE(database.InsertPlayDeviceInfo(row, phone));
    }
    auto window = makeWindow();
    // Construction's calls are dropped so only slotOpenExVideo's attachments are compared.
    services->calls.clear();
    window->slotOpenExVideo();
    // Sorted because only the device and cell pairs are checked, not the order they were attached
    // in.
    services->calls.sort();
    EXPECT_EQ(services->calls,
        (QStringList { QStringLiteral("attachDevice(sdk-cam-2,5)"), QStringLiteral("attachDevice(zr-cam-1,0)") }));
    // Leaves no stored rows behind for later tests that use this phone.
    database.DeletePlayDeviceInfos(phone);
}

TEST_F(MainWindowTest, TheControlBarsDownloadRequestOpensTheDownloadWindowAtTheDevicesClock)
{
    auto window = makeWindow();
    window->resize(1000, 700);
    window->show();
    // The instant is given in UTC, and the edit below shows it eight hours later (01:30 becomes
    // 09:30), so the download window shows it on a clock other than UTC.
    const QDateTime start(QDate(2024, 3, 9), QTime(1, 30), Qt::UTC);
    // The request comes from the window's own control bar as milliseconds since the epoch.
    emit window->findChild<WgtVideoControl*>()->signalShowDownloadVideo(start.toMSecsSinceEpoch());
    auto* page = window->findChild<WgtVideoDownload*>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->window()->isVisible());
    // The frame covers the main window exactly: its top left is the window's global origin and its
    // size is the window's size.
    EXPECT_EQ(page->window()->geometry(), QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    EXPECT_EQ(page->findChild<QCalendarDateTimeEdit*>()->text(), QStringLiteral("2024-03-09 09:30:00"));

    emit page->signalClose();
    // After the page's close, a direct request reuses the same download page instead of making a
    // second.
    window->slotShowDownloadVideo(start.toMSecsSinceEpoch());
    EXPECT_EQ(window->findChildren<WgtVideoDownload*>().size(), 1) << "one window, shown again";
    EXPECT_TRUE(page->window()->isVisible());
}

TEST_F(MainWindowTest, ADevicesSettingsOpenOverTheWindowFromTheHubInOneReusedWindow)
{
    for (const auto& [id, name] : { std::pair<QString, QString> { "dev-a", "Alpha" }, { "dev-b", "Beta" } }) {
        CameraInfo info;
        info.deviceId = id;
        info.name = name;
        info.displayId = name.left(1) + QStringLiteral("001");
        // Each display id is the name's first letter followed by 001; for example, Beta gives
        // B001, which the id label is checked against later.
        SetCameraInfo(id, info);
    }
    auto window = makeWindow();
    window->resize(1000, 720);
    window->show();

    // Only the device id is given; the other two arguments are empty.
    emit hub().signalShowSettings("dev-a", "", "");
    auto* settings = window->findChild<WgtSettingsMain*>();
    ASSERT_NE(settings, nullptr);
    QWidget* frame = settings->window();
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(frame->geometry(), QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));
    EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("lab_CameraName"))->text(), QStringLiteral("Alpha"));
    // The request points the settings manager at the device as well as filling the page.
    EXPECT_EQ(Base::CSingleton<MgrPcSetting>::Instance().getDeviceId(), "dev-a");

    // The page's own close button hides the frame without destroying it, so the next request can
    // reuse it.
    settings->findChild<QPushButton*>(QStringLiteral("pBtn_Close"))->click();
    EXPECT_FALSE(frame->isVisible());
    // A second device reuses the one frame and refills its labels with the new camera's name and
    // display id.
    emit hub().signalShowSettings("dev-b", "", "");
    EXPECT_EQ(window->findChildren<WgtSettingsMain*>().size(), 1);
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("lab_CameraName"))->text(), QStringLiteral("Beta"));
    EXPECT_EQ(settings->findChild<QLabel*>(QStringLiteral("lab_DeviceId"))->text(), QStringLiteral("B001"));
}

TEST_F(MainWindowTest, AModalFrameIsMadeOnceAndCoversTheWindowAtEveryRequest)
{
    auto window = makeWindow();
    window->move(40, 30);
    window->resize(1000, 700);
    window->show();
    // The slot holds at most one frame of this page type and makes it on the first get.
    ModalFrameSlot<SamplePage> slot;
    int made = 0;
    const auto request = [&] {
        // The callback runs only when the frame is made, so made counts creations, not requests.
        WgtModalBase<SamplePage>& frame = slot.get(window.get(), [&](SamplePage&) { ++made; });
        window->showCentered(&frame);
        return &frame;
    };

    WgtModalBase<SamplePage>* first = request();
    EXPECT_EQ(first->parentWidget(), window.get());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->geometry(), QRect(window->mapToGlobal(QPoint(0, 0)), window->size()));

    // The page's close hides the frame but keeps it.
    emit first->content()->signalClose();
    EXPECT_FALSE(first->isVisible());
    // Resizing between requests checks that every request, not only the first, fits the frame to
    // the window's current size.
    window->resize(1100, 750);
    EXPECT_EQ(request(), first);
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->size(), window->size());
    // Two requests, one creation.
    EXPECT_EQ(made, 1);
}

TEST_F(MainWindowTest, PagesOpenOnlyPlatformAddressesInTheBrowser)
{
    // The catcher is given the four schemes the requests below use; its opened list is what gets
    // checked.
    UrlCatcher catcher(
        { QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file"), QStringLiteral("ftp") });
    auto window = makeWindow();
    const QString platform = QStringLiteral("https://127.0.0.1:18443/h5/rumo/privacy.html");

    // Each request after the first differs from the platform address in one part: plain http,
    // another port, another host, the file scheme or ftp. Only the exact platform address may
    // open.
    for (const QString& url : { platform, QStringLiteral("http://127.0.0.1:18443/h5/x"),
             QStringLiteral("https://127.0.0.1:9999/h5/x"), QStringLiteral("https://evil.example/h5/x"),
             QStringLiteral("file:///etc/passwd"), QStringLiteral("ftp://127.0.0.1/x") })
        emit bridge().signalOpenURL(url);

    EXPECT_EQ(catcher.opened, QList<QUrl> { QUrl(platform) });
}

TEST_F(MainWindowTest, APageTogglesFullScreenAndRaisesTheWindow)
{
    auto window = makeWindow();
    window->show();
    // The window's main content is a full-screen helper named m_pMainWidget.
    auto* content = child<WgtFullScreenHelper>(window.get(), "m_pMainWidget");
    // Each request toggles: the first makes the content its own top-level window, the second puts
    // it back inside the main window.
    emit bridge().signalShowFullScreen();
    EXPECT_TRUE(content->isWindow());
    emit bridge().signalShowFullScreen();
    EXPECT_FALSE(content->isWindow());

    window->hide();
    // A close request with a null widget still shows the hidden main window again.
    emit bridge().signalCloseWidget(nullptr);
    EXPECT_TRUE(window->isVisible()) << "a page that closes gives the window back";
}

#include "MainWindowTest.moc"
