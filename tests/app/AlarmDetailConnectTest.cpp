/*
 * Checks that ConnectAlarmDetailInfo forwards the bridge's alarm-detail signal to
 * signal_showYanganWgt with the id and an empty name, and that each connection ends with the
 * context it was given.
 */
#include "app/VnApplication.h"
#include "foundation/CSignalCtrlMsg.h"
#include "provider/jsbridge/VnJsBridge.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(AlarmDetailConnect, PageRequestOpensTheFireAlarmViewWithoutName)
{
    QObject context;
    VnApplication::ConnectAlarmDetailInfo(&context);
    QSignalSpy spy(&Base::CSingleton<CSignalCtrlMsg>::Instance(), &CSignalCtrlMsg::signal_showYanganWgt);

    emit Base::CSingleton<VnJsBridge>::Instance().signalAlarmDetailInfo("smoke-7");
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toString(), "smoke-7");
    EXPECT_EQ(spy.at(0).at(1).toString(), "");

    // The connection ends with its context.
    spy.clear();
    // The first context is still alive, so after the clear exactly one emission must arrive, from
    // its connection.
    QObject* shortLived = new QObject;
    VnApplication::ConnectAlarmDetailInfo(shortLived);
    delete shortLived;
    emit Base::CSingleton<VnJsBridge>::Instance().signalAlarmDetailInfo("smoke-8");
    EXPECT_EQ(spy.count(), 1) << "only the live context's connection fires";
}
