// A member walks into a signed-in shop owner's store: the demo cloud pushes
// the face alert, the client looks the member up at the store service and the
// alert dialog shows who it is, with the camera's snapshot beside the member's
// own picture.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kDialog = QStringLiteral("ZRSuspectAlertDlg");
constexpr int kPushWaitMs = 20000;
// The fixture's pictures of person-0001 are single colours: the snapshot red, the member blue.
const QString kSnapshotColour = QStringLiteral("#c81e1e");
const QString kMemberColour = QStringLiteral("#1e1ec8");

QString text(vntest::ClientSession& session, const char* label)
{
    return session
        .request(
            QStringLiteral("widget"), { { QStringLiteral("path"), kDialog + QLatin1Char('/') + QLatin1String(label) } })
        .value(QStringLiteral("text"))
        .toString();
}

// How many of the picture's pixels have the colour.
int pixels(vntest::ClientSession& session, const char* label, const QString& colour)
{
    return vntest::picture(session,
        { { QStringLiteral("path"), kDialog + QLatin1Char('/') + QLatin1String(label) },
            { QStringLiteral("colour"), colour } })
        .value(QStringLiteral("pixels"))
        .toInt();
}

} // namespace

TEST(EndToEnd, AFaceAlertPushedByTheCloudShowsTheMemberWithBothPictures)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    EXPECT_TRUE(session.window(kDialog).isEmpty()) << "no alert before a push";

    const QJsonObject queued = session.cloud().push({ { QStringLiteral("kind"), QStringLiteral("FACE") },
        { QStringLiteral("personId"), QStringLiteral("person-0001") } });
    ASSERT_FALSE(queued.value(QStringLiteral("push")).toObject().isEmpty()) << "the demo cloud knows the member";
    ASSERT_TRUE(session.waitFor([&] { return !session.window(kDialog).isEmpty(); }, kPushWaitMs))
        << session.output().toStdString();

    // The push carries no name: it comes from the store service's look-up of the pushed person.
    const QJsonArray lookUps = session.cloud().requests(QStringLiteral("/gw/appapi/ai/queryByPersonId"));
    ASSERT_EQ(lookUps.size(), 1);
    EXPECT_TRUE(
        lookUps.first().toObject().value(QStringLiteral("body")).toString().contains(QStringLiteral("person-0001")));
    EXPECT_EQ(text(session, "label_name"), QStringLiteral("Li Na"));
    EXPECT_EQ(text(session, "label_phone"), QStringLiteral("13900000001"));
    EXPECT_EQ(text(session, "label_points"), QStringLiteral("120"));
    EXPECT_EQ(text(session, "m_pLabelPage"), QStringLiteral("1/1"));

    // Both pictures arrive and fill their frames (134 x 163), each with its own picture.
    const int mostOfAFrame = 134 * 163 * 9 / 10;
    ASSERT_TRUE(session.waitFor(
        [&] {
            return pixels(session, "leftImg", kSnapshotColour) >= mostOfAFrame
                && pixels(session, "rightImg", kMemberColour) >= mostOfAFrame;
        },
        kPushWaitMs))
        << "snapshot " << pixels(session, "leftImg", kSnapshotColour) << ", member "
        << pixels(session, "rightImg", kMemberColour);
    EXPECT_EQ(pixels(session, "leftImg", kMemberColour), 0);
    EXPECT_EQ(pixels(session, "rightImg", kSnapshotColour), 0);

    ASSERT_TRUE(session.click(kDialog + QStringLiteral("/pBtn_Sure")));
    EXPECT_TRUE(session.waitFor([&] { return session.window(kDialog).isEmpty(); })) << "confirmed, the dialog goes";
}
