/*
 * Checks the link that VnApplication::ConnectGbDeviceThumbnail sets up from the hub's
 * signalAddGbDeviceThumbnail to the thumbnail manager registered on the VnDataCore singleton. A
 * 16×9 JPEG is first saved where the manager looks for this device. A request sent while no
 * manager is registered must pass without effect. A request sent with one must report the device
 * as added and load the stored picture.
 */
#include "app/VnApplication.h"
#include "datacore/VnDataCore.h"
#include "foundation/CSignalCtrlMsg.h"
#include "media/MgrDevThumbnail.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

TEST(GbDeviceThumbnailConnect, HubRequestLoadsTheStoredPictureThroughTheDataCoresManager)
{
    const QString deviceId = QStringLiteral("34020000001320000001_gb_7");
    const QString path = MgrDevThumbnail::thumbnailPath(deviceId);
    ASSERT_FALSE(path.isEmpty());
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QImage stored(16, 9, QImage::Format_RGB32);
    stored.fill(Qt::darkCyan);
    ASSERT_TRUE(stored.save(path, "JPG"));

    VnDataCore& dataCore = Base::CSingleton<VnDataCore>::Instance();
    QObject context;
    VnApplication::ConnectGbDeviceThumbnail(&context);
    // Without a manager the request is dropped quietly.
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalAddGbDeviceThumbnail(deviceId);

    MgrDevThumbnail manager;
    dataCore.setThumbnailManager(&manager);
    QSignalSpy added(&manager, &MgrDevThumbnail::signalAddThumbnail);
    emit Base::CSingleton<CSignalCtrlMsg>::Instance().signalAddGbDeviceThumbnail(deviceId);
    EXPECT_TRUE(QTest::qWaitFor([&] { return added.count() > 0; }, 5000));
    // Lets the manager's loading tasks finish before it is unregistered and then destroyed at the
    // end of the test.
    manager.waitForTasks();
    dataCore.setThumbnailManager(nullptr);

    ASSERT_EQ(added.count(), 1);
    EXPECT_EQ(added.at(0).at(0).toString(), deviceId);
    EXPECT_TRUE(added.at(0).at(2).toBool());
    EXPECT_EQ(manager.GetThumbnail(deviceId).size(), QSize(16, 9));
}
