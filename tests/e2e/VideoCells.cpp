/*
 * Helpers the end-to-end tests share for the video grid: finding a camera's row in the device tree
 * and double-clicking its middle, naming a grid cell, grabbing a cell's picture and telling
 * whether it shows moving video, measuring a media file's length with ffprobe, and bringing up the
 * playback strip. Each talks to the running client through ClientSession::request, and most pass
 * on the reply's "ok" flag as their result.
 */
#include "VideoCells.h"

#include "ClientSession.h"

#include <QDateTime>
#include <QJsonArray>
#include <QProcess>
#include <QThread>

namespace vntest {

// The row is retried for up to 20 seconds; on failure error gets the camera's name and the
// client's reason. clickedAtMs is optional and is stamped just before the double click goes out,
// so callers can time from the click itself.
bool doubleClickCamera(ClientSession& session, const QString& name, QString* error, qint64* clickedAtMs)
{
    const QString tree = QStringLiteral("OravinClass/treeView_SelectOrg");
    QJsonObject row;
    if (!session.waitFor(
            [&] {
                row = session.request(
                    QStringLiteral("itemRect"), { { QStringLiteral("path"), tree }, { QStringLiteral("text"), name } });
                return row.value(QStringLiteral("ok")).toBool();
            },
            20000)) {
        *error = name + QStringLiteral(": ") + row.value(QStringLiteral("error")).toString();
        return false;
    }
    const QJsonArray rect = row.value(QStringLiteral("rect")).toArray();
    // rect is read as x, y, width, height: [10, 40, 200, 20] gives the middle [10 + 100, 40 + 10]
    // = [110, 50].
    const QJsonArray middle { rect.at(0).toInt() + rect.at(2).toInt() / 2,
        rect.at(1).toInt() + rect.at(3).toInt() / 2 };
    if (clickedAtMs)
        *clickedAtMs = QDateTime::currentMSecsSinceEpoch();
    const bool sent = session
                          .request(QStringLiteral("doubleClick"),
                              { { QStringLiteral("path"), tree }, { QStringLiteral("at"), middle } })
                          .value(QStringLiteral("ok"))
                          .toBool();
    if (!sent)
        *error = name + QStringLiteral(": the double click was not taken");
    return sent;
}

// A cell is named by its parent, child class and index rather than by a path, so gridCell(1) names
// the WgtVideoItem after the first under m_pPage0.
QJsonObject gridCell(int index)
{
    return { { QStringLiteral("path"), QStringLiteral("OravinClass/m_pPage0") },
        { QStringLiteral("child"), QStringLiteral("WgtVideoItem") }, { QStringLiteral("index"), index } };
}

QJsonObject picture(ClientSession& session, const QJsonObject& target)
{
    return session.request(QStringLiteral("picture"), target);
}

// Gives -1 when ffprobe cannot start, runs past 15 seconds, fails or prints no number; otherwise
// the container's duration, so a printed "3.000000" gives 3.0.
double fileSeconds(const QString& path)
{
    QProcess probe;
    probe.start(QStringLiteral("ffprobe"),
        { QStringLiteral("-v"), QStringLiteral("error"), QStringLiteral("-show_entries"),
            QStringLiteral("format=duration"), QStringLiteral("-of"), QStringLiteral("default=nw=1:nk=1"), path });
    if (!probe.waitForFinished(15000) || probe.exitCode() != 0)
        return -1;
    bool ok = false;
    const double seconds = probe.readAllStandardOutput().trimmed().toDouble(&ok);
    return ok ? seconds : -1;
}

bool paintsVideo(ClientSession& session, const QJsonObject& target)
{
    const QJsonObject first = picture(session, target);
    // Fewer than six colours counts as no picture yet, as with a black or single-colour cell.
    if (first.value(QStringLiteral("colours")).toInt() < 6)
        return false;
    QThread::msleep(300);
    // A second grab 300 ms later must differ in digest, so a frozen frame does not count as video.
    return picture(session, target).value(QStringLiteral("digest")) != first.value(QStringLiteral("digest"));
}

// True only if the client takes the pointer entering the video area and the playback strip then
// shows within waitFor's default time.
bool showStrip(ClientSession& session)
{
    return session
               .request(
                   QStringLiteral("enter"), { { QStringLiteral("path"), QStringLiteral("OravinClass/wgt_Video") } })
               .value(QStringLiteral("ok"))
               .toBool()
        && session.waitFor([&] { return session.visible(QStringLiteral("OravinClass/WgtPlaybackControl")); });
}

} // namespace vntest
