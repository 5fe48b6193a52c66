// The add-group window against the demo cloud: the ids it sends, the toast
// for each kind of answer, and a window that stays usable while one request
// runs.
#include "LoggedInTest.h"
#include "tests/storeclient/VssRequests.h"

#include "devicelist/WgtAddGroup.h"
#include "devicerecords/CameraInfoCache.h"
#include "storeclient/PersonalNetMgr.h"
#include "uikit/ZRToastDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

namespace {

class AddGroupTest : public LoggedInTest {
protected:
    void SetUp() override
    {
        // The test stops here when the shared logged-in state isn't settled. Toasts left from an
        // earlier test are closed so that toasts() sees only this test's toasts.
        ASSERT_TRUE(settled());
        cloud().resetControl();
        closeToasts();
    }
    // Closing toasts again keeps a failed test's toasts out of the next test's toasts() list.
    void TearDown() override { closeToasts(); }

    // Children are found by object name, so these strings must match the names in the window's
    // form.
    QListWidget* list(const char* name) const { return window.findChild<QListWidget*>(QString::fromLatin1(name)); }
    QPushButton* button(const char* name) const { return window.findChild<QPushButton*>(QString::fromLatin1(name)); }
    // The ids come from each row's Qt::UserRole data and not from the row text, so two cameras
    // with one name still give two distinct ids, in list order.
    QStringList rowIds() const
    {
        QStringList ids;
        for (int row = 0; row < list("listWidget_All")->count(); ++row)
            ids << list("listWidget_All")->item(row)->data(Qt::UserRole).toString();
        return ids;
    }
    void check(const QString& deviceId)
    {
        // indexOf gives -1 for an id the list doesn't show. The ASSERT prints the id and leaves
        // only this helper, and the test goes on.
        const int row = rowIds().indexOf(deviceId);
        ASSERT_GE(row, 0) << deviceId.toStdString();
        // Each row's checkbox is the item widget of its list item. Checking it is how a camera
        // joins the selection.
        auto* box = qobject_cast<QCheckBox*>(list("listWidget_All")->itemWidget(list("listWidget_All")->item(row)));
        box->setChecked(true);
    }
    // Cameras of the cache the demo account owns in the cloud, in the cache's order.
    static QStringList ownCameras()
    {
        // The set holds the macId of every fixture device whose owner is the demo phone.
        QSet<QString> owned;
        for (const QJsonValue& value : cloud().fixtureData().value(QStringLiteral("devices")).toArray()) {
            const QJsonObject device = value.toObject();
            if (device.value(QStringLiteral("owner")).toString() == demoPhone())
                owned.insert(device.value(QStringLiteral("macId")).toString());
        }
        QStringList ids;
        for (const CameraInfo& camera : GetAllCameraInfo()) {
            // Records without a name are skipped because the window doesn't list them.
            if (!camera.name.isEmpty() && owned.contains(camera.deviceId))
                ids << camera.deviceId;
        }
        return ids;
    }
    // Every named camera in the cache is counted, owned or not. This is the number of rows the
    // window is expected to list.
    static int namedCameras()
    {
        int count = 0;
        for (const CameraInfo& camera : GetAllCameraInfo())
            count += camera.name.isEmpty() ? 0 : 1;
        return count;
    }
    // For each visible toast window, the text of its first QLabel child is collected.
    static QStringList toasts()
    {
        QStringList texts;
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<ZRToastDlg*>(widget) && widget->isVisible())
                texts << widget->findChild<QLabel*>()->text();
        }
        return texts;
    }
    // Hidden toasts are closed as well as visible ones.
    static void closeToasts()
    {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (qobject_cast<ZRToastDlg*>(widget))
                widget->close();
        }
    }
    // Presses "确定" and waits for the answer.
    int submit()
    {
        // The spy exists before the click, so an answer emitted during click() is caught. The
        // isEmpty check skips the wait in that case. The result is -1 after 25 s without an
        // answer, and otherwise the outcome carried by the signal's first argument.
        QSignalSpy finished(&window, &WgtAddGroup::signalAddGroupFinished);
        button("pBtn_Sure")->click();
        if (finished.isEmpty() && !finished.wait(25000))
            return -1;
        return finished.first().first().toInt();
    }

    // A new window is built for each test, because gtest makes a new fixture object per test.
    WgtAddGroup window;
};

TEST_F(AddGroupTest, TheGroupHoldsTheCheckedCamerasInListOrderByTheirOwnIds)
{
    QStringList own = ownCameras();
    // Two owned cameras are needed to give both of them one name.
    ASSERT_GE(own.size(), 2);
    // Two cameras of one name stay two cameras; a look-up of a departed
    // device leaves a nameless record that is no camera to pick.
    SetCameraName(own[0], QStringLiteral("Same name"));
    SetCameraName(own[1], QStringLiteral("Same name"));
    // Looking up an unknown id leaves a nameless record in the cache, and the row checks below
    // rely on that record.
    GetCameraInfo(QStringLiteral("left-the-account"));

    // Filling the list also shows the window, as the next line checks.
    window.fillCameraList();
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(rowIds().contains(QStringLiteral("left-the-account")));
    EXPECT_EQ(rowIds().size(), namedCameras());
    // The cameras are checked in reverse order, yet selectedIds() is expected in the list's order:
    // own[0] before own[1].
    check(own[1]);
    check(own[0]);
    EXPECT_EQ(window.selectedIds(), QStringList({ own[0], own[1] }));
    ASSERT_EQ(list("listWidget_Select")->count(), 2);
    EXPECT_EQ(list("listWidget_Select")->item(0)->text(), QStringLiteral("Same name"));

    window.findChild<QLineEdit*>(QStringLiteral("GroupNameEdit"))->setText(QStringLiteral("Both doors"));
    ASSERT_EQ(submit(), WgtAddGroup::Created);
    EXPECT_EQ(toasts(), QStringList { QStringLiteral("添加分组成功！") });
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(list("listWidget_All")->count(), 0);

    QJsonObject all;
    // getAllGroup returns 0 on success. The group saved under "Both doors" is then read back from
    // the cloud's answer.
    ASSERT_EQ(Base::CSingleton<PersonalNetMgr>::Instance().getAllGroup(&all), 0);
    QJsonArray kept;
    for (const QJsonValue& group : all.value(QStringLiteral("data")).toArray()) {
        if (group.toObject().value(QStringLiteral("groupName")).toString() == QLatin1String("Both doors"))
            kept = group.toObject().value(QStringLiteral("deviceIdList")).toArray();
    }
    // The cloud must hold the ids in list order, not the order they were checked in.
    EXPECT_EQ(kept, QJsonArray({ own[0], own[1] }));

    // The next opening lists every camera again, unchecked, with the name kept.
    window.fillCameraList();
    // Reopening rebuilds the rows with nothing checked. Only the name field is left as it was.
    EXPECT_EQ(rowIds().size(), namedCameras());
    EXPECT_TRUE(window.selectedIds().isEmpty());
    EXPECT_EQ(window.findChild<QLineEdit*>(QStringLiteral("GroupNameEdit"))->text(), QStringLiteral("Both doors"));
}

TEST_F(AddGroupTest, EachAnswerGivesItsToastAndOnlySuccessCloses)
{
    const QString path = gw(QStringLiteral("group/addGroup"));
    const struct {
        const char* what;
        QJsonObject reply; // queued for the next request; empty for the cloud's own answer
        int outcome;
        const char* toast;
    } cases[] = {
        { "no envelope", { { "path", path }, { "body", "not json" } }, WgtAddGroup::Refused, "添加分组失败！" },
        { "code 5", { { "path", path }, { "code", 5 }, { "msg", "refused" } }, WgtAddGroup::Refused, "添加分组失败！" },
        { "no code", { { "path", path }, { "body", "{\"msg\":\"success\",\"data\":{}}" } }, WgtAddGroup::Refused,
            "添加分组失败！" },
        { "code 0", {}, WgtAddGroup::Created, "添加分组成功！" },
    };
    const QString owned = ownCameras().value(0);
    // Every case refills the list and checks the same owned camera, so each request carries one
    // camera.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        closeToasts();
        // An empty reply queues nothing, and the cloud answers in its own way, which is code 0 for
        // the last case.
        if (!c.reply.isEmpty()) {
            ASSERT_TRUE(cloud().queueReply(c.reply));
        }
        window.fillCameraList();
        // Each case label becomes the group name, so no two cases send the same name.
        window.findChild<QLineEdit*>(QStringLiteral("GroupNameEdit"))->setText(QString::fromLatin1(c.what));
        check(owned);
        ASSERT_EQ(submit(), c.outcome);
        EXPECT_EQ(toasts(), QStringList { QString::fromUtf8(c.toast) });
        // The window stays visible exactly when the outcome is Refused.
        EXPECT_EQ(window.isVisible(), c.outcome == WgtAddGroup::Refused);
        // A refusal keeps the name and the choice for another try.
        if (c.outcome == WgtAddGroup::Refused) {
            EXPECT_EQ(window.selectedIds(), QStringList { owned });
            // Closing the window after a refusal lets the next case open it fresh.
            window.slotCloseWidget();
        }
    }
}

TEST_F(AddGroupTest, WhileTheCloudAnswersNoSecondRequestOrCloseGetsIn)
{
    const QString path = gw(QStringLiteral("group/addGroup"));
    // The queued reply is held for 1500 ms, so the request is still open when the timer below
    // fires.
    ASSERT_TRUE(cloud().queueReply({ { "path", path }, { "code", 0 }, { "msg", "success" }, { "delayMs", 1500 } }));
    window.fillCameraList();
    window.findChild<QLineEdit*>(QStringLiteral("GroupNameEdit"))->setText(QStringLiteral("Once"));
    bool buttonsOff = false;
    // The 500 ms timer fires inside submit()'s wait, while the request is still pending. It
    // records whether all three buttons are off, then clicks Sure and Close.
    QTimer::singleShot(500, &window, [this, &buttonsOff] {
        buttonsOff = !button("pBtn_Sure")->isEnabled() && !button("pBtn_Cancel")->isEnabled()
            && !button("pBtn_Close")->isEnabled();
        // A click on a disabled button does nothing. A second request would show in the request
        // count, and a close would show in the window state.
        QTest::mouseClick(button("pBtn_Sure"), Qt::LeftButton);
        QTest::mouseClick(button("pBtn_Close"), Qt::LeftButton);
    });
    ASSERT_EQ(submit(), WgtAddGroup::Created);
    EXPECT_TRUE(buttonsOff);
    // Exactly one addGroup request reached the cloud, despite the second click on Sure.
    EXPECT_EQ(cloud().requests(path).size(), 1);
    // Sure is enabled again once the answer has come in.
    EXPECT_TRUE(button("pBtn_Sure")->isEnabled());
}

} // namespace
