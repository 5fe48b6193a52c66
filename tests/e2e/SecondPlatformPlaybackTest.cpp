// Signed in, the user plays back a second-platform camera's recordings: picks
// the demo day in the strip's calendar, drags the ruler half an hour back into
// an earlier section and chooses 4x. Each stretch the demo cloud serves holds
// ten seconds of video, so the client soon asks for the next one: it must go on
// where the last ended, in the same section, and keep the chosen speed.
#include "ClientSession.h"
#include "PlaybackDay.h"
#include "PlaybackRequests.h"
#include "SignIn.h"
#include "VideoCells.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <gtest/gtest.h>

namespace {

const QString kStrip = QStringLiteral("OravinClass/WgtPlaybackControl");
const QString kSpeed = QStringLiteral("OravinClass/pBtn_Speed");
const QString kCamera = QStringLiteral("Front door");
const QString kCameraId = QStringLiteral("zr-demo-0001");
// The ruler's width is the strip's less its buttons; at the first zoom step it spans an hour.
constexpr int kRulerLeft = 13;
constexpr int kStripButtons = 154;
constexpr int kWaitMs = 30000;
// A stretch's ten seconds of video, with room for whole seconds the player counts in.
constexpr qint64 kStretchMediaMs = 12000;

// The demo camera records 48 sections a day from the fixture's day start: 24 of every 30 minutes.
struct Section {
    qint64 start = 0;
    qint64 end = 0;
};

Section sectionAt(vntest::ClientSession& session, qint64 ms)
{
    const qint64 dayStart = vntest::demoDayStart(session);
    const qint64 slot = 86400000 / 48;
    const qint64 start = dayStart + (ms - dayStart) / slot * slot;
    return { start, start + slot * 4 / 5 };
}

// The stretch the client asked for as the `index`-th, once it has.
bool stretchAt(vntest::ClientSession& session, int index, qint64* start)
{
    const QList<QPair<qint64, qint64>> stretches = vntest::cloudPlaybacks(session, kCameraId);
    if (stretches.size() <= index)
        return false;
    *start = stretches.at(index).first;
    return true;
}

// The first stretch from the `from`-th on that starts before `before`, and its index.
bool stretchBefore(vntest::ClientSession& session, int from, qint64 before, qint64* start, int* index)
{
    const QList<QPair<qint64, qint64>> stretches = vntest::cloudPlaybacks(session, kCameraId);
    for (int i = from; i < stretches.size(); ++i) {
        if (stretches.at(i).first < before) {
            *start = stretches.at(i).first;
            *index = i;
            return true;
        }
    }
    return false;
}

} // namespace

TEST(EndToEnd, SecondPlatformPlaybackGoesOnWhereAStretchEndedAndKeepsTheChosenSpeed)
{
    vntest::ClientSession session;
    QString error;
    ASSERT_TRUE(session.start(&error)) << error.toStdString();
    ASSERT_TRUE(vntest::signIn(session, &error)) << error.toStdString();
    ASSERT_TRUE(vntest::playDemoDay(session, kCamera, kCameraId, &error)) << error.toStdString();

    // Dragging right by half the ruler moves half an hour earlier, into the section before.
    ASSERT_TRUE(vntest::showStrip(session));
    const int ruler = session.widget(kStrip).value(QStringLiteral("geometry")).toArray().at(2).toInt() - kStripButtons;
    ASSERT_GT(ruler, 200);
    // Stretches before the drag keep coming; the drag's is the first that goes back 15 minutes or more.
    const QList<QPair<qint64, qint64>> before = vntest::cloudPlaybacks(session, kCameraId);
    const int known = before.size();
    const qint64 playing = before.last().first;
    ASSERT_TRUE(session
                    .request(QStringLiteral("drag"),
                        { { QStringLiteral("path"), kStrip },
                            { QStringLiteral("from"), QJsonArray { kRulerLeft + ruler / 4, 20 } },
                            { QStringLiteral("to"), QJsonArray { kRulerLeft + 3 * ruler / 4, 20 } } })
                    .value(QStringLiteral("ok"))
                    .toBool());
    qint64 seeked = 0;
    int index = 0;
    ASSERT_TRUE(
        session.waitFor([&] { return stretchBefore(session, known, playing - 15 * 60000, &seeked, &index); }, kWaitMs))
        << session.output().toStdString();
    const Section section = sectionAt(session, seeked);
    ASSERT_GE(seeked, section.start);
    ASSERT_LT(seeked + 3 * kStretchMediaMs, section.end) << "the drag landed too near the section's end";

    // 4x, while the first stretch after the drag plays.
    ASSERT_TRUE(session.waitFor([&] { return session.visible(kSpeed); }, kWaitMs)) << session.output().toStdString();
    ASSERT_TRUE(session.click(kSpeed));
    ASSERT_TRUE(session.waitFor([&] { return session.visible(QStringLiteral("WgtSelectVideoSpeed/choice4")); }));
    const QString fourTimes = session.text(QStringLiteral("WgtSelectVideoSpeed/choice4"));
    ASSERT_TRUE(session.click(QStringLiteral("WgtSelectVideoSpeed/choice4")));
    ASSERT_TRUE(session.waitFor([&] { return session.text(kSpeed) == fourTimes; }));

    // The next stretch starts where this one's video ended, in the same section.
    qint64 next = 0;
    ASSERT_TRUE(session.waitFor([&] { return stretchAt(session, index + 1, &next); }, kWaitMs))
        << session.output().toStdString();
    EXPECT_GT(next, seeked);
    EXPECT_LE(next, seeked + kStretchMediaMs) << "recorded time was skipped";
    EXPECT_LT(next, section.end);

    // It plays at 4x too: the speed shown stays, and its twelve seconds of video end well before eight seconds pass.
    QElapsedTimer played;
    played.start();
    qint64 after = 0;
    ASSERT_TRUE(session.waitFor([&] { return stretchAt(session, index + 2, &after); }, kWaitMs))
        << session.output().toStdString();
    // Three seconds at 4x, twelve at 1x: the bound leaves room for a slow start, not for 1x.
    EXPECT_LT(played.elapsed(), 8000) << "the stretch after the first played slower than 4x";
    EXPECT_EQ(session.text(kSpeed), fourTimes);
    EXPECT_GT(after, next);
    EXPECT_LE(after, next + kStretchMediaMs);
}
