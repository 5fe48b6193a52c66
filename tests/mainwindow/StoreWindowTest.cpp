// The main window's store services: the settings entry of the store list and
// the member alerts of pushed face alarms.
#include "MainWindowFixture.h"
#include "tests/cloud/DemoCloudTest.h"

#include "notices/DigitalStoreSettingsWidget.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "storeclient/DigitalStoreManager.h"
#include "webimage/MemberInfoModel.h"

#include <QLabel>
#include <QPointer>
#include <QRadioButton>

namespace {

using StoreWindowTest = MainWindowFixtureOn<DemoCloudTest>;

TEST_F(StoreWindowTest, TheStoreListsSettingsEntryShowsThePageWithTheServicesSwitch)
{
    QString msg;
    ASSERT_EQ(DigitalStoreManager::Instance().setWeixinPush(1, &msg), 0);
    auto window = makeWindow();
    window->show();
    EXPECT_EQ(countRequests(QStringLiteral("/gw/appapi/setting/getWeixinPush")), 0) << "nothing asked before";

    emit placeholder(window.get(), "m_pListWidget")->signalDigitalStoreSettings();
    EXPECT_EQ(currentPage(window.get()), 3);
    auto* page = child<DigitalStoreSettingsWidget>(window.get(), "page_3");
    EXPECT_TRUE(placeholder(window.get(), "m_pHomeMenuWidget")->isHidden());
    EXPECT_EQ(countRequests(QStringLiteral("/gw/appapi/setting/getWeixinPush")), 1);
    EXPECT_TRUE(child<QRadioButton>(page, "mrbOpen")->isChecked());
    ASSERT_EQ(DigitalStoreManager::Instance().setWeixinPush(0, &msg), 0);
}

TEST_F(StoreWindowTest, MemberAlertsGoToTheOneAlertDialog)
{
    auto window = makeWindow();
    EXPECT_TRUE(alertDialogs().isEmpty()) << "made on the first alert only";
    const auto alert = [](const char* memberId, const char* name) {
        auto record = std::make_shared<MemberInfoModel>();
        record->memberId = QLatin1String(memberId);
        record->memberName = QLatin1String(name);
        return record;
    };
    window->slotShowIntelligentAlert({ alert("member-0001", "Li Na") });
    window->slotShowIntelligentAlert({ alert("member-0002", "Wang Wei") });
    const QList<ZRSuspectAlertDlg*> dialogs = alertDialogs();
    ASSERT_EQ(dialogs.size(), 1);
    QPointer<ZRSuspectAlertDlg> dialog = dialogs.first();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(child<QLabel>(dialog, "label_name")->text(), QStringLiteral("Wang Wei"));
    EXPECT_EQ(child<QLabel>(dialog, "m_pLabelPage")->text(), QStringLiteral("1/2"));

    window.reset();
    EXPECT_TRUE(dialog.isNull()) << "it lives as long as the window";
}

} // namespace
