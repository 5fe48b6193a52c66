// Signed in, the user starts one camera and then another in the one-window
// grid, opens the device panel's browsing history and clicks the first
// camera's card: the media core starts that camera again.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kHistory = QStringLiteral("OravinClass/lstView_History");

// Requests of the device centre (config, type) for the device.
int deviceCentreRequests(vntest::ClientSession& session, const QString& what, const QString& deviceId)
{
    int count = 0;
    for (const QJsonValue& request : session.cloud().requests(QStringLiteral("/sdk/v1/devcenter/") + what)) {
        if (request.toObject().value(QStringLiteral("target")).toString().endsWith(QLatin1Char('=') + deviceId))
            ++count;
    }
    return count;
}

int configRequests(vntest::ClientSession& session, const QString& deviceId)
{
    return deviceCentreRequests(session, QStringLiteral("config"), deviceId);
}

// Rows of cards; the history model holds two devices a row under a spacer row.
int historyCardRows(vntest::ClientSession& session)
{
    const QJsonArray rows
        = session.request(QStringLiteral("model"), { { QStringLiteral("name"), QStringLiteral("history") } })
              .value(QStringLiteral("rows"))
              .toArray();
    return rows.size() - 1;
}

} // namespace

TEST(EndToEnd, ACardInTheBrowsingHistoryStartsItsCameraAgain)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    // The capability fetch after the login ends with the last device's type.
    ASSERT_TRUE(session.waitFor(
        [&] { return deviceCentreRequests(session, QStringLiteral("type"), QStringLiteral("sdk-demo-0004")) > 0; },
        20000));
    const int lobbyAtLogin = configRequests(session, QStringLiteral("sdk-demo-0001"));
    const int doorAtLogin = configRequests(session, QStringLiteral("sdk-demo-0004"));
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Lobby"), &error)) << error.toStdString();
    ASSERT_TRUE(session.waitFor([&] {
        return configRequests(session, QStringLiteral("sdk-demo-0001")) == lobbyAtLogin + 1;
    })) << session.output().toStdString();
    // One window: the second camera takes the first one's place.
    ASSERT_TRUE(vntest::doubleClickCamera(session, QStringLiteral("Neighbour Door"), &error)) << error.toStdString();
    ASSERT_TRUE(
        session.waitFor([&] { return configRequests(session, QStringLiteral("sdk-demo-0004")) == doorAtLogin + 1; }));
    ASSERT_TRUE(session.waitFor([&] { return historyCardRows(session) == 1; }));

    ASSERT_TRUE(session
                    .request(QStringLiteral("click"),
                        { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pBtnHistory") } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    ASSERT_TRUE(session.waitFor([&] {
        return session.request(QStringLiteral("widget"), { { QStringLiteral("path"), kHistory } })
            .value(QStringLiteral("visible"))
            .toBool();
    }));

    // Cards sit centred in rows of 98 pixels per card across the page, under a 5-pixel spacer row.
    const int pageWidth = session
                              .request(QStringLiteral("widget"),
                                  { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pHistoryWidget") } })
                              .value(QStringLiteral("geometry"))
                              .toArray()
                              .at(2)
                              .toInt();
    const int columns = pageWidth < 160 ? 1 : pageWidth < 200 ? 2 : pageWidth / 98;
    ASSERT_GE(columns, 2);
    const int before = configRequests(session, QStringLiteral("sdk-demo-0001"));
    const QJsonArray lobbyCard { (pageWidth - columns * 98) / 2 + 98 + 45, 5 + 10 + 33 };
    ASSERT_TRUE(session
                    .request(QStringLiteral("clickAt"),
                        { { QStringLiteral("path"), kHistory }, { QStringLiteral("at"), lobbyCard } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    EXPECT_TRUE(session.waitFor([&] { return configRequests(session, QStringLiteral("sdk-demo-0001")) == before + 1; }))
        << session.output().toStdString();
}
