// The device lists' tests see what the client shows: its pictures, the CJK
// font substitution and the Chinese translation.
#include "app/VnApplication.h"
#include "devicelist/DeviceListSetup.h"
#include "uikit/UiKitSetup.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class DeviceListEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VnApplication::RegisterResourceBundles();
        devicelist::InitResources();
        uikit::InstallFontSubstitutions();
        auto* translator = new QTranslator(QCoreApplication::instance());
        ASSERT_TRUE(translator->load(QStringLiteral(":/Oravin/Assets/transtrator/vms_zh.qm")));
        QCoreApplication::installTranslator(translator);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new DeviceListEnvironment);

} // namespace
