// A signed-in user picks a new snapshot folder on the settings page, which the
// title bar's settings drop-down opens, and the next snapshot of a playing
// camera lands in that folder; a new user's record folder link opens a folder
// that nothing had made yet; a recording a crash cut short is mended at the next
// start and told.
#include "ClientSession.h"
#include "SignIn.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

namespace {

// The main window's device tree; playCamera looks its rows up by their text.
const QString kTree = QStringLiteral("OravinClass/treeView_SelectOrg");
// The settings page opens under this top-level name, so each of its fields is addressed as kPage
// plus "/" and the child's name.
const QString kPage = QStringLiteral("WgtModalBase");

// Asks the running client for a widget's state by path; only the named properties come back under
// "properties", so callers that need just "visible" name none.
QJsonObject widget(vntest::ClientSession& session, const QString& path, const QStringList& properties = {})
{
    return session.request(QStringLiteral("widget"),
        { { QStringLiteral("path"), path }, { QStringLiteral("properties"), QJsonArray::fromStringList(properties) } });
}

// If the reply holds no "visible" value, toBool gives false, so waitFor loops can wait on a widget
// that is not there yet.
bool visible(vntest::ClientSession& session, const QString& path)
{
    return widget(session, path).value(QStringLiteral("visible")).toBool();
}

// Reads one property as a string; a missing widget or property gives an empty string, which never
// equals a non-empty folder path.
QString property(vntest::ClientSession& session, const QString& path, const QString& name)
{
    return widget(session, path, { name }).value(QStringLiteral("properties")).toObject().value(name).toString();
}

// Calls a method by name on the widget at the path; the result is only the reply's "ok" flag.
bool invoke(vntest::ClientSession& session, const QString& path, const QString& method)
{
    return session
        .request(QStringLiteral("invoke"), { { QStringLiteral("path"), path }, { QStringLiteral("method"), method } })
        .value(QStringLiteral("ok"))
        .toBool();
}

// Starts the tree's camera with a double click, as a user would.
bool playCamera(vntest::ClientSession& session, const QString& name)
{
    // row lives outside the lambda so the last successful reply is still there for the rect below.
    QJsonObject row;
    if (!session.waitFor(
            [&] {
                row = session.request(QStringLiteral("itemRect"),
                    { { QStringLiteral("path"), kTree }, { QStringLiteral("text"), name } });
                return row.value(QStringLiteral("ok")).toBool();
            },
            20000))
        return false;
    // rect is x, y, width, height: [10, 40, 200, 20] gives the middle [110, 50].
    const QJsonArray rect = row.value(QStringLiteral("rect")).toArray();
    const QJsonArray middle { rect.at(0).toInt() + rect.at(2).toInt() / 2,
        rect.at(1).toInt() + rect.at(3).toInt() / 2 };
    // The result says only whether the client took the double click, not whether the camera plays.
    return session
        .request(QStringLiteral("doubleClick"), { { QStringLiteral("path"), kTree }, { QStringLiteral("at"), middle } })
        .value(QStringLiteral("ok"))
        .toBool();
}

// Only .jpg files directly in the folder count; a folder that does not exist gives an empty list.
QStringList pictures(const QString& folder)
{
    return QDir(folder).entryList({ QStringLiteral("*.jpg") }, QDir::Files);
}

} // namespace

TEST(EndToEnd, ASnapshotLandsInTheFolderChosenOnTheSettingsPage)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    // The name holds a space and non-Latin characters; the folder is made beforehand so the dialog
    // only has to pick it.
    const QString folder = QDir(session.home()).filePath(QStringLiteral("抓拍 图片"));
    ASSERT_TRUE(QDir().mkpath(folder));

    // Settings button, then the drop-down's settings entry, then the snapshot folder's change button.
    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtn_Set")));
    // Each step waits for what the previous click opens before going on, since the drop-down and
    // page show some time after the click.
    ASSERT_TRUE(session.waitFor([&] { return visible(session, QStringLiteral("WgtSetting")); }))
        << session.output().toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("WgtSetting/pBtnSetting")));
    ASSERT_TRUE(session.waitFor([&] { return visible(session, kPage + QStringLiteral("/editCapturePath")); }));
    ASSERT_TRUE(session.click(kPage + QStringLiteral("/pBtnChgCapturePath")));
    ASSERT_TRUE(session.waitFor([&] { return visible(session, QStringLiteral("QFileDialog/fileNameEdit")); }))
        << "the folder dialog opens";
    ASSERT_TRUE(session.type(QStringLiteral("QFileDialog/fileNameEdit"), folder));
    // Accepting before the typed text has arrived could take a partial path, so the field's text
    // is compared with the full folder first.
    ASSERT_TRUE(session.waitFor([&] {
        return property(session, QStringLiteral("QFileDialog/fileNameEdit"), QStringLiteral("text")) == folder;
    }));
    // The dialog's accept slot is called directly, which ends it as its own accept button would.
    ASSERT_TRUE(invoke(session, QStringLiteral("QFileDialog"), QStringLiteral("accept")));
    ASSERT_TRUE(session.waitFor([&] {
        return property(session, kPage + QStringLiteral("/editCapturePath"), QStringLiteral("text")) == folder;
    })) << "the page shows the chosen folder";
    ASSERT_TRUE(session.click(kPage + QStringLiteral("/pBtnClose")));
    // The page is gone before the camera starts, so the double click is not blocked by it.
    ASSERT_TRUE(session.waitFor([&] { return !visible(session, kPage); }));

    // A snapshot needs a frame: ask again until the camera has painted one.
    ASSERT_TRUE(playCamera(session, QStringLiteral("Lobby")));
    // Each round checks the folder, asks for a snapshot, then gives the client 1.5 seconds to
    // write it; a request made before the first frame yields no file, so rounds repeat for up to
    // 45 seconds.
    EXPECT_TRUE(session.waitFor(
        [&] {
            if (!pictures(folder).isEmpty())
                return true;
            session.request(QStringLiteral("snapshot"));
            QThread::msleep(1500);
            return !pictures(folder).isEmpty();
        },
        45000))
        << session.output().toStdString();
    // The default capture folder under the home must stay free of pictures, showing the snapshot
    // went only to the chosen folder.
    EXPECT_TRUE(QDir(QDir(session.home()).filePath(QStringLiteral("vornVms/capture")))
                    .entryList({ QStringLiteral("*.jpg") }, QDir::Files)
                    .isEmpty())
        << "nothing in the former folder";

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
}

TEST(EndToEnd, ANewUsersRecordFolderLinkMakesTheFolderAndOpensIt)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    const QString records = QDir(session.home()).filePath(QStringLiteral("vornVms/record"));
    // A fresh home has no record folder, so anything found there later was made by the click.
    ASSERT_FALSE(QFileInfo::exists(records)) << "a fresh home";

    ASSERT_TRUE(session.click(QStringLiteral("OravinClass/m_pBtn_Set")));
    ASSERT_TRUE(session.waitFor([&] { return visible(session, QStringLiteral("WgtSetting")); }));
    ASSERT_TRUE(session.click(QStringLiteral("WgtSetting/pBtnSetting")));
    ASSERT_TRUE(session.waitFor([&] { return visible(session, kPage + QStringLiteral("/pBtnOpenRecordPath")); }));
    // The page already shows the default record path although the folder does not exist yet.
    ASSERT_EQ(property(session, kPage + QStringLiteral("/editRecordPath"), QStringLiteral("text")), records);
    ASSERT_TRUE(session.click(kPage + QStringLiteral("/pBtnOpenRecordPath")));
    // shown lives outside the lambda so the last non-empty reply can be compared after the wait.
    QJsonArray shown;
    EXPECT_TRUE(session.waitFor([&] {
        shown = session.request(QStringLiteral("shownFolders")).value(QStringLiteral("folders")).toArray();
        return !shown.isEmpty();
    })) << session.output().toStdString();
    // Exactly one folder was asked to open, and it is the record path itself.
    EXPECT_EQ(shown, QJsonArray { records });
    EXPECT_TRUE(QFileInfo(records).isDir());

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
}

// The client was killed while it recorded: the next start mends its leftover into a playable
// file and says so once over the main window, naming the file; another program's unfinished
// download in the same folder stays as it is.
TEST(EndToEnd, ARecordingCutShortIsMendedAtTheNextStartAndTheUserTold)
{
    // The session is built first only for its home path; the files are placed before the client
    // starts, as a crash would have left them.
    vntest::ClientSession session;
    const QString records = QDir(session.home()).filePath(QStringLiteral("vornVms/record"));
    ASSERT_TRUE(QDir().mkpath(records));
    // The leftover carries the .part suffix and a camera-style name; the mended file is expected
    // under the same name without it.
    const QString leftover = QDir(records).filePath(QStringLiteral("Lobby-sdk-demo-0001-20231115-08-30-05.mp4.part"));
    const QString download = QDir(records).filePath(QStringLiteral("movie.mkv.part"));
    // A 3-second 160x120 test picture at 25 frames a second, encoded with libx264 and a keyframe
    // every 25 frames, so one per second.
    const QStringList clip { "-v", "error", "-nostdin", "-y", "-f", "lavfi", "-i",
        "testsrc2=size=160x120:rate=25:duration=3", "-c:v", "libx264", "-g", "25" };
    // The leftover is a fragmented MP4 (frag_keyframe+empty_moov) carrying a comment tag;
    // fragments written so far stay readable without a final index, as with a recording cut off
    // midway.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"),
                  clip + QStringList { "-metadata", "comment=vornVms recording", "-movflags", "frag_keyframe+empty_moov", "-f", "mp4", leftover }),
        0);
    // The other program's file differs in container, name and the missing tag, and is also left
    // with a .part suffix.
    ASSERT_EQ(QProcess::execute(QStringLiteral("ffmpeg"), clip + QStringList { "-f", "matroska", download }), 0);
    // The size is kept to show later that the file was not touched.
    const qint64 downloadSize = QFileInfo(download).size();

    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    const QString mended = QDir(records).filePath(QStringLiteral("Lobby-sdk-demo-0001-20231115-08-30-05.mp4"));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("VnMessageBoxDialog/lab_Desc")); }, 20000))
        << session.output().toStdString();
    EXPECT_TRUE(session.text(QStringLiteral("VnMessageBoxDialog/lab_Desc")).contains(mended))
        << session.text(QStringLiteral("VnMessageBoxDialog/lab_Desc")).toStdString();
    ASSERT_TRUE(session.click(QStringLiteral("VnMessageBoxDialog/pBtn_Confirm")));
    // The mended file has content, the leftover is gone, the download has its old size and no
    // unsuffixed copy of it appears.
    EXPECT_TRUE(QFileInfo(mended).size() > 0);
    EXPECT_FALSE(QFileInfo::exists(leftover));
    EXPECT_EQ(QFileInfo(download).size(), downloadSize) << "another program's file stays";
    EXPECT_FALSE(QFileInfo::exists(QDir(records).filePath(QStringLiteral("movie.mkv"))));

    ASSERT_TRUE(session.close(QStringLiteral("OravinClass")));
    ASSERT_TRUE(session.waitForExit(15000)) << session.output().toStdString();
}
