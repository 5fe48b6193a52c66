// The settings tests see what the client shows (pictures, CJK fonts, the
// Chinese translation) and can queue the manager's argument types.
#include "app/VnApplication.h"
#include "uikit/UiKitSetup.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class SettingsEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VnApplication::RegisterResourceBundles();
        VnApplication::RegisterMetaTypes();
        uikit::InstallFontSubstitutions();
        auto* translator = new QTranslator(QCoreApplication::instance());
        ASSERT_TRUE(translator->load(QStringLiteral(":/Oravin/Assets/transtrator/vms_zh.qm")));
        QCoreApplication::installTranslator(translator);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new SettingsEnvironment);

} // namespace
