// The demo cloud keeps its port to itself: a second server asked for a port
// that is taken fails to start instead of sharing the first one's connections,
// and the port is free again for a new server once the first has ended.
#include "tests/support/DemoCloudFixture.h"

#include <gtest/gtest.h>

namespace {

TEST(DemoCloudPortTest, ASecondServerOnATakenPortFailsToStartAndTheFreedPortServesAgain)
{
    vntest::DemoCloudFixture first;
    QString error;
    ASSERT_TRUE(first.start(&error)) << error.toStdString();
    const int port = first.port();
    ASSERT_TRUE(first.resetControl());

    vntest::DemoCloudFixture second;
    second.setPort(port);
    EXPECT_FALSE(second.start(&error)) << "started on port " << port << " beside the first server";
    EXPECT_TRUE(error.contains(QStringLiteral("cannot bind"))) << error.toStdString();
    for (int i = 0; i < 20; ++i)
        ASSERT_EQ(first.send("GET", QStringLiteral("control/seen")).httpStatus, 200)
            << "every request reaches the first";

    first.stop();
    ASSERT_TRUE(second.start(&error)) << error.toStdString();
    EXPECT_EQ(second.port(), port);
    EXPECT_TRUE(second.resetControl());
}

} // namespace
