// A signed-in shop owner opens the store settings from the store list and
// switches the WeChat notice of members on: the page asks the store service
// for the switch when it opens and the service keeps what the user set.
#include "ClientSession.h"
#include "SignIn.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

bool property(vntest::ClientSession& session, const QString& path, const QString& name)
{
    const QJsonObject widget = session.request(QStringLiteral("widget"),
        { { QStringLiteral("path"), path }, { QStringLiteral("properties"), QJsonArray { name } } });
    return widget.value(QStringLiteral("properties")).toObject().value(name).toBool();
}

} // namespace

TEST(EndToEnd, TheStoreSettingsPageSwitchesTheWeChatNotice)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    // The store list's settings entry (its list widget still to come) raises what its click will.
    ASSERT_TRUE(session
                    .request(QStringLiteral("invoke"),
                        { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pListWidget") },
                            { QStringLiteral("method"), QStringLiteral("signalDigitalStoreSettings") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    const QString page = QStringLiteral("OravinClass/page_3");
    ASSERT_TRUE(session.waitFor([&] { return property(session, page, QStringLiteral("visible")); }))
        << session.output().toStdString();
    ASSERT_TRUE(session.waitFor(
        [&] { return session.cloud().requests(QStringLiteral("/gw/appapi/setting/getWeixinPush")).size() == 1; }));
    EXPECT_TRUE(property(session, page + QStringLiteral("/mrbClose"), QStringLiteral("checked")));

    ASSERT_TRUE(session.click(page + QStringLiteral("/mrbOpen")));
    ASSERT_TRUE(session.waitFor(
        [&] { return session.cloud().requests(QStringLiteral("/gw/appapi/setting/setWeixinPush")).size() == 1; }));
    // The buttons come back once the service has answered; until then the page takes no other request.
    EXPECT_TRUE(session.waitFor([&] {
        return property(session, page + QStringLiteral("/mrbOpen"), QStringLiteral("enabled"))
            && property(session, page + QStringLiteral("/mrbOpen"), QStringLiteral("checked"));
    }));

    // Opened again, the page reads back what the service kept.
    ASSERT_TRUE(session
                    .request(QStringLiteral("invoke"),
                        { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pListWidget") },
                            { QStringLiteral("method"), QStringLiteral("signalDigitalStoreSettings") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    ASSERT_TRUE(session.waitFor(
        [&] { return session.cloud().requests(QStringLiteral("/gw/appapi/setting/getWeixinPush")).size() == 2; }));
    EXPECT_TRUE(property(session, page + QStringLiteral("/mrbOpen"), QStringLiteral("checked")));

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitCode(), 0);
}
