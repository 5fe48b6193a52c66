/*
 * Fixture for video cell tests: SetUp registers three cameras with factory types 0, 3 and 4 in the
 * camera info cache under fixed ids. cell() makes a WgtVideoItem the fixture owns, binds it to the
 * fixture's sdk and zr managers, shows it and processes events, and only then records the device
 * for that index with SetLiveDeviceId. page, waitingText and errorText read the cell's
 * stacked-widget index and its waiting and error labels. status emits sdk's play status signal, so
 * the cell reacts as to a player report. Since m_cells is declared after the two managers, the
 * cells are destroyed before the managers they are bound to.
 */
#pragma once

#include "devicerecords/CameraInfoCache.h"
#include "media/VideoLiveInfo.h"
#include "media/VideoManagerPlus.h"
#include "media/VnCore.h"
#include "media/ZRVideoManagerPlus.h"
#include "videocell/WgtVideoError.h"
#include "videocell/WgtVideoItem.h"
#include "videocell/WgtVideoWaiting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QStackedWidget>

#include <memory>

namespace vntest {

// Cells bound to a window's two players, whose signals the test emits
// itself: nothing plays, the cell only hears what the players would say.
class CellTest : public ::testing::Test {
protected:
    static inline const QString kSdkDevice = QStringLiteral("sdk-cell-0001");
    static inline const QString kZrDevice = QStringLiteral("zr-cell-0001");
    static inline const QString kSmokeDevice = QStringLiteral("smoke-cell-0001");

    void SetUp() override
    {
        addCamera(kSdkDevice, 0);
        addCamera(kZrDevice, 3);
        addCamera(kSmokeDevice, 4);
    }

    static void addCamera(const QString& id, int factoryType)
    {
        CameraInfo info;
        info.deviceId = id;
        info.factoryType = factoryType;
        SetCameraInfo(id, info);
    }

    static VnCore& core() { return Base::CSingleton<VnCore>::Instance(); }

    // A shown cell of the window, bound to this test's players; the window shows the device.
    WgtVideoItem* cell(int index, const QString& deviceId = QString())
    {
        m_cells.push_back(std::make_unique<WgtVideoItem>(nullptr, -1));
        WgtVideoItem* item = m_cells.back().get();
        item->setIndex(index);
        item->bindVideoMgr(&sdk, &zr);
        item->resize(480, 270);
        item->show();
        QApplication::processEvents();
        SetLiveDeviceId(index, deviceId);
        return item;
    }

    static int page(const WgtVideoItem* item)
    {
        return item->findChild<QStackedWidget*>(QStringLiteral("stackedWidget"))->currentIndex();
    }
    static QString waitingText(const WgtVideoItem* item)
    {
        return item->findChild<WgtVideoWaiting*>()->findChild<QLabel*>(QStringLiteral("lab_PleaseWait"))->text();
    }
    static QString errorText(const WgtVideoItem* item)
    {
        return item->findChild<WgtVideoError*>()->findChild<QLabel*>(QStringLiteral("lab_Error"))->text();
    }

    void status(PLAY_STATUS_E value, const QVariant& detail = QVariant())
    {
        emit sdk.signal_PlayStatusChanged(value, detail);
    }

    VideoManagerPlus sdk { 0 };
    ZRVideoManagerPlus zr { nullptr, 0 };

private:
    std::vector<std::unique_ptr<WgtVideoItem>> m_cells;
};

} // namespace vntest
