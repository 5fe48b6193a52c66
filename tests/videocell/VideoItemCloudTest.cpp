// A cell bound to grid window 0 against the demo cloud: the players paint
// real video into its surfaces, and a switched-off camera gets its page.
#include "cloud/ZRHttpData.h"
#include "datacore/VnDataCore.h"
#include "devicerecords/CameraInfoCache.h"
#include "media/VnCore.h"
#include "tests/mediaengine/MediaTestSupport.h"
#include "videocell/WgtVideoError.h"
#include "videocell/WgtVideoItem.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QStackedWidget>

namespace {

using vntest::waitUntil;

const QString kSdkDevice = QStringLiteral("sdk-demo-0001");
const QString kZrDevice = QStringLiteral("zr-demo-0001");
const QString kSwitchedOffDevice = QStringLiteral("sdk-demo-0003");

class VideoItemCloudTest : public vntest::MediaCloudTest {
protected:
    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    void login()
    {
        const QString phone
            = media->cloud().fixtureData().value("accounts").toArray().first().toObject().value("phone").toString();
        ZRHttpData& data = Base::CSingleton<ZRHttpData>::Instance();
        data.setPhone(phone);
        data.setToken(media->cloud().currentToken(phone));
        ASSERT_FALSE(data.token().isEmpty());
        VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
        dataCore.Initialize();
        dataCore.slotLoginSuccess();
        ASSERT_TRUE(waitUntil(
            [] {
                CameraInfo info;
                return FindCameraInfo(kSdkDevice, &info) && FindCameraInfo(kZrDevice, &info)
                    && FindCameraInfo(kSwitchedOffDevice, &info)
                    && !Base::CSingleton<ZRHttpData>::Instance().sdkToken().isEmpty();
            },
            15000));
    }

    int page() const { return cell.findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex(); }

    // Plays the device in window 0 and waits until the cell shows the page and
    // its pixels change from one painted frame to a later one.
    void expectVideo(const QString& deviceId, int videoPage)
    {
        core().AttachDeviceAsync(deviceId, 0);
        ASSERT_TRUE(waitUntil([&] { return page() == videoPage; }, 20000)) << page();
        EXPECT_TRUE(cell.isWaitingHidden());
        QImage first;
        ASSERT_TRUE(waitUntil(
            [&] {
                first = cell.grab().toImage();
                return !isOneColour(first);
            },
            10000))
            << "no frame was painted";
        EXPECT_TRUE(waitUntil([&] { return cell.grab().toImage() != first; }, 5000)) << "the picture stands still";
    }

    static bool isOneColour(const QImage& picture)
    {
        const QRgb corner = picture.pixel(picture.width() / 2, picture.height() / 2);
        for (int y = 0; y < picture.height(); y += 7) {
            for (int x = 0; x < picture.width(); x += 7) {
                if (picture.pixel(x, y) != corner)
                    return false;
            }
        }
        return true;
    }

    WgtVideoItem cell { nullptr, -1 };
};

TEST_F(VideoItemCloudTest, CellShowsVideoOfBothPlatformsAndASwitchedOffCameraPage)
{
    prepare(kSdkDevice, QSize(64, 36));
    if (!core().getVideoManager(0))
        core().Initialize();
    login();
    cell.setIndex(0);
    cell.resize(480, 270);
    cell.show();
    core().attachWindow(0, cell.videoWinId());
    core().attachZrWindow(0, cell.zrVideoWinId());
    cell.bindVideoMgr(core().getVideoManager(0), core().getZrVideoManager(0));
    core().SetCurrentSplitScreenMode(2);

    expectVideo(kSdkDevice, WgtVideoItem::SdkVideoPage);
    expectVideo(kZrDevice, WgtVideoItem::ZrVideoPage);

    core().AttachDeviceAsync(kSwitchedOffDevice, 0);
    ASSERT_TRUE(waitUntil([&] { return page() == WgtVideoItem::ErrorPage; }, 10000)) << page();
    EXPECT_EQ(cell.findChild<WgtVideoError*>()->findChild<QLabel*>(QStringLiteral("lab_Error"))->text(),
        QStringLiteral("设备已关闭"));

    core().StopAll();
    EXPECT_TRUE(waitUntil([&] { return page() == WgtVideoItem::IdlePage; }, 5000)) << page();
    Base::CSingleton<VnDataCore>::Instance().Logout();
}

} // namespace
