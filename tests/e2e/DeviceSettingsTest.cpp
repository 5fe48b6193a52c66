// Signed in, the user right-clicks a camera in the device tree, picks "设置"
// and renames the camera in its settings window: the tree shows the new name.
#include "ClientSession.h"
#include "SignIn.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Object path of the side panel's device tree; both the row look-up and the right-click target it.
const QString kTree = QStringLiteral("OravinClass/treeView_SelectOrg");
// Object name of the settings window; each of its child widgets is reached by appending "/name" to
// it.
const QString kSettings = QStringLiteral("WgtModalBase");

} // namespace

TEST(EndToEnd, ACameraRenamedInItsSettingsWindowShowsTheNewNameInTheTree)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    // Kept outside the poll so that on a timeout the failure message can print the last look-up's
    // error.
    QJsonObject row;
    ASSERT_TRUE(session.waitFor(
        [&] {
            // Polls until the tree has a Lobby row, since the device list can still be loading
            // right after sign-in.
            row = session.request(QStringLiteral("itemRect"),
                { { QStringLiteral("path"), kTree }, { QStringLiteral("text"), QStringLiteral("Lobby") } });
            return row.value(QStringLiteral("ok")).toBool();
        },
        20000))
        << row.value(QStringLiteral("error")).toString().toStdString();
    // The rect is x, y, width, height, so the click lands in the row's centre: [10, 40, 200, 24]
    // gives (110, 52).
    const QJsonArray rect = row.value(QStringLiteral("rect")).toArray();
    const QJsonArray middle { rect.at(0).toInt() + rect.at(2).toInt() / 2,
        rect.at(1).toInt() + rect.at(3).toInt() / 2 };
    ASSERT_TRUE(session
                    .request(QStringLiteral("rightClick"),
                        { { QStringLiteral("path"), kTree }, { QStringLiteral("at"), middle } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    const QString entry = QStringLiteral("PopupDeviceFeature/pBtn_Setting");
    // The context menu opens only after the right-click has been handled, so its 设置 entry is
    // polled for.
    ASSERT_TRUE(session.waitFor([&] { return session.visible(entry); })) << session.output().toStdString();
    EXPECT_EQ(session.text(entry), QStringLiteral("设置"));
    ASSERT_TRUE(session.click(entry));

    ASSERT_TRUE(session.waitFor([&] { return session.visible(kSettings + QStringLiteral("/lab_Title")); }))
        << session.output().toStdString();
    EXPECT_EQ(session.text(kSettings + QStringLiteral("/lab_Title")), QStringLiteral("设置"));
    EXPECT_EQ(session.text(kSettings + QStringLiteral("/lab_CameraName")), QStringLiteral("Lobby"));
    EXPECT_EQ(session.text(kSettings + QStringLiteral("/lab_DeviceId")), QStringLiteral("LB0001"));

    // One button both starts the edit and saves it; its text reads 修改名称 while idle and 保存 while
    // editing.
    const QString button = kSettings + QStringLiteral("/pBtn_ChangeName");
    const QString field = kSettings + QStringLiteral("/lEdt_CameraName");
    ASSERT_TRUE(session.click(button));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(field); }));
    // The field is cleared first so that the typed text becomes the whole name, which the exact
    // comparison below requires.
    ASSERT_TRUE(session
                    .request(QStringLiteral("invoke"),
                        { { QStringLiteral("path"), field }, { QStringLiteral("method"), QStringLiteral("clear") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    ASSERT_TRUE(session.type(field, QStringLiteral("Hall2")));
    ASSERT_TRUE(session.waitFor([&] { return session.text(field) == QStringLiteral("Hall2"); }));
    EXPECT_EQ(session.text(button), QStringLiteral("保存"));
    ASSERT_TRUE(session.click(button));

    // Polls the client's device store rather than the tree widget, because the rename reaches the
    // store only after the cloud replies.
    EXPECT_TRUE(session.waitFor([&] { return vntest::storeTree(session).contains(QStringLiteral("Hall2")); }))
        << session.output().toStdString();
    EXPECT_FALSE(vntest::storeTree(session).contains(QStringLiteral("Lobby")));
    // Exactly one rename call reaches the demo cloud, so a save sends neither zero nor duplicate
    // requests.
    EXPECT_EQ(session.cloud().requests(QStringLiteral("/sdk/v1/devcenter/name")).size(), 1);
    EXPECT_TRUE(session.waitFor([&] { return session.text(button) == QStringLiteral("修改名称"); }));
    EXPECT_EQ(session.text(kSettings + QStringLiteral("/lab_CameraName")), QStringLiteral("Hall2"));

    ASSERT_TRUE(session.click(kSettings + QStringLiteral("/pBtn_Close")));
    // Closing destroys the window, so its look-up comes back empty.
    EXPECT_TRUE(session.waitFor([&] { return session.window(kSettings).isEmpty(); }));
}
