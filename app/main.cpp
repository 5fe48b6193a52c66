#include "AutomationChannel.h"
#include "BuildBanner.h"
#include "QuitOnSignal.h"
#include "VnApplication.h"
#include "foundation/ClientVersion.h"
#include "foundation/SingleInstanceGuard.h"
#include "mainwindow/ClientServices.h"
#include "mainwindow/WgtLogin.h"
#include "platform/ProcessExit.h"
#include "provider/logbase/CaptureDump.h"
#include "provider/logbase/LogBase.h"
#include "provider/sharedata/VnLocalConfig.h"

int main(int argc, char* argv[])
{
    VnLogInitialize("");

    const QString banner = BuildBanner(__DATE__, __TIME__, QString::fromLatin1(vn::kClientVersion));
    VN_LOG_INFO("Dud", "APP Build Time: {}", banner);

    Base::CSingleton<Base::CCaptureDump>::Instance().StartGenerateMiniDump();

    // These take effect only when set before the application object exists; web pages need the second.
    QCoreApplication::setAttribute(Qt::AA_EnableHighDpiScaling, true);
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts, true);
    auto* app = new VnApplication(argc, argv);

    auto* guard = new SingleInstanceGuard(QStringLiteral("VornVmsClient"));
    if (!guard->tryToRun()) {
        delete guard;
        delete app;
        return 0;
    }

    // Only an end-to-end test switches it on.
    AutomationChannel::startFromEnvironment(app);
    app->Initialize();
    // A SIGTERM or SIGINT (the desktop session ending, Ctrl+C) ends the client as its close button does.
    new QuitOnSignal([](int) { ClientServices::current()->endProcess(0); }, app);

    auto* login = new WgtLogin();
    login->exec();

    const int retCode = app->exec();
    VN_LOG_INFO("Dud", "retCode={}", retCode);
    Base::CSingleton<VnLocalConfig>::Instance().SaveJsonFile();

    delete guard;
    // Neither the application object nor the managers are destroyed: the application's destructor waits for
    // the shared pool, whose tasks (a device's capability fetch, say) can wait on the network for many seconds,
    // and the managers' threads outlive it.
    platform::EndProcessNow(retCode);
}
