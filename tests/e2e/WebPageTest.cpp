// A signed-in user opens the member management page from the store list: the
// platform's page comes from the demo cloud with the session's own token and
// shows in the main window beside the store list.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include "tests/support/TempHome.h"

#include <QDateTime>
#include <QJsonArray>
#include <QUrlQuery>
#include <gtest/gtest.h>

#include <unistd.h>

namespace {

constexpr int kPageWaitMs = 20000;

QJsonObject widget(vntest::ClientSession& session, const QString& path, const QStringList& properties = {})
{
    return session.request(QStringLiteral("widget"),
        { { QStringLiteral("path"), path }, { QStringLiteral("properties"), QJsonArray::fromStringList(properties) } });
}

} // namespace

// Run as the README's command runs it (as root here, without any variable for the web engine): the page shows,
// and the log says why the engine's sandbox is off.
TEST(EndToEnd, TheMemberPageOpensFromTheStoreListWithTheSessionsToken)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    const QString phone = session.cloud()
                              .fixtureData()
                              .value(QStringLiteral("accounts"))
                              .toArray()
                              .first()
                              .toObject()
                              .value(QStringLiteral("phone"))
                              .toString();

    // The store list's member entry (its list widget still to come) raises what its click will.
    ASSERT_TRUE(session
                    .request(QStringLiteral("invoke"),
                        { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pListWidget") },
                            { QStringLiteral("method"), QStringLiteral("signalMemberManager") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    const QString page = QStringLiteral("OravinClass/m_pWebView");
    ASSERT_TRUE(session.waitFor(
        [&] {
            const QJsonObject view = widget(session, page, { QStringLiteral("title") });
            return view.value(QStringLiteral("visible")).toBool()
                && view.value(QStringLiteral("properties")).toObject().value(QStringLiteral("title")).toString()
                == QStringLiteral("会员管理");
        },
        kPageWaitMs))
        << session.output().toStdString();
    EXPECT_TRUE(widget(session, QStringLiteral("OravinClass/m_pListWidget")).value(QStringLiteral("visible")).toBool());
    EXPECT_FALSE(
        widget(session, QStringLiteral("OravinClass/m_pHomeMenuWidget")).value(QStringLiteral("visible")).toBool());

    const bool root = ::geteuid() == 0;
    EXPECT_EQ(
        vntest::clientLogText(session.home()).contains(QStringLiteral("web engine's sandbox is switched off")), root)
        << "only a client run as root switches the sandbox off";

    const QJsonArray loads = session.cloud().requests(QStringLiteral("/h5/bmsdp/member"));
    ASSERT_EQ(loads.size(), 1);
    const QString target = loads.first().toObject().value(QStringLiteral("target")).toString();
    const QUrlQuery query(target.section(QLatin1Char('?'), 1));
    EXPECT_EQ(
        query.queryItemValue(QStringLiteral("rivuzuToken"), QUrl::FullyDecoded), session.cloud().currentToken(phone))
        << "the page has the token the client signed in with";

    // The page's event play: the pop-up player plays that camera's event, from the page's start to its end.
    const QDateTime start(QDate(2023, 11, 14), QTime(10, 0));
    ASSERT_TRUE(
        session
            .request(QStringLiteral("pageClick"),
                { { QStringLiteral("path"), page }, { QStringLiteral("element"), QStringLiteral("eventPlay") } })
            .value(QStringLiteral("ok"))
            .toBool());
    const QString player = QStringLiteral("WgtPlayBack");
    ASSERT_TRUE(session.waitFor([&] { return !session.window(player).isEmpty(); }, kPageWaitMs))
        << session.output().toStdString();
    EXPECT_TRUE(session.waitFor(
        [&] {
            return vntest::paintsVideo(
                session, { { QStringLiteral("path"), player + QStringLiteral("/WgtVideoItem") } });
        },
        kPageWaitMs))
        << session.output().toStdString();
    bool asked = false;
    for (const QJsonValue& entry : session.cloud().requests(QStringLiteral("/api/camera/playback/createPlayback"))) {
        const QUrlQuery form(entry.toObject().value(QStringLiteral("body")).toString());
        asked = asked
            || (form.queryItemValue(QStringLiteral("macId")) == QStringLiteral("zr-demo-0001")
                && form.queryItemValue(QStringLiteral("startTime")).toLongLong() == start.toMSecsSinceEpoch()
                && form.queryItemValue(QStringLiteral("endTime")).toLongLong()
                    == start.addSecs(5 * 60).toMSecsSinceEpoch());
    }
    EXPECT_TRUE(asked) << "the clip of the page's event";
    ASSERT_TRUE(session.click(player + QStringLiteral("/pBtnClose")));
    ASSERT_TRUE(session.waitFor([&] { return session.window(player).isEmpty(); }));

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitCode(), 0);
}
