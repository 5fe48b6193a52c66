#include "app/VnApplication.h"

#include <QDialog>
#include <QTimer>
#include <gtest/gtest.h>

// Progress updates arrive while the window already runs modally: they only move it.
TEST(CenterOnDesktop, SecondCallWhileModalReturnsAtOnce)
{
    QDialog dialog;
    dialog.resize(200, 100);
    bool nestedReturned = false;
    bool stillOpenAfterNested = false;
    QTimer::singleShot(0, &dialog, [&] {
        VnApplication::CenterOnDesktop(&dialog);
        nestedReturned = true;
        stillOpenAfterNested = dialog.isVisible();
        dialog.accept();
    });
    VnApplication::CenterOnDesktop(&dialog);
    EXPECT_TRUE(nestedReturned);
    EXPECT_TRUE(stillOpenAfterNested);
    VnApplication::CenterOnDesktop(nullptr);
}
