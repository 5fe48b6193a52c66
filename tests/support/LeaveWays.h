#pragma once

#include <QPushButton>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace vntest {

// A way a user leaves a box that waits on the cloud.
struct LeaveWay {
    const char* how;
    std::function<void(QWidget* box)> leave;
};

// Esc and the box's close cross; `andCloseRequest` adds a close request from the system.
inline std::vector<LeaveWay> leaveWays(bool andCloseRequest = false)
{
    std::vector<LeaveWay> ways {
        { "Esc", [](QWidget* box) { QTest::keyClick(box, Qt::Key_Escape); } },
        { "close cross",
            [](QWidget* box) {
                auto* cross = box->findChild<QPushButton*>(QStringLiteral("pBtn_Leave"));
                ASSERT_NE(cross, nullptr);
                ASSERT_TRUE(cross->isVisible());
                QTest::mouseClick(cross, Qt::LeftButton);
            } },
    };
    if (andCloseRequest)
        ways.push_back({ "close request", [](QWidget* box) { box->close(); } });
    return ways;
}

} // namespace vntest
