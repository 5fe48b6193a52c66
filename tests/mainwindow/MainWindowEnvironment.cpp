// The main window's tests see what the client shows: its pictures, the CJK
// font substitution and the Chinese translation.
#include "app/VnApplication.h"
#include "uikit/UiKitSetup.h"

#include <QCoreApplication>
#include <QTranslator>
#include <gtest/gtest.h>

namespace {

class MainWindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        VnApplication::RegisterResourceBundles();
        uikit::InstallFontSubstitutions();
        auto* translator = new QTranslator(QCoreApplication::instance());
        ASSERT_TRUE(translator->load(QStringLiteral(":/Oravin/Assets/transtrator/vms_zh.qm")));
        QCoreApplication::installTranslator(translator);
    }
};

const auto* const kEnvironment = ::testing::AddGlobalTestEnvironment(new MainWindowEnvironment);

} // namespace
