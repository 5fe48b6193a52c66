// Entry of every test executable: a private home folder for the whole
// process, then an application object so that Qt event loops work.
#include "TempHome.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A child run of this executable may be handed a home folder to share.
    std::unique_ptr<vntest::TempHome> home;
    if (!qEnvironmentVariableIsSet("VORNVMS_TEST_SHARED_HOME"))
        home = std::make_unique<vntest::TempHome>();
    else
        qputenv("VORNVMS_HOME", qgetenv("VORNVMS_TEST_SHARED_HOME"));
    ::testing::InitGoogleTest(&argc, argv);
    QApplication app(argc, argv);
    return RUN_ALL_TESTS();
}
