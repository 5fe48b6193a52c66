// Signed in, the user finds a camera in the side panel's tree by its name and
// double-clicks it: the media core starts it, which first asks the device
// centre for the camera's configuration.
#include "ClientSession.h"
#include "SignIn.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kTree = QStringLiteral("OravinClass/treeView_SelectOrg");

// Requests of the device centre (config, type) for the device: the login's
// capability fetch makes one of each, and starting an SDK camera another config.
int deviceCentreRequests(vntest::ClientSession& session, const QString& what, const QString& deviceId)
{
    int count = 0;
    for (const QJsonValue& request : session.cloud().requests(QStringLiteral("/sdk/v1/devcenter/") + what)) {
        if (request.toObject().value(QStringLiteral("target")).toString().endsWith(QLatin1Char('=') + deviceId))
            ++count;
    }
    return count;
}

} // namespace

TEST(EndToEnd, ADoubleClickOnACameraInTheDeviceTreeStartsIt)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    // The capability fetch after the login ends with the last device's type.
    QJsonObject row;
    ASSERT_TRUE(session.waitFor(
        [&] {
            row = session.request(QStringLiteral("itemRect"),
                { { QStringLiteral("path"), kTree }, { QStringLiteral("text"), QStringLiteral("Lobby") } });
            return row.value(QStringLiteral("ok")).toBool()
                && deviceCentreRequests(session, QStringLiteral("type"), QStringLiteral("sdk-demo-0004")) > 0;
        },
        20000))
        << row.value(QStringLiteral("error")).toString().toStdString();
    const int before = deviceCentreRequests(session, QStringLiteral("config"), QStringLiteral("sdk-demo-0001"));
    const int othersBefore = deviceCentreRequests(session, QStringLiteral("config"), QStringLiteral("sdk-demo-0002"));

    const QJsonArray rect = row.value(QStringLiteral("rect")).toArray();
    const QJsonArray middle { rect.at(0).toInt() + rect.at(2).toInt() / 2,
        rect.at(1).toInt() + rect.at(3).toInt() / 2 };
    const QJsonObject click = session.request(
        QStringLiteral("doubleClick"), { { QStringLiteral("path"), kTree }, { QStringLiteral("at"), middle } });
    ASSERT_TRUE(click.value(QStringLiteral("ok")).toBool());
    EXPECT_TRUE(session.waitFor([&] {
        return deviceCentreRequests(session, QStringLiteral("config"), QStringLiteral("sdk-demo-0001")) == before + 1;
    })) << session.output().toStdString();
    EXPECT_EQ(deviceCentreRequests(session, QStringLiteral("config"), QStringLiteral("sdk-demo-0002")), othersBefore);
}
