// The main window's store services: the settings entry of the store list and
// the member alerts of pushed face alarms, also when the member look-up fails.
#include "MainWindowFixture.h"
#include "tests/cloud/DemoCloudTest.h"

#include "notices/DigitalStoreSettingsWidget.h"
#include "provider/ipc/IpcLibrary.h"
#include "notices/ZRSuspectAlertDlg.h"
#include "storeclient/DigitalStoreManager.h"
#include "webimage/MemberInfoModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QPointer>
#include <QRadioButton>

namespace {

using StoreWindowTest = MainWindowFixtureOn<DemoCloudTest>;

TEST_F(StoreWindowTest, TheStoreListsSettingsEntryShowsThePageWithTheServicesSwitch)
{
    QString msg;
    // The push setting is turned on before the window exists, so the radio button on the settings
    // page can only be checked if the page reads the setting back when it opens; the last line of
    // the case sets it to 0 again.
    ASSERT_EQ(DigitalStoreManager::Instance().setWeixinPush(1, &msg), 0);
    auto window = makeWindow();
    window->show();
    // The counter is still zero after the window is shown, so the one request counted later comes
    // from opening the settings page, not from building or showing the window.
    EXPECT_EQ(countRequests(QStringLiteral("/gw/appapi/setting/getWeixinPush")), 0) << "nothing asked before";

    // Emitting the list widget's settings signal must switch the window's stack to index 3, hide
    // the home menu and fetch the push setting exactly once.
    emit placeholder(window.get(), "m_pListWidget")->signalDigitalStoreSettings();
    EXPECT_EQ(currentPage(window.get()), 3);
    auto* page = child<DigitalStoreSettingsWidget>(window.get(), "page_3");
    EXPECT_TRUE(placeholder(window.get(), "m_pHomeMenuWidget")->isHidden());
    EXPECT_EQ(countRequests(QStringLiteral("/gw/appapi/setting/getWeixinPush")), 1);
    EXPECT_TRUE(child<QRadioButton>(page, "mrbOpen")->isChecked());
    ASSERT_EQ(DigitalStoreManager::Instance().setWeixinPush(0, &msg), 0);
}

// Two alerts delivered one after another must share one dialog. It has no Qt parent, yet it is
// deleted when the window is destroyed, so the window ends its life by some means other than the
// parent chain.
TEST_F(StoreWindowTest, MemberAlertsGoToTheOneAlertDialog)
{
    auto window = makeWindow();
    EXPECT_TRUE(alertDialogs().isEmpty()) << "made on the first alert only";
    // Builds a record with only the member id and name set; every other field keeps the default of
    // MemberInfoModel.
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
    // QPointer becomes null when the dialog is deleted, which lets the end of the case see the
    // dialog go with the window without reading a dangling pointer.
    QPointer<ZRSuspectAlertDlg> dialog = dialogs.first();
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->parent(), nullptr);
    EXPECT_EQ(child<QLabel>(dialog, "label_name")->text(), QStringLiteral("Wang Wei"));
    // The name is the second member's while the counter reads 1/2, so the newest alert is the one
    // put on show, as page 1 of two.
    EXPECT_EQ(child<QLabel>(dialog, "m_pLabelPage")->text(), QStringLiteral("1/2"));

    window.reset();
    EXPECT_TRUE(dialog.isNull()) << "it lives as long as the window";
}

// A face alarm pushed for the fixture's first member, as the companion hands it over.
QString faceAlarmMessage(const QString& root)
{
    // The picture URLs are built on the demo cloud's root so the dialog's image loads reach the
    // test server; the root is joined as given, so it must end with a slash.
    const QJsonObject content { { "code", "ALARM" }, { "alarmType", "FACE" }, { "personId", "person-0001" },
        { "macId", "zr-demo-0001" }, { "macName", "Front door" }, { "time", 1700000000000.0 },
        { "picUrl", root + QStringLiteral("gw/pictures/snap-0001.png") },
        { "personPicUrl", root + QStringLiteral("gw/pictures/person-0001.png") } };
    std::string text;
    // IPC_GetSendMsg writes the compact JSON under the grpc_new_msg type into text, in the form
    // slotRecvSubProcessMsg takes from the companion process.
    IPC::IPC_GetSendMsg(text, 0, "grpc_new_msg", QJsonDocument(content).toJson(QJsonDocument::Compact).constData());
    return QString::fromStdString(text);
}

TEST_F(StoreWindowTest, AFailedMemberLookUpStillShowsTheAlertAndSaysTheDetailsAreMissing)
{
    auto window = makeWindow();
    const QString path = QStringLiteral("/gw/appapi/ai/queryByPersonId");
    const QJsonObject someoneElse { { "personId", "person-0002" }, { "memberName", "Wang Wei" } };
    // The five shapes are a transport failure, a non-zero code, an empty list, a list that is an
    // object instead of an array, and a list whose only entry has another personId. The last two
    // pass only if the client checks both the type and that the personId matches the pushed
    // person-0001.
    const vntest::ReplyShape failures[] = {
        { "HTTP 500", { { "httpStatus", 500 } } },
        { "error code", { { "code", 1002 } } },
        { "empty memberList", { { "code", 0 }, { "data", QJsonObject { { "memberList", QJsonArray {} } } } } },
        { "memberList an object", { { "code", 0 }, { "data", QJsonObject { { "memberList", someoneElse } } } } },
        { "only someone else", { { "code", 0 }, { "data", QJsonObject { { "memberList", QJsonArray { someoneElse } } } } } },
    };
    int shown = 0;
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        // The queued reply is taken by this push's look-up, so each pass of the loop meets its own
        // failure shape.
        ASSERT_TRUE(cloud().queueReply(path, failure.reply));
        window->slotRecvSubProcessMsg(faceAlarmMessage(cloud().root()));
        ASSERT_EQ(alertDialogs().size(), 1);
        ZRSuspectAlertDlg* dialog = alertDialogs().first();
        EXPECT_TRUE(dialog->isVisible());
        // shown counts the pushes so far, so the n-th push must leave n alerts in the one dialog;
        // a dropped push would make the count lag.
        EXPECT_EQ(dialog->alertCount(), ++shown) << "the push is not lost";
        auto* missing = child<QLabel>(dialog, "label_lookupFailed");
        EXPECT_TRUE(missing->isVisible());
        EXPECT_EQ(missing->text(), QStringLiteral("会员信息加载失败"));
        EXPECT_EQ(child<QLabel>(dialog, "label_name")->text(), QString());
        EXPECT_EQ(child<QLabel>(dialog, "label_points")->text(), QString()) << "no made-up 0 points";
        EXPECT_TRUE(child<QPushButton>(dialog, "btn_edit")->isHidden()) << "no member to give points to";
        // The pictures the push named still come.
        EXPECT_TRUE(QTest::qWaitFor([&] { return !child<QLabel>(dialog, "leftImg")->pixmap(Qt::ReturnByValue).isNull(); }, 10000));
    }

    // Nothing is queued now, so this look-up gets the demo cloud's own member data, and the newest
    // alert shown first carries the found member and its points.
    window->slotRecvSubProcessMsg(faceAlarmMessage(cloud().root()));
    ZRSuspectAlertDlg* dialog = alertDialogs().first();
    EXPECT_EQ(child<QLabel>(dialog, "label_name")->text(), QStringLiteral("Li Na"));
    EXPECT_EQ(child<QLabel>(dialog, "label_points")->text(), QStringLiteral("120"));
    EXPECT_TRUE(child<QLabel>(dialog, "label_lookupFailed")->isHidden());
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_edit")->isVisible());
    // Paging back to a failed one says it again.
    QTest::mouseClick(child<QPushButton>(dialog, "m_pBtnRight"), Qt::LeftButton);
    // The right button moves from the newest alert to an older one whose look-up failed, so the
    // note and the hidden edit button must come back instead of keeping the success state.
    EXPECT_TRUE(child<QLabel>(dialog, "label_lookupFailed")->isVisible());
    EXPECT_TRUE(child<QPushButton>(dialog, "btn_edit")->isHidden());
}

} // namespace
