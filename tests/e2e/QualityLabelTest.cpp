// The quality the control bar shows is the framed camera's own: two
// second-platform cameras in the 2 x 2 grid, a quality chosen on one, the
// other framed (it shows the quality its configuration names, and the same
// choice there is one request), and after a log-out nothing of the last
// session's qualities shows.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

const QString kBar = QStringLiteral("OravinClass/wgt_VideoFunction/");
const QString kGrid = QStringLiteral("OravinClass/m_pPage0");
const QString kChooser = QStringLiteral("WgtSelectVideoQuality");
const QString kSetConfig = QStringLiteral("/api/dcs/device/setConfig");
const QString kBox = QStringLiteral("VnMessageBoxDialog");

QString quality(vntest::ClientSession& session)
{
    return session.text(kBar + QStringLiteral("pBtn_Quality"));
}

// Frames the cell and waits until the bar names its camera.
::testing::AssertionResult frame(vntest::ClientSession& session, int index, const QString& camera)
{
    if (!session.click(kGrid + QStringLiteral("/WgtVideoItem#%1").arg(index)))
        return ::testing::AssertionFailure() << "cell " << index << " took no click";
    const QString name = kBar + QStringLiteral("deviceName");
    if (session.waitFor([&] { return session.visible(name) && session.text(name) == camera; }))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "cell " << index << ": the bar names \"" << session.text(name).toStdString()
                                         << "\" (shown " << session.visible(name) << ")";
}

bool openChooser(vntest::ClientSession& session)
{
    return session.click(kBar + QStringLiteral("pBtn_Quality"))
        && session.waitFor([&] { return session.visible(kChooser); });
}

// The qualities the open chooser shows checked (of those it shows).
QList<int> checkedChoices(vntest::ClientSession& session)
{
    QList<int> checked;
    for (int id = 0; id < 3; ++id) {
        const QString choice = kChooser + QStringLiteral("/choice%1").arg(id);
        if (session.visible(choice) && session.property(choice, QStringLiteral("checked")).toBool())
            checked << id;
    }
    return checked;
}

// The device and the quality word of each quality request the demo cloud received.
QStringList qualityRequests(vntest::ClientSession& session)
{
    QStringList sent;
    for (const QJsonValue& entry : session.cloud().requests(kSetConfig)) {
        const QUrlQuery form(entry.toObject().value(QStringLiteral("body")).toString());
        const QString body = form.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        const QString word = body.section(QStringLiteral("\"quality\":\""), 1).section(QLatin1Char('"'), 0, 0);
        sent << form.queryItemValue(QStringLiteral("macId")) + QLatin1Char(' ') + word;
    }
    return sent;
}

bool play(vntest::ClientSession& session, const QString& camera, int index, QString* error)
{
    return vntest::doubleClickCamera(session, camera, error)
        && session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(index)); }, 30000);
}

} // namespace

TEST(EndToEnd, TheQualityShownIsTheFramedCamerasOwn)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split2")));
    ASSERT_TRUE(play(session, QStringLiteral("Front door"), 0, &error)) << error.toStdString();
    ASSERT_TRUE(play(session, QStringLiteral("Stock room"), 1, &error)) << error.toStdString();

    // Front door's configuration names "hd".
    ASSERT_TRUE(frame(session, 0, QStringLiteral("Front door")));
    EXPECT_TRUE(session.waitFor([&] { return quality(session) == QStringLiteral("高清"); }))
        << quality(session).toStdString();
    ASSERT_TRUE(openChooser(session));
    EXPECT_EQ(checkedChoices(session), QList<int> { 1 });
    ASSERT_TRUE(session.click(kChooser + QStringLiteral("/choice0")));
    ASSERT_TRUE(session.waitFor([&] { return qualityRequests(session).size() == 1; }));
    EXPECT_EQ(qualityRequests(session), QStringList { QStringLiteral("zr-demo-0001 sd") });
    EXPECT_TRUE(session.waitFor([&] { return !session.visible(kChooser); })) << "a choice closes the chooser";
    EXPECT_TRUE(session.waitFor([&] { return quality(session) == QStringLiteral("标清"); }));

    // Stock room's configuration names "fhd", which is what the client sends for 超清: its own, not the last choice.
    ASSERT_TRUE(frame(session, 1, QStringLiteral("Stock room")));
    EXPECT_TRUE(session.waitFor([&] { return quality(session) == QStringLiteral("超清"); }))
        << quality(session).toStdString();
    ASSERT_TRUE(openChooser(session));
    EXPECT_TRUE(checkedChoices(session).isEmpty()) << "it offers no 超清 to check";
    ASSERT_TRUE(session.click(kChooser + QStringLiteral("/choice0")));
    ASSERT_TRUE(session.waitFor([&] { return qualityRequests(session).size() == 2; }));
    EXPECT_EQ(qualityRequests(session).last(), QStringLiteral("zr-demo-0002 sd"));
    EXPECT_TRUE(session.waitFor([&] { return !session.visible(kChooser); }));
    EXPECT_TRUE(session.waitFor([&] { return quality(session) == QStringLiteral("标清"); }));

    // Back on Front door, its own choice again; choosing it once more asks nothing.
    ASSERT_TRUE(frame(session, 0, QStringLiteral("Front door")));
    EXPECT_TRUE(session.waitFor([&] { return quality(session) == QStringLiteral("标清"); }));
    ASSERT_TRUE(openChooser(session));
    EXPECT_EQ(checkedChoices(session), QList<int> { 0 });
    ASSERT_TRUE(session.click(kChooser + QStringLiteral("/choice0")));
    EXPECT_TRUE(session.waitFor([&] { return !session.visible(kChooser); }));
    EXPECT_FALSE(session.waitFor([&] { return qualityRequests(session).size() > 2; }, 1500));

    // After a log-out a camera whose quality is not known claims none.
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_LogOut")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kBox + QStringLiteral("/pBtn_Confirm")); }));
    ASSERT_TRUE(session.click(kBox + QStringLiteral("/pBtn_Confirm")));
    ASSERT_TRUE(session.waitFor([&] { return session.window(QStringLiteral("OravinClass")).isEmpty(); }));
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    // The restore after a login stops every video: one started in the moment before
    // it is stopped with the rest, and a user starts it again.
    ::testing::AssertionResult framed = ::testing::AssertionFailure();
    for (int attempt = 0; attempt < 3 && !framed; ++attempt) {
        ASSERT_TRUE(play(session, QStringLiteral("Lobby"), 0, &error)) << error.toStdString();
        framed = frame(session, 0, QStringLiteral("Lobby"));
    }
    ASSERT_TRUE(framed);
    EXPECT_EQ(quality(session), QStringLiteral("清晰度"));
    ASSERT_TRUE(openChooser(session));
    EXPECT_TRUE(checkedChoices(session).isEmpty());
}
