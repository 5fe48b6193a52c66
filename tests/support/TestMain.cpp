// Entry of every test executable: a private home folder for the whole
// process, then an application object so that Qt event loops work.
#include "TempHome.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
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
    // Lets any test show web pages.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    const int result = RUN_ALL_TESTS();
    // The quick exit below skips destructors; without this every run leaves
    // its home folder behind in the temporary folder. The variable stays: the
    // managers' threads may still write.
    if (home)
        home->removeFolder();
    // Like the client, end without tearing down the process-wide managers,
    // whose threads may still run when the application object is gone.
    std::fflush(stdout);
    std::fflush(stderr);
    std::_Exit(result);
}
