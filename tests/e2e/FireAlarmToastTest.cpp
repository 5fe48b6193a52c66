// Signed in, the user's smoke detectors raise fire alarms in the demo cloud:
// each comes down the account's push stream, and the toast slides in with the
// newest alarm's detector and text.
#include "ClientSession.h"
#include "SignIn.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const QString kToast = QStringLiteral("CPopMsgTipsDlg");
constexpr int kPushWaitMs = 20000;

struct Shown {
    QString device;
    QString content;
    QString count;

    bool operator==(const Shown& other) const
    {
        return device == other.device && content == other.content && count == other.count;
    }
};

std::string describe(const Shown& shown)
{
    return QStringLiteral("\"%1\" \"%2\" \"%3\"").arg(shown.device, shown.content, shown.count).toStdString();
}

Shown toast(vntest::ClientSession& session)
{
    const auto text = [&](const char* name) {
        return session
            .request(QStringLiteral("widget"),
                { { QStringLiteral("path"), kToast + QLatin1Char('/') + QLatin1String(name) } })
            .value(QStringLiteral("text"))
            .toString();
    };
    return Shown { text("deviceName"), text("alarmContent"), text("m_pLabelCount") };
}

} // namespace

TEST(EndToEnd, AFireAlarmPushedByTheCloudShowsInTheToast)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    EXPECT_TRUE(session.window(kToast).isEmpty()) << "no toast before an alarm";

    const QString kitchen = QStringLiteral("厨房冒烟了，请立即处理");
    session.cloud().pushFireAlarm({ { QStringLiteral("macId"), QStringLiteral("smoke-demo-0001") },
        { QStringLiteral("form"), QStringLiteral("A") }, { QStringLiteral("content"), kitchen } });
    // The toast's labels are filled one after another: wait for the whole row, not its first label.
    const Shown kitchenRow { QStringLiteral("Kitchen smoke detector"), kitchen, QStringLiteral("1/1") };
    Shown shown;
    ASSERT_TRUE(session.waitFor(
        [&] {
            shown = toast(session);
            return !session.window(kToast).isEmpty() && shown == kitchenRow;
        },
        kPushWaitMs))
        << "toast shows " << describe(shown) << "\n"
        << session.output().toStdString();

    // The other record form, from another detector, becomes the newest row.
    const QString office = QStringLiteral("办公室烟雾告警");
    session.cloud().pushFireAlarm({ { QStringLiteral("macId"), QStringLiteral("smoke-demo-0003") },
        { QStringLiteral("form"), QStringLiteral("B") }, { QStringLiteral("content"), office } });
    const Shown officeRow { QStringLiteral("Demo Shop Office smoke detector"), office, QStringLiteral("1/2") };
    ASSERT_TRUE(session.waitFor(
        [&] {
            shown = toast(session);
            return shown == officeRow;
        },
        kPushWaitMs))
        << "toast shows " << describe(shown);
    EXPECT_FALSE(session.window(kToast).isEmpty());
}
