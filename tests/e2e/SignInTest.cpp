// A user signs in through the login dialog, by password and by SMS code, and
// lands in the main window with the account's devices in the device tree.
#include "SignIn.h"
#include "ClientSession.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

// Signs in and checks the main window and the account's device tree.
void expectSignedIn(vntest::SignInWith with)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error, with)) << error.toStdString();

    const QJsonObject window = session.window(QStringLiteral("OravinClass"));
    EXPECT_TRUE(window.value(QStringLiteral("visible")).toBool());
    EXPECT_TRUE(session.window(QStringLiteral("WgtLogin")).isEmpty()) << "the dialog handed over";
    const QStringList tree = vntest::storeTree(session);
    for (const char* name : { "Front door", "Stock room", "Lobby", "Garage" })
        EXPECT_TRUE(tree.contains(QLatin1String(name))) << name << " in " << tree.join(", ").toStdString();
    for (const char* name : { "Back yard", "Warehouse" })
        EXPECT_FALSE(tree.contains(QLatin1String(name))) << "another account's " << name;

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
    EXPECT_EQ(session.process().exitCode(), 0);
}

} // namespace

TEST(EndToEnd, SignInWithThePasswordLandsInTheMainWindowWithTheDevices)
{
    expectSignedIn(vntest::SignInWith::Password);
}

TEST(EndToEnd, SignInWithAnSmsCodeLandsInTheMainWindowWithTheDevices)
{
    expectSignedIn(vntest::SignInWith::SmsCode);
}
