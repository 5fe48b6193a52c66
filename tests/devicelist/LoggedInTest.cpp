/*
 * Starts a demo cloud once per suite and logs the VnDataCore in with its phone and token. It then
 * waits up to 15 seconds until device zr-demo-0001 is in the store model and capability fetching
 * has stopped. Tests derived from LoggedInTest share this cloud and login.
 */
#include "LoggedInTest.h"

#include "cloud/ZRHttpData.h"
#include "datacore/ModelStore.h"
#include "datacore/VnDataCore.h"

#include <QObject>
#include <QTest>

std::unique_ptr<vntest::DemoCloudFixture> LoggedInTest::s_cloud;

void LoggedInTest::SetUpTestSuite()
{
    s_cloud = std::make_unique<vntest::DemoCloudFixture>();
    QString error;
    ASSERT_TRUE(s_cloud->start(&error)) << error.toStdString();
    ZRHttpData& login = Base::CSingleton<ZRHttpData>::Instance();
    login.setPhone(demoPhone());
    login.setToken(s_cloud->currentToken(demoPhone()));
    core().Initialize();
    core().slotLoginSuccess();
    ASSERT_TRUE(QTest::qWaitFor(
        [] { return core().storeModel()->findDevice(QStringLiteral("zr-demo-0001")).isValid() && settled(0); }, 15000));
}

void LoggedInTest::TearDownTestSuite()
{
    // Waits for capability fetching to finish before the cloud is released; the result is ignored.
    settled();
    s_cloud.reset();
}

VnDataCore& LoggedInTest::core()
{
    return Base::CSingleton<VnDataCore>::Instance();
}

QString LoggedInTest::demoPhone()
{
    return s_cloud->demoPhone();
}

bool LoggedInTest::settled(int timeoutMs)
{
    return QTest::qWaitFor([] { return !core().isFetchingCapabilities(); }, timeoutMs);
}
