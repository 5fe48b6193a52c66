// The control bar acts on the framed cell: two cameras in the 2 x 2 grid,
// layout changes, then a snapshot, a PTZ step and a quality choice from the
// bar, each checked where it lands (the file's name, the demo cloud's PTZ and
// configuration requests); a click on another cell or on an empty one moves
// the bar with it, and 录像 shows the framed camera's own recording. The second-platform camera's PTZ button shows
// right after login, with no reload.
#include "ClientSession.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QUrl>
#include <QUrlQuery>
#include <gtest/gtest.h>

namespace {

const QString kBar = QStringLiteral("OravinClass/wgt_VideoFunction/");
const QString kGrid = QStringLiteral("OravinClass/m_pPage0");
const QString kFrontDoor = QStringLiteral("zr-demo-0001");

QString cellPath(int index)
{
    return kGrid + QStringLiteral("/WgtVideoItem#%1").arg(index);
}

// The query of each request the demo cloud received on the path.
QList<QUrlQuery> queries(vntest::ClientSession& session, const QString& path)
{
    QList<QUrlQuery> found;
    for (const QJsonValue& entry : session.cloud().requests(path)) {
        const QString target = entry.toObject().value(QStringLiteral("target")).toString();
        found.append(QUrlQuery(target.mid(target.indexOf(QLatin1Char('?')) + 1)));
    }
    return found;
}

QStringList snapshots(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.jpg") }, QDir::Files, QDir::Name);
}

// The bar's name label shows and its tool tip holds the whole name.
bool barNames(vntest::ClientSession& session, const QString& name)
{
    const QJsonObject label = session.request(QStringLiteral("widget"),
        { { QStringLiteral("path"), kBar + QStringLiteral("deviceName") },
            { QStringLiteral("properties"), QJsonArray { QStringLiteral("toolTip") } } });
    return label.value(QStringLiteral("visible")).toBool()
        && label.value(QStringLiteral("properties"))
               .toObject()
               .value(QStringLiteral("toolTip"))
               .toString()
               .contains(name);
}

} // namespace

TEST(EndToEnd, TheControlBarActsOnTheCameraInTheFramedCell)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split2")));
    const QStringList cameras { QStringLiteral("Front door"), QStringLiteral("Lobby") };
    for (int i = 0; i < cameras.size(); ++i) {
        ASSERT_TRUE(vntest::doubleClickCamera(session, cameras.at(i), &error)) << error.toStdString();
        ASSERT_TRUE(session.waitFor([&] { return vntest::paintsVideo(session, vntest::gridCell(i)); }, 30000))
            << "cell " << i << "\n"
            << session.output().toStdString();
    }
    // The frame moved on to the free cell 2: the bar names nobody and offers nothing to act on.
    EXPECT_FALSE(session.visible(kBar + QStringLiteral("deviceName")));
    EXPECT_FALSE(session.visible(kBar + QStringLiteral("pBtn_ScreenShot")));
    EXPECT_FALSE(session.visible(kBar + QStringLiteral("pBtn_Ptz")));
    EXPECT_FALSE(session.widget(kBar + QStringLiteral("pBtn_Quality")).value(QStringLiteral("enabled")).toBool());

    // A layout change frames cell 0, where Front door plays.
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/pBtn_Split3")));
    ASSERT_TRUE(session.waitFor([&] { return barNames(session, QStringLiteral("Front door")); }));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kBar + QStringLiteral("pBtn_ScreenShot")); }));

    const QString captures = QDir(session.home()).filePath(QStringLiteral("vornVms/capture"));
    ASSERT_TRUE(session.click(kBar + QStringLiteral("pBtn_ScreenShot")));
    ASSERT_TRUE(session.waitFor([&] { return snapshots(captures).size() == 1; }, 15000))
        << session.output().toStdString();
    EXPECT_TRUE(snapshots(captures).first().startsWith(QStringLiteral("Front_door-")))
        << snapshots(captures).join(QLatin1Char(' ')).toStdString();

    // The second-platform camera's PTZ button follows its capability reply at login, with no reload.
    const QString ptzPath = QStringLiteral("/api/dcs/device/ptzControl");
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kBar + QStringLiteral("pBtn_Ptz")); }, 30000));
    ASSERT_TRUE(session.click(kBar + QStringLiteral("pBtn_Ptz")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("WgtPtz")); }));
    // A short click on the upper quadrant: one step up.
    const QJsonObject step { { QStringLiteral("path"), QStringLiteral("WgtPtz") },
        { QStringLiteral("at"), QJsonArray { 59, 29 } } };
    ASSERT_TRUE(session.request(QStringLiteral("clickAt"), step).value(QStringLiteral("ok")).toBool());
    ASSERT_TRUE(session.waitFor([&] { return !queries(session, ptzPath).isEmpty(); }));
    const QUrlQuery ptz = queries(session, ptzPath).last();
    EXPECT_EQ(ptz.queryItemValue(QStringLiteral("macId")), kFrontDoor);
    EXPECT_EQ(ptz.queryItemValue(QStringLiteral("action")), QStringLiteral("start"));
    EXPECT_EQ(ptz.queryItemValue(QStringLiteral("direction")), QStringLiteral("1"));
    session.close(QStringLiteral("WgtPtz"));

    const QString qualityPath = QStringLiteral("/api/dcs/device/setConfig");
    ASSERT_TRUE(session.click(kBar + QStringLiteral("pBtn_Quality")));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("WgtSelectVideoQuality")); }, 30000));
    // Front door offers three qualities; the top one is 超清.
    const QJsonArray chooser
        = session.widget(QStringLiteral("WgtSelectVideoQuality")).value(QStringLiteral("geometry")).toArray();
    EXPECT_EQ(chooser.at(3).toInt(), 180);
    const QJsonObject best { { QStringLiteral("path"), QStringLiteral("WgtSelectVideoQuality") },
        { QStringLiteral("at"), QJsonArray { 47, 40 } } };
    ASSERT_TRUE(session.request(QStringLiteral("clickAt"), best).value(QStringLiteral("ok")).toBool());
    ASSERT_TRUE(session.waitFor([&] { return !session.cloud().requests(qualityPath).isEmpty(); }));
    // A form: the device and the new quality are in the body.
    const QUrlQuery form(
        session.cloud().requests(qualityPath).last().toObject().value(QStringLiteral("body")).toString());
    EXPECT_EQ(form.queryItemValue(QStringLiteral("macId")), kFrontDoor);
    EXPECT_TRUE(form.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded).contains(QStringLiteral("fhd")))
        << form.toString().toStdString();

    // A click on Lobby's cell moves the bar and the snapshot there; an empty cell leaves nothing to act on.
    ASSERT_TRUE(session.click(cellPath(1)));
    ASSERT_TRUE(session.waitFor([&] { return barNames(session, QStringLiteral("Lobby")); }));
    ASSERT_TRUE(session.click(kBar + QStringLiteral("pBtn_ScreenShot")));
    ASSERT_TRUE(session.waitFor([&] { return snapshots(captures).size() == 2; }, 15000));
    EXPECT_EQ(snapshots(captures).filter(QStringLiteral("Lobby-")).size(), 1)
        << snapshots(captures).join(QLatin1Char(' ')).toStdString();

    // 录像 shows the framed camera's own recording: Lobby records, Front door does not.
    const QString record = kBar + QStringLiteral("pBtn_Record");
    const auto recordChecked = [&] { return session.property(record, QStringLiteral("checked")).toBool(); };
    ASSERT_TRUE(session.click(record));
    ASSERT_TRUE(session.waitFor(recordChecked));
    ASSERT_TRUE(session.click(cellPath(0)));
    ASSERT_TRUE(session.waitFor([&] { return barNames(session, QStringLiteral("Front door")); }));
    EXPECT_FALSE(recordChecked()) << "Front door is not recording";
    ASSERT_TRUE(session.click(cellPath(1)));
    ASSERT_TRUE(session.waitFor([&] { return barNames(session, QStringLiteral("Lobby")); }));
    EXPECT_TRUE(recordChecked()) << "Lobby is still recording";
    ASSERT_TRUE(session.click(record));
    ASSERT_TRUE(session.waitFor([&] { return !recordChecked(); }));

    ASSERT_TRUE(session.click(cellPath(5)));
    ASSERT_TRUE(session.waitFor([&] { return !session.visible(kBar + QStringLiteral("deviceName")); }));
    EXPECT_FALSE(session.visible(kBar + QStringLiteral("pBtn_ScreenShot")));
}
